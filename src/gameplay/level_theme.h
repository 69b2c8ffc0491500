#pragma once
// The level's colour theme: each time it is enabled (when the level loads) it picks one theme at
// random and paints the shared wall, sand, sand-wall and background materials with it. Entry n of
// the four colour arrays together form theme n; `wallColors` decides how many themes there are.
// The materials are shared, so every renderer using them changes at once, for the rest of the run.
#include <memory>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace dd {
struct Material;
}

class LevelTheme : public dd::Component {
public:
    // ---- set in the scene ----
    std::vector<dd::Color> sandColors;
    std::vector<dd::Color> wallColors;
    std::vector<dd::Color> bgColors;
    std::vector<dd::Color> sandWallColors;
    std::shared_ptr<dd::Material> wall, sand, sandWall, bg;

    int RandColor = 0;  // the theme picked at the latest enabling

    // With no wall colour nothing is painted; an array shorter than `wallColors` leaves its
    // material as it is. Both are logged as scene faults.
    void OnEnable() override;
};
