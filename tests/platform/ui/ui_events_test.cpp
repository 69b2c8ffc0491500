// Pointer dispatch: the topmost element under the finger takes the press.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/widgets.h"

using namespace dd;

namespace {
struct Script : InputSource {
    std::vector<PointerEvent> next;
    void Poll(InputState& s) override {
        s.screenSize = {540, 960};  // half the canvas: screen = canvas top-down * 0.5
        for (auto& e : next) s.Apply(e);
        next.clear();
    }
};

class UiEventsTest : public ::testing::Test {
protected:
    Engine e;
    Script script;
    GameObject* canvas = nullptr;
    void SetUp() override {
        e.Service<UiEvents>();
        e.SetInputSource(&script);
        canvas = e.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // An element centred on canvas point (x, y) (y up from the bottom), of the given size.
    GameObject* Element(const char* name, glm::vec2 at, glm::vec2 size) {
        GameObject* o = e.CreateObject(name, &canvas->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->sizeDelta = size;
        o->transform().SetLocalPosition({at, 0});
        return o;
    }
    // Screen pixels of a canvas point (y up), at the half-size screen of the script.
    static glm::vec2 Screen(glm::vec2 canvasPoint) {
        return glm::vec2(canvasPoint.x, kCanvasHeight - canvasPoint.y) * 0.5f;
    }
    void Tap(glm::vec2 down, glm::vec2 up) {
        script.next = {{PointerEvent::Kind::Down, Screen(down)}};
        e.Tick(1.0f / 60);
        script.next = {{PointerEvent::Kind::Up, Screen(up)}};
        e.Tick(1.0f / 60);
    }
};
}  // namespace

TEST_F(UiEventsTest, TheTopmostButtonTakesTheTapAndThePlayAreaBehindGetsNothing) {
    GameObject* play = Element("Play Area", {540, 960}, {1080, 1920});
    int downs = 0;
    play->AddComponent<EventTrigger>()->AddEntry(EventTriggerType::PointerDown,
                                                 [&](const PointerEventData&) { ++downs; });
    int lower = 0, upper = 0;
    Element("Lower", {500, 500}, {300, 200})->AddComponent<Button>()->onClick.AddListener([&] {
        ++lower;
    });
    Element("Upper", {600, 500}, {300, 200})->AddComponent<Button>()->onClick.AddListener([&] {
        ++upper;
    });

    Tap({650, 500}, {650, 500});  // only the upper one is here
    Tap({550, 500}, {550, 500});  // both overlap here: the later one is on top
    Tap({400, 500}, {400, 500});  // only the lower one
    EXPECT_EQ(upper, 2);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(downs, 0);

    Tap({540, 1500}, {540, 1500});  // the open play area
    EXPECT_EQ(downs, 1);
}

TEST_F(UiEventsTest, ALiftAwayFromTheButtonDoesNotClickAndHiddenButtonsTakeNothing) {
    int clicks = 0;
    GameObject* b = Element("Button", {540, 960}, {300, 200});
    b->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Tap({540, 960}, {540, 1400});
    EXPECT_EQ(clicks, 0);
    b->SetActive(false);
    Tap({540, 960}, {540, 960});
    EXPECT_EQ(clicks, 0);
    b->SetActive(true);
    b->GetComponent<Button>()->interactable = false;
    Tap({540, 960}, {540, 960});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiEventsTest, TheUpGoesToTheElementThatGotTheDown) {
    GameObject* area = Element("Play Area", {540, 960}, {1080, 1920});
    int ups = 0;
    area->AddComponent<EventTrigger>()->AddEntry(EventTriggerType::PointerUp,
                                                 [&](const PointerEventData&) { ++ups; });
    Element("Button", {540, 300}, {300, 200})->AddComponent<Button>();
    Tap({540, 1500}, {540, 300});  // down on the area, lifted over the button
    EXPECT_EQ(ups, 1);
}
