/*
 * Swaps every registered variable with the stash's value at the same index, so a second exchange
 * swaps them back.
 */
#include "platform/core/engine_local.h"

#include <vector>

namespace dd::engine_local {
namespace {
std::vector<Kept>& Registry() {
    // Built on first call, so static initialisers in any file can register.
    static std::vector<Kept> kept;
    return kept;
}
}  // namespace

void Keep(Kept kept) {
    Registry().push_back(std::move(kept));
}

void Stash::Exchange() {
    const std::vector<Kept>& kept = Registry();
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i == values_.size()) values_.push_back(kept[i].fresh(kept[i].freshValue.get()));
        kept[i].swap(kept[i].variable, values_[i].get());
    }
}

}  // namespace dd::engine_local
