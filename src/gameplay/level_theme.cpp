/*
 * Draws one random index on enabling and passes it to Paint for all four materials, which keeps
 * their colours in the same theme.
 */
#include "gameplay/level_theme.h"

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/render/material.h"

namespace {
void Paint(const std::shared_ptr<dd::Material>& material, const std::vector<dd::Color>& colors,
           int index, const char* field) {
    // Index 3 in a three-entry list stops here and leaves the material alone. The check precedes
    // the material test, so a short list is logged even with no material set.
    if (index >= int(colors.size())) {
        dd::log::Error("LevelTheme: ", field, " has no entry ", index);
        return;
    }
    if (material) material->color = colors[size_t(index)];
}
}  // namespace

void LevelTheme::OnEnable() {
    if (wallColors.empty()) {
        dd::log::Error("LevelTheme: wallColors is empty; the level keeps its colours");
        return;
    }
    RandColor = dd::Random::Range(0, int(wallColors.size()));
    dd::log::Info("LevelTheme: theme ", RandColor);
    Paint(wall, wallColors, RandColor, "wallColors");
    Paint(sand, sandColors, RandColor, "sandColors");
    Paint(sandWall, sandWallColors, RandColor, "sandWallColors");
    Paint(bg, bgColors, RandColor, "bgColors");
}
