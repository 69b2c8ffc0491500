#pragma once
// Small scenes built in code for the scene renderer's tests: a main camera, mesh objects, a
// canvas with elements.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/scene_camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_raster.h"
#include "platform/ui/widgets.h"

namespace dd::testing_support {

inline const Color kSand = Color::Hex(0xE8C27A);
inline const Color kSky = Color::Hex(0x203060);

inline bool HaveFont() {
    return std::filesystem::exists(TextRasterizerDef{}.regularFont);
}

class SceneBuilder {
public:
    explicit SceneBuilder(Engine& engine) : engine_(engine) {}

    // The main camera at the default pose (0, 0, -10), looking along +z.
    SceneCamera* Camera(Color background = kSky) {
        GameObject* o = engine_.CreateObject("Main Camera");
        o->SetTag("MainCamera");
        o->transform().SetPosition({0, 0, -10});
        auto* cam = o->AddComponent<SceneCamera>();
        cam->backgroundColor = background;
        return cam;
    }

    // A flat (unlit) primitive of this colour, at `position`, scaled by `scale`.
    GameObject* Shape(Primitive kind, Color colour, glm::vec3 position,
                      glm::vec3 scale = glm::vec3(1), Transform* parent = nullptr) {
        GameObject* o = engine_.CreateObject("shape", parent);
        o->transform().SetLocalPosition(position);
        o->transform().SetLocalScale(scale);
        o->AddComponent<MeshFilter>()->mesh = MakePrimitive(kind);
        auto material = std::make_shared<Material>();
        material->color = colour;
        material->lit = false;
        o->AddComponent<MeshRenderer>()->sharedMaterial = material;
        return o;
    }

    GameObject* Canvas() {
        GameObject* o = engine_.CreateObject("Canvas");
        o->AddComponent<dd::Canvas>();
        return o;
    }

    // An element placed by anchors and pivot: `position` moves its pivot from the anchor point.
    GameObject* Element(GameObject* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                        glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
        GameObject* o = engine_.CreateObject("element", &parent->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->sizeDelta = size;
        o->transform().SetLocalPosition({position, 0});
        return o;
    }
    // Bottom-left anchored and pivoted: the y-up rect is (x, y, w, h) as given.
    GameObject* Box(GameObject* parent, float x, float y, float w, float h) {
        return Element(parent, {0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h});
    }

private:
    Engine& engine_;
};

}  // namespace dd::testing_support
