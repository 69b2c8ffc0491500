#pragma once
// The digging tool and the level manager.
//   Cutter        follows the finger while it is held on the "Player Input" surface and carves
//                 every region in the level manager's active list, every frame
//   LevelManager  knows the level's regions and keeps the ones vertically near the tool active
//   EvirmentController  a setting for the scene editor; no behaviour
#include <vector>

#include "platform/core/component.h"
#include "platform/core/singleton.h"
#include "platform/render/scene_camera.h"
#include "platform/ui/widgets.h"
#include "terrain/region_generator.h"

// Each frame of a stroke cuts the whole way the finger went since the frame before, starting at
// the point where it went down, in every region that way reaches (not only the level manager's
// active ones, which follow the tool a frame late): a quick flick leaves one tunnel and a stroke
// across two regions cuts both alike.
class Cutter : public dd::Component {
public:
    float radius = 1;
    bool isMoving = false;
    bool canMove = true;
    bool cutSand = false;  // the latest frame's cut took sand away (what DigSound listens for)
    dd::Ref<dd::EventTrigger> inputButton;
    dd::Ref<dd::SceneCamera> mainCamera;

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetInput();
    void OnPointerDownDelegate(const dd::PointerEventData& data);
    void OnPointerUpDelegate(const dd::PointerEventData& data);
    void CanMove(bool value) { canMove = value; }

private:
    void Dig(glm::vec3 from, glm::vec3 to);
    bool stroking_ = false;     // the previous frame cut as part of the same stroke
    glm::vec3 last_{0};         // where it cut up to
    bool downPending_ = false;  // a touch-down not dug yet
    glm::vec2 downAt_{0};       // its screen position
    bool upPending_ = false;    // the finger lifted since the last frame, mid-stroke
    glm::vec2 upAt_{0};         // where
};

class LevelManager : public dd::Singleton<LevelManager> {
public:
    dd::ObjectRef enviroment;
    std::vector<dd::Ref<RegionGenerator>> activeRegions;
    std::vector<dd::Ref<RegionGenerator>> regions;
    float detectionRadius = 4;
    dd::Ref<Cutter> player;

    void Update() override { SetActiveRegions(); }
    void SetActiveRegions();

protected:
    void OnSingletonAwake() override;
};

class EvirmentController : public dd::Component {
public:
    int blocksPerLevel = 2;
};
