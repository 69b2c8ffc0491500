#pragma once
// Checked ids for objects and components: an index into a slot table plus a generation.
// Generations come from one process-wide counter, so an id never aliases a later object,
// not even one created by another Engine (tests create many).
#include <cstdint>
#include <functional>

namespace dd {

struct Id {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 is the null id

    bool IsNull() const { return generation == 0; }
    friend bool operator==(Id, Id) = default;
    uint64_t Pack() const { return (uint64_t(generation) << 32) | index; }
    static Id Unpack(uint64_t v) { return Id{uint32_t(v & 0xffffffffu), uint32_t(v >> 32)}; }
};

}  // namespace dd

template <>
struct std::hash<dd::Id> {
    size_t operator()(dd::Id id) const noexcept { return std::hash<uint64_t>{}(id.Pack()); }
};
