#include "platform/prefs/pref_store.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "platform/core/log.h"
#include "platform/prefs/kill_hook.h"
#include "platform/prefs/persist.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/pref_log.h"
#include "platform/prefs/store_file.h"

namespace dd {

using prefs_detail::LogError;
using prefs_detail::LogWarning;
using prefs_detail::Quoted;

struct PrefStore::Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* clear = nullptr;

    ~Statements() {
        for (sqlite3_stmt* s : {get, has, set, remove, clear}) sqlite3_finalize(s);
    }
};

// Values set or deleted while the file could not take them. A key in `values` holds its session
// value (monostate: deleted); after a failed DeleteAll every key not in `values` reads as absent.
struct PrefStore::Session {
    using Value = PrefBatch::Value;
    std::map<std::string, Value, std::less<>> values;
    bool clearedAll = false;

    // The session's say on `key`: nullptr when the file decides.
    const Value* Find(std::string_view key) const {
        if (auto it = values.find(key); it != values.end()) return &it->second;
        static const Value kAbsent;
        return clearedAll ? &kAbsent : nullptr;
    }
};

namespace {

const char* TypeName(const PrefStore::Session::Value& v) {
    switch (v.index()) {
        case 1:
            return "int";
        case 2:
            return "float";
        default:
            return "string";
    }
}

// A session value of type T, the default for a deleted key or another type, or nothing when the
// file decides.
template <class T>
std::optional<T> SessionValue(const PrefStore::Session& session, std::string_view key,
                              std::string_view type, const T& fallback) {
    const PrefStore::Session::Value* v = session.Find(key);
    if (!v) return std::nullopt;
    if (std::holds_alternative<std::monostate>(*v)) return fallback;
    if (const T* value = std::get_if<T>(v)) return *value;
    prefs_detail::LogTypeMismatch(key, TypeName(*v), type);
    return fallback;
}

// Resets a cached statement when the call that bound it is done with it, so the next call finds
// it clean and no read transaction stays open.
class InUse {
public:
    explicit InUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~InUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

// The statement text is bound without a copy: it outlives the step, and InUse unbinds it.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return {text, size_t(sqlite3_column_bytes(statement, column))};
}

// How a stored value looks, for a log line.
std::string Describe(sqlite3_stmt* row, int column) {
    switch (sqlite3_column_type(row, column)) {
        case SQLITE_BLOB:
            return log::Concat("a blob of ", sqlite3_column_bytes(row, column), " bytes");
        case SQLITE_NULL:
            return "NULL";
        default: {
            return log::Quoted(ColumnText(row, column));
        }
    }
}

bool ParseWhole(std::string_view text, int64_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// strtod, since some standard libraries (libc++ 13, the web build's) lack from_chars for double.
bool ParseWhole(std::string_view text, double& out) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
    const std::string whole(text);
    char* end = nullptr;
    errno = 0;
    out = std::strtod(whole.c_str(), &end);
    return errno != ERANGE && end == whole.c_str() + whole.size();
}

std::optional<int> ReadInt(sqlite3_stmt* row, int column) {
    int64_t wide = 0;
    switch (sqlite3_column_type(row, column)) {
        case SQLITE_INTEGER:
            wide = sqlite3_column_int64(row, column);
            break;
        case SQLITE_TEXT:
            if (!ParseWhole(ColumnText(row, column), wide)) return std::nullopt;
            break;
        default:
            return std::nullopt;
    }
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return int(wide);
}

std::optional<float> ReadFloat(sqlite3_stmt* row, int column) {
    double wide = 0;
    switch (sqlite3_column_type(row, column)) {
        case SQLITE_FLOAT:
        case SQLITE_INTEGER:
            wide = sqlite3_column_double(row, column);
            break;
        case SQLITE_TEXT:  // how NaN is kept, since SQLite turns a bound NaN into NULL
            if (!ParseWhole(ColumnText(row, column), wide)) return std::nullopt;
            break;
        default:
            return std::nullopt;
    }
    // A finite double beyond float range has no float to become (the cast would be undefined).
    if (std::isfinite(wide) && std::fabs(wide) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return float(wide);
}

std::optional<std::string> ReadString(sqlite3_stmt* row, int column) {
    if (sqlite3_column_type(row, column) != SQLITE_TEXT) return std::nullopt;
    return std::string(ColumnText(row, column));
}

// Looks `key` up and reads its value with `read` when it is stored as `type`; any other outcome
// gives `fallback`, logged unless the key is simply absent.
template <class T, class Read>
T Lookup(sqlite3_stmt* get, const std::filesystem::path& file, std::string_view key,
         std::string_view type, T fallback, Read read) {
    InUse use(get);
    BindText(get, 1, key);
    int rc = sqlite3_step(get);
    if (rc == SQLITE_DONE) return fallback;
    if (rc != SQLITE_ROW) {
        LogError(log::Concat(file.string(), ": cannot read ", Quoted(key), " (",
                             sqlite3_errmsg(sqlite3_db_handle(get)), "); using the default"));
        return fallback;
    }
    std::string_view storedType = ColumnText(get, 0);
    if (storedType != type) {
        prefs_detail::LogTypeMismatch(key, storedType, type);
        return fallback;
    }
    if (auto value = read(get, 1)) return *value;
    LogWarning(log::Concat(Quoted(key), " holds ", Describe(get, 1), ", which is not a valid ",
                           type, "; using the default"));
    return fallback;
}

}  // namespace

std::unique_ptr<PrefStore> PrefStore::Open(const std::filesystem::path& file) {
    bool readOnly = false;
    sqlite3* db = prefs_detail::OpenPrefsDatabase(file, &readOnly);
    if (db == nullptr) return nullptr;

    auto statements = std::make_unique<Statements>();
    const std::pair<sqlite3_stmt**, const char*> sql[] = {
        {&statements->get, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&statements->has, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&statements->set, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"},
        {&statements->remove, "DELETE FROM prefs WHERE key = ?1"},
        {&statements->clear, "DELETE FROM prefs"},
    };
    for (auto [slot, text] : sql) {
        if (sqlite3_prepare_v3(db, text, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr) !=
            SQLITE_OK) {
            LogError(log::Concat(file.string(), ": cannot prepare '", text,
                                 "': ", sqlite3_errmsg(db), "; preferences will not be kept"));
            statements.reset();
            sqlite3_close(db);
            return nullptr;
        }
    }
    return std::unique_ptr<PrefStore>(new PrefStore(file, db, std::move(statements), readOnly));
}

PrefStore::PrefStore(std::filesystem::path file, sqlite3* db,
                     std::unique_ptr<Statements> statements, bool readOnly)
    : file_(std::move(file)),
      db_(db),
      statements_(std::move(statements)),
      readOnly_(readOnly),
      session_(std::make_unique<Session>()) {}

PrefStore::~PrefStore() {
    if (PlayerPrefs::GetStore() == this) PlayerPrefs::SetStore(nullptr);
    statements_.reset();  // statements must be finalized before the connection closes
    sqlite3_close(db_);
}

int PrefStore::GetInt(std::string_view key, int defaultValue) const {
    if (auto v = SessionValue(*session_, key, "int", defaultValue)) return *v;
    return Lookup(statements_->get, file_, key, "int", defaultValue, ReadInt);
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    if (auto v = SessionValue(*session_, key, "float", defaultValue)) return *v;
    return Lookup(statements_->get, file_, key, "float", defaultValue, ReadFloat);
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string fallback(defaultValue);
    if (auto v = SessionValue(*session_, key, "string", fallback)) return *v;
    return Lookup(statements_->get, file_, key, "string", std::string(defaultValue), ReadString);
}

bool PrefStore::SetInt(std::string_view key, int value) {
    return Change(key, value);
}

bool PrefStore::SetFloat(std::string_view key, float value) {
    return Change(key, value);
}

bool PrefStore::SetString(std::string_view key, std::string_view value) {
    return Change(key, std::string(value));
}

bool PrefStore::HasKey(std::string_view key) const {
    if (const Session::Value* v = session_->Find(key))
        return !std::holds_alternative<std::monostate>(*v);
    sqlite3_stmt* has = statements_->has;
    InUse use(has);
    BindText(has, 1, key);
    int rc = sqlite3_step(has);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
        LogError(log::Concat(file_.string(), ": cannot look up ", Quoted(key), " (",
                             sqlite3_errmsg(db_), ")"));
    }
    return false;
}

bool PrefStore::DeleteKey(std::string_view key) {
    return Change(key, Session::Value());
}

bool PrefStore::DeleteAll() {
    if (DeleteAllRows()) return true;
    session_->values.clear();
    session_->clearedAll = true;
    return false;
}

bool PrefStore::Apply(const PrefBatch& batch) {
    if (batch.Empty()) return true;
    bool ok =
        !readOnly_ && sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (auto it = batch.Changes().begin(); ok && it != batch.Changes().end(); ++it)
        ok = Run(it->first, it->second) == SQLITE_DONE;
    if (ok) {
        prefs_detail::KillPoint(prefs_detail::WriteStage::BeforeCommit);
        ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    if (ok) {
        prefs_detail::KillPoint(prefs_detail::WriteStage::AfterCommit);
        prefs_persist::AfterWrite();
    } else {
        std::string why = readOnly_ ? "opened read-only" : sqlite3_errmsg(db_);
        // Nothing of the batch may stay behind in the file.
        if (!readOnly_ && !sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        std::string keys;
        for (const auto& [key, value] : batch.Changes())
            keys += (keys.empty() ? "" : ", ") + Quoted(key);
        LogError(log::Concat(file_.string(), ": cannot store ", keys, " together (", why,
                             "); kept for this session only"));
    }
    for (const auto& [key, value] : batch.Changes()) Remember(key, value, ok);
    return ok;
}

// Binds one change to the statement that makes it (set, or remove for monostate) and steps it.
int PrefStore::Run(std::string_view key, const Session::Value& value) {
    if (readOnly_) return SQLITE_READONLY;
    sqlite3_stmt* statement =
        std::holds_alternative<std::monostate>(value) ? statements_->remove : statements_->set;
    InUse use(statement);
    BindText(statement, 1, key);
    if (const int* i = std::get_if<int>(&value)) {
        BindText(statement, 2, "int");
        sqlite3_bind_int64(statement, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        BindText(statement, 2, "float");
        if (std::isnan(*f))
            BindText(statement, 3, "nan");
        else
            sqlite3_bind_double(statement, 3, *f);
    } else if (const std::string* text = std::get_if<std::string>(&value)) {
        BindText(statement, 2, "string");
        BindText(statement, 3, *text);
    }
    return sqlite3_step(statement);
}

// One statement in autocommit mode is one transaction: committed, and with synchronous=FULL
// synced, before sqlite3_step returns.
bool PrefStore::Change(std::string_view key, Session::Value value) {
    const bool removing = std::holds_alternative<std::monostate>(value);
    prefs_detail::KillPoint(prefs_detail::WriteStage::BeforeCommit);
    const bool written = Run(key, value) == SQLITE_DONE;
    if (written) {
        prefs_detail::KillPoint(prefs_detail::WriteStage::AfterCommit);
        prefs_persist::AfterWrite();
    } else {
        LogFailure(removing ? "delete" : "store", " " + Quoted(key));
    }
    return Remember(key, std::move(value), written);
}

// After a write the file took, the session forgets the key, unless a failed DeleteAll still
// hides the file's other keys: then it keeps what the file now holds.
bool PrefStore::Remember(std::string_view key, Session::Value value, bool written) {
    if (written && !session_->clearedAll) {
        if (auto it = session_->values.find(key); it != session_->values.end())
            session_->values.erase(it);
    } else {
        session_->values.insert_or_assign(std::string(key), std::move(value));
    }
    return written;
}

bool PrefStore::DeleteAllRows() {
    InUse use(statements_->clear);
    prefs_detail::KillPoint(prefs_detail::WriteStage::BeforeCommit);
    if (!readOnly_ && sqlite3_step(statements_->clear) == SQLITE_DONE) {
        prefs_detail::KillPoint(prefs_detail::WriteStage::AfterCommit);
        *session_ = Session();
        prefs_persist::AfterWrite();
        return true;
    }
    LogFailure("delete all keys", "");
    return false;
}

void PrefStore::LogFailure(std::string_view what, std::string_view target) const {
    // Read-only was announced when the file was opened; a note per key is enough.
    std::string why = readOnly_ ? "opened read-only" : sqlite3_errmsg(db_);
    LogError(log::Concat(file_.string(), ": cannot ", what, target, " (", why,
                         "); kept for this session only"));
}

}  // namespace dd
