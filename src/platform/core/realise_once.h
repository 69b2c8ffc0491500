#pragma once
// Data made on first use (synthesised sounds, pictures the game paints): the recipe runs once and
// is forgotten. It is moved out before it runs, so it may assign the whole target.
#include <functional>
#include <utility>

namespace dd {

template <class T>
void RealiseOnce(std::function<void(T&)>& recipe, T& target) {
    if (!recipe) return;
    std::function<void(T&)> run = std::move(recipe);
    recipe = nullptr;
    run(target);
}

}  // namespace dd
