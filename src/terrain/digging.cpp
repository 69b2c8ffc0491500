/*
 * Turns a held pointer into cuts in the sand near the tool. Pointer events only flip `isMoving`;
 * the tool's Update then follows the pointer and cuts each region in the active list. The level
 * manager gathers the regions and the tool once, on creation, and maintains that list in its own
 * Update by comparing heights.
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
    // The trigger keeps these callbacks, so they hold a Ref and test it: the tool may be destroyed
    // before the trigger is.
    dd::Ref<Cutter> self = this;
    trigger->AddEntry(dd::EventTriggerType::PointerDown, [self](const dd::PointerEventData&) {
        if (Cutter* c = self.get()) c->isMoving = true;
    });
    trigger->AddEntry(dd::EventTriggerType::PointerUp, [self](const dd::PointerEventData&) {
        if (Cutter* c = self.get()) c->isMoving = false;
    });
}

void Cutter::OnPointerDownDelegate(const dd::PointerEventData&) {
    isMoving = true;
}
void Cutter::OnPointerUpDelegate(const dd::PointerEventData&) {
    isMoving = false;
}

void Cutter::Update() {
    // Cleared ahead of the early returns, so the flag drops in the first frame without a cut.
    cutSand = false;
    if (!canMove || !isMoving) return;
    dd::SceneCamera* cam = mainCamera.get();
    if (!cam) return;
    glm::vec2 pointer = dd::Input::pointerPosition();
    glm::vec3 w = cam->ScreenToWorldPoint(glm::vec3(pointer, 10.0f));
    transform().SetPosition(w);
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    // Walks a copy, so a change to the active list during a cut cannot invalidate the loop.
    for (auto& region : std::vector<dd::Ref<RegionGenerator>>(lm->activeRegions)) {
        RegionGenerator* r = region.get();
        if (!r) continue;
        MeshGenerator* m = r->meshGenerator.get();
        // Cut returns nothing, so the mesh revision tells whether it had an effect: an unchanged
        // number counts as no sand taken.
        const uint64_t before = m ? m->mesh().revision : 0;
        r->Cut(w, radius);
        if (m && m->mesh().revision != before) cutSand = true;
    }
}

void LevelManager::OnSingletonAwake() {
    dd::Engine& e = gameObject().engine();
    regions.clear();
    for (RegionGenerator* r : e.FindObjectsOfType<RegionGenerator>()) regions.push_back(r);
    player = e.FindObjectOfType<Cutter>();
    // The range shrinks as the tool grows: radius 1 gives 3 units, radius 1.5 gives 2.5. Without a
    // tool the earlier value stays.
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
        // The limit is inclusive: with a range of 3 and the tool at y = 10, a region at y = 7 is
        // active and one at 6.9 is dropped. The search above keeps a region from being added
        // twice.
        if (dy <= detectionRadius) {
            if (it == activeRegions.end()) activeRegions.push_back(region);
        } else if (it != activeRegions.end()) {
            activeRegions.erase(it);
        }
    }
}
