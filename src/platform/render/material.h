#pragma once
// A material: a named colour (and optional texture) shared by every renderer that uses it.
// Changing a shared material recolours all of them; MeshRenderer::material() gives an object its
// own copy.
#include <memory>
#include <string>

#include "platform/core/color.h"

namespace dd {

struct Image;

struct Material {
    std::string name;
    Color color = Color::White();
    bool lit = true;  // false: drawn flat in its colour (backgrounds, sand surface)
    bool twoSided = false;
    // 0..1: how strongly the surface shows sand grain and strata, drawn from the world position
    // (so tunnels cut through it, and neighbouring regions match). 0: flat colour.
    float grain = 0.0f;
    // 0..1: how bright the light's glint on a lit surface is (a gloss); 0: none.
    float shine = 0.0f;
    std::shared_ptr<Image> texture;
};

}  // namespace dd
