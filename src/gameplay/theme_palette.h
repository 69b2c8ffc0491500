#pragma once
// One colour theme's palette: what the sky, its shapes, the frame, the floor under the sand, the
// obstacles, the goal container and the interface over a level are drawn in. The themes are
// written by tools/content/palette.py into each level's LevelTheme (`palettes`); the one painted
// last is LevelTheme::CurrentPalette(), for any element that colours itself by theme.
#include <string>

#include "platform/core/color.h"

// What the soft shapes in the sky are.
enum class SkyShapes { clouds, stars, hills, bubbles };

struct ThemePalette {
    std::string name;
    SkyShapes shapes = SkyShapes::clouds;
    dd::Color skyTop = dd::Color::Hex(0x3E9BD6);     // the sky at the screen's top edge
    dd::Color skyBottom = dd::Color::Hex(0xBFE7F6);  // and at its bottom edge
    dd::Color far = dd::Color::Hex(0xFFFFFF, 0.5f);  // the shapes furthest back (alpha: how soft)
    dd::Color near = dd::Color::Hex(0xFFFFFF, 0.8f);
    dd::Color wallLight = dd::Color::Hex(0xA8744A);  // the lit edge of the side frame
    dd::Color floorTop = dd::Color::Hex(0xF3D29B);   // the floor's lit lip
    dd::Color floor = dd::Color::Hex(0xC98A4B);
    dd::Color floorDark = dd::Color::Hex(0x7E4F26);  // the floor's face further down
    dd::Color peg = dd::Color::Hex(0x5B6B8C);
    dd::Color spinner = dd::Color::Hex(0xE63946);
    dd::Color fill = dd::Color::Hex(0x52B788);  // the goal container's rising fill
    dd::Color glow = dd::Color::Hex(0xFFF3B0);  // its glow when the goal is met
    dd::Color panel = dd::Color::White();       // an interface panel, and the text on it
    dd::Color panelInk = dd::Color::Hex(0x1D3557);
    dd::Color accent = dd::Color::Hex(0x06D6A0);  // a button's face, and its label
    dd::Color accentInk = dd::Color::Hex(0x0B2A3A);
    // From the theme's colour arrays (LevelTheme), not from the palette record.
    dd::Color sand = dd::Color::Hex(0xE9B872);
    dd::Color sandWall = dd::Color::Hex(0xB9783F);
    dd::Color wall = dd::Color::Hex(0x6B4226);
    dd::Color sky = dd::Color::Hex(0x7EC8E3);  // the flat sky (the backdrop, the camera's clear)
};
