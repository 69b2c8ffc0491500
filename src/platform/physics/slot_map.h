#pragma once
// Internal to the physics room: a slot table behind the {index, generation} handles.
// Freed slots are reused with the next generation, so an old handle never finds the new value.
#include <cstdint>
#include <utility>
#include <vector>

namespace dd::physics_detail {

template <class T>
class SlotMap {
public:
    struct Key {
        uint32_t index = 0;
        uint32_t generation = 0;
    };

    Key Insert(T value) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = uint32_t(slots_.size());
            slots_.emplace_back();
        }
        Slot& s = slots_[index];
        s.value = std::move(value);
        s.alive = true;
        ++alive_;
        return {index, s.generation};
    }

    // Null when the key is stale or was never issued.
    T* Find(uint32_t index, uint32_t generation) {
        if (index >= slots_.size()) return nullptr;
        Slot& s = slots_[index];
        return s.alive && s.generation == generation && generation != 0 ? &s.value : nullptr;
    }
    const T* Find(uint32_t index, uint32_t generation) const {
        return const_cast<SlotMap*>(this)->Find(index, generation);
    }

    // Only for indices known to be alive (e.g. read back from Box2D user data).
    T& At(uint32_t index) { return slots_[index].value; }
    bool IsAlive(uint32_t index) const { return index < slots_.size() && slots_[index].alive; }
    uint32_t GenerationAt(uint32_t index) const { return slots_[index].generation; }

    void Erase(uint32_t index) {
        Slot& s = slots_[index];
        if (!s.alive) return;
        s.alive = false;
        s.value = T{};
        if (++s.generation == 0) s.generation = 1;
        free_.push_back(index);
        --alive_;
    }

    int Count() const { return alive_; }

private:
    struct Slot {
        T value{};
        uint32_t generation = 1;
        bool alive = false;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    int alive_ = 0;
};

}  // namespace dd::physics_detail
