#pragma once
// The level's colour theme: each time it is enabled (when the level loads) it picks one theme at
// random and paints the shared materials with it. Entry n of the colour arrays and of `palettes`
// together form theme n; `wallColors` decides how many themes there are. The materials are shared,
// so every renderer using them changes at once, for the rest of the run.
#include <cstdint>
#include <memory>
#include <vector>

#include "gameplay/theme_palette.h"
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
    std::vector<ThemePalette> palettes;  // the rest of each theme's colours
    std::shared_ptr<dd::Material> wall, sand, sandWall, bg;
    std::shared_ptr<dd::Material> peg, spinner, fill;  // painted from the palette

    int RandColor = 0;  // the theme picked at the latest enabling

    // With no wall colour nothing is painted; an array shorter than `wallColors` leaves its
    // material as it is. Both are logged as scene faults. Without a palette for the theme the
    // current palette takes the default's roles and the theme's four colours.
    void OnEnable() override;

    // The palette of the theme painted last in this run (the default palette before any), and a
    // count that changes with every painting, for drawings that colour themselves by theme.
    static const ThemePalette& CurrentPalette() { return current_; }
    static std::uint64_t PaletteRevision() { return revision_; }

private:
    static inline ThemePalette current_;
    static inline std::uint64_t revision_ = 0;
};
