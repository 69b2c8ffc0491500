/*
 * Picks one random index per enabling, paints the shared materials with that theme and publishes
 * its palette through statics. The palette is put together locally and stored before the revision
 * goes up, so code that sees a new revision reads the matching colours. Without wall colours it
 * returns early and leaves both statics untouched.
 */
#include "gameplay/level_theme.h"

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/render/material.h"

namespace {
// The entry for `index`, or nothing (logged) when the array is too short.
const dd::Color* Entry(const std::vector<dd::Color>& colors, int index, const char* field) {
    if (index < int(colors.size())) return &colors[size_t(index)];
    dd::log::Error("LevelTheme: ", field, " has no entry ", index);
    return nullptr;
}

// A missing material or colour is skipped, so a gap in one array does not stop the others from
// being painted.
void Paint(const std::shared_ptr<dd::Material>& material, const dd::Color* color) {
    if (material && color) material->color = *color;
}
}  // namespace

void LevelTheme::OnEnable() {
    if (wallColors.empty()) {
        dd::log::Error("LevelTheme: wallColors is empty; the level keeps its colours");
        return;
    }
    RandColor = dd::Random::Range(0, int(wallColors.size()));
    dd::log::Info("LevelTheme: theme ", RandColor);
    ThemePalette palette;
    if (!palettes.empty()) {
        if (RandColor < int(palettes.size()))
            palette = palettes[size_t(RandColor)];
        else
            dd::log::Error("LevelTheme: palettes has no entry ", RandColor);
    }
    const dd::Color* wallColor = Entry(wallColors, RandColor, "wallColors");
    const dd::Color* sandColor = Entry(sandColors, RandColor, "sandColors");
    const dd::Color* sandWallColor = Entry(sandWallColors, RandColor, "sandWallColors");
    const dd::Color* bgColor = Entry(bgColors, RandColor, "bgColors");
    Paint(wall, wallColor);
    Paint(sand, sandColor);
    Paint(sandWall, sandWallColor);
    Paint(bg, bgColor);
    // The array colours override the palette's own four roles, keeping it in step with the painted
    // materials; a missing entry leaves the palette's value.
    if (wallColor) palette.wall = *wallColor;
    if (sandColor) palette.sand = *sandColor;
    if (sandWallColor) palette.sandWall = *sandWallColor;
    if (bgColor) palette.sky = *bgColor;
    // If palettes exists but is too short for this theme, these three materials get the default
    // palette's colours; if it is empty, they keep their own.
    if (!palettes.empty()) {
        Paint(peg, &palette.peg);
        Paint(spinner, &palette.spinner);
        Paint(fill, &palette.fill);
    }
    current_ = palette;
    ++revision_;
}
