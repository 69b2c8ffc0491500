#pragma once
// Internal to services: opening the small SQLite file of a service (notifications, analytics).
#include <filesystem>

struct sqlite3;

namespace dd::services {

struct ServiceTable {
    const char* tag;     // log prefix: "NOTIFICATIONS"
    const char* schema;  // CREATE TABLE IF NOT EXISTS ...
    const char* probe;   // a query over our columns: fails on an older or foreign table
};

// An open connection on `file` (store_journal.h) with the table in place, or nullptr
// (logged). A file that is not a store of ours (damaged, a foreign table, a folder or a link loop
// in its place) is set aside with a log line and a fresh store started; one that only cannot be
// reached is left as it is.
sqlite3* OpenServiceStore(const std::filesystem::path& file, const ServiceTable& table);

}  // namespace dd::services
