/*
 * Recomputes the stars from the GameManager's counts at each showing and recolours the texts;
 * without a manager all three light up.
 */
#include "flow/result_stars.h"

#include "flow/game_manager.h"
#include "platform/ui/widgets.h"

int StarsFor(int collected, int balls) {
    if (balls <= 0 || collected >= balls) return 3;
    // Whole numbers, so 9 of 10 is 90 % exactly.
    return collected * 10 >= balls * 9 ? 2 : 1;
}

void ResultStars::OnEnable() {
    GameManager* manager = GameManager::Instance();
    shown = manager ? StarsFor(manager->collectedAmount, manager->ballCount) : 3;
    dd::Text* stars[] = {star1.get(), star2.get(), star3.get()};
    for (int i = 0; i < 3; ++i)
        if (stars[i]) stars[i]->color = i < shown ? onColor : offColor;
}
