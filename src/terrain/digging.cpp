/*
 * Turns pointer events into cuts in the sand and tracks which regions lie near the tool. The
 * pointer handlers only record state; Cutter::Update consumes it once a frame, moves the tool and
 * passes one segment to Dig, which tries the regions the LevelManager gathered when it awoke.
 * SetActiveRegions keeps a separate list by comparing heights with the tool's.
 */
#include "terrain/digging.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

void Cutter::Awake() {
    mainCamera = dd::SceneCamera::main();
    if (dd::GameObject* surface = gameObject().engine().FindWithTag("Player Input"))
        inputButton = surface->GetComponent<dd::EventTrigger>();
}

void Cutter::Start() {
    SetInput();
}

void Cutter::SetInput() {
    dd::EventTrigger* trigger = inputButton.get();
    if (!trigger) return;
    // The entries hold a dd::Ref, so an event arriving after the tool is gone does nothing.
    dd::Ref<Cutter> self = this;
    trigger->AddEntry(dd::EventTriggerType::PointerDown, [self](const dd::PointerEventData& data) {
        if (Cutter* c = self.get()) c->OnPointerDownDelegate(data);
    });
    trigger->AddEntry(dd::EventTriggerType::PointerUp, [self](const dd::PointerEventData& data) {
        if (Cutter* c = self.get()) c->OnPointerUpDelegate(data);
    });
}

void Cutter::OnPointerDownDelegate(const dd::PointerEventData& data) {
    isMoving = true;
    downPending_ = true;
    downAt_ = data.position;
}
void Cutter::OnPointerUpDelegate(const dd::PointerEventData& data) {
    isMoving = false;
    // A lift counts only if a press was waiting or a stroke was running. Update clears both flags
    // when digging is not allowed, so lifting after such a press cuts nothing.
    upPending_ = stroking_ || downPending_;
    upAt_ = data.position;
}

void Cutter::Update() {
    cutSand = false;
    dd::SceneCamera* cam = mainCamera.get();
    // The way from the latest cut (or the touch-down) to where the finger lifted, when it lifted
    // since the last frame: a quick flick is often down and up within a frame or two.
    const bool lifted = upPending_ && canMove && cam;
    upPending_ = false;
    if (!canMove || !cam || (!isMoving && !lifted)) {
        stroking_ = false;
        downPending_ = false;  // a press the tool may not dig is no stroke's start
        return;
    }
    auto world = [&](glm::vec2 screen) {
        return cam->ScreenToWorldPoint(glm::vec3(screen, 10.0f));
    };
    glm::vec3 w = world(isMoving ? dd::Input::pointerPosition() : upAt_);
    // The start is a touch-down not yet dug, else the end of the last cut, else the point itself.
    // A press at A and a lift at B between two frames thus cut A to B in one go.
    glm::vec3 from = downPending_ ? world(downAt_) : stroking_ ? last_ : w;
    downPending_ = false;
    stroking_ = isMoving;
    last_ = w;
    transform().SetPosition(w);
    Dig(from, w);
}

void Cutter::Dig(glm::vec3 from, glm::vec3 to) {
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    for (auto& region : std::vector<dd::Ref<RegionGenerator>>(lm->regions)) {
        RegionGenerator* r = region.get();
        if (!r || !r->Reaches(from, to, radius)) continue;
        MeshGenerator* m = r->meshGenerator.get();
        const uint64_t before = m ? m->mesh().revision : 0;
        r->CutStroke(from, to, radius);
        // An unchanged revision means the stroke left the mesh as it was, so it does not count as
        // cutting.
        if (m && m->mesh().revision != before) cutSand = true;
    }
}

void LevelManager::OnSingletonAwake() {
    dd::Engine& e = gameObject().engine();
    regions.clear();
    for (RegionGenerator* r : e.FindObjectsOfType<RegionGenerator>()) regions.push_back(r);
    player = e.FindObjectOfType<Cutter>();
    // A tool of radius 1 gives 3; without a tool the previous value stays.
    if (Cutter* p = player.get()) detectionRadius = 4 - p->radius;
    if (dd::GameObject* env = enviroment.get())
        env->transform().SetLocalScale(glm::vec3(1, float(regions.size() + 1), 1));
}

void LevelManager::SetActiveRegions() {
    Cutter* tool = player.get();
    if (!tool) return;
    float toolY = tool->transform().position().y;
    for (auto& region : regions) {
        RegionGenerator* r = region.get();
        if (!r) continue;
        float dy = std::abs(r->transform().position().y - toolY);
        auto it = std::find(activeRegions.begin(), activeRegions.end(), region);
        // A region exactly at detectionRadius still counts as near, and the search above keeps it
        // from entering twice.
        if (dy <= detectionRadius) {
            if (it == activeRegions.end()) activeRegions.push_back(region);
        } else if (it != activeRegions.end()) {
            activeRegions.erase(it);
        }
    }
}
