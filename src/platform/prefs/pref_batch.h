#pragma once
// Changes to several keys that must reach the store together: a purchase and the coins it costs,
// a claim and its reward. PrefStore::Apply writes a batch as one SQLite transaction, so after a
// kill or a power cut the file holds every change of the batch or none of them.
//
//   dd::PrefBatch batch;
//   batch.SetInt("Money", 49500).SetInt("ConeIsUnlocked", 1);
//   dd::PlayerPrefs::Apply(batch);
//
// Changes apply in the order they were added; a later change to the same key wins.
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace dd {

class PrefBatch {
public:
    // The value a key is left with; monostate deletes the key.
    using Value = std::variant<std::monostate, int, float, std::string>;
    using Change = std::pair<std::string, Value>;

    PrefBatch& SetInt(std::string_view key, int value) { return Add(key, value); }
    PrefBatch& SetFloat(std::string_view key, float value) { return Add(key, value); }
    PrefBatch& SetString(std::string_view key, std::string_view value) {
        return Add(key, std::string(value));
    }
    PrefBatch& DeleteKey(std::string_view key) { return Add(key, std::monostate()); }
    // Appends `other`'s changes after this batch's own.
    PrefBatch& Append(const PrefBatch& other) {
        changes_.insert(changes_.end(), other.changes_.begin(), other.changes_.end());
        return *this;
    }

    bool Empty() const { return changes_.empty(); }
    const std::vector<Change>& Changes() const { return changes_; }

private:
    PrefBatch& Add(std::string_view key, Value value) {
        changes_.emplace_back(std::string(key), std::move(value));
        return *this;
    }

    std::vector<Change> changes_;
};

}  // namespace dd
