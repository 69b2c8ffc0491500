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
    std::shared_ptr<Image> texture;
};

}  // namespace dd
