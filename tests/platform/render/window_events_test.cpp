// The window backend turns SDL's events into the game's pointer, back and quit signals. Events are
// pushed into SDL's queue by hand, as the offscreen window never gets real ones.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/render/offscreen_gl.h"

namespace dd {
namespace {

using Kind = PointerEvent::Kind;
using testing_support::OffscreenGl;

// The helpers only queue events; the window sees them when a test calls PollEvents, so a whole
// gesture can be pushed and then read as one batch. The window is shared by the suite, and both
// drag tests end with a release so that no drag is left open for the next test.
class WindowEvents : public OffscreenGl {
protected:
    void SetUp() override {
        OffscreenGl::SetUp();
        // GTEST_SKIP returns from the base SetUp only, so control comes back here even when there
        // is no window; the check keeps the null pointer from being used.
        if (!IsSkipped()) window_->PollEvents();  // start from an empty queue
    }
    // Takes a copy because SDL wants a pointer it may write through. SDL returns 1 for a queued
    // event, 0 for a filtered one and a negative number on error, so only 1 will do.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            // Filled by position: type, timestamp, window, mouse id, button state, x, y, then the
            // relative motion, which stays zero.
            e.motion = {type, 0, 0, which, 0, x, y, 0, 0};
        } else {
            e.button.type = type;
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.type = type;
        e.tfinger.fingerId = id;
        // SDL gives touch positions as fractions of the window, from 0 to 1, unlike the mouse's
        // pixels.
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    static void Key(SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.type = SDL_KEYDOWN;
        e.key.repeat = repeat;
        e.key.keysym.sym = key;
        Push(e);
    }
};

void ExpectPointer(const std::vector<PointerEvent>& actual,
                   const std::vector<PointerEvent>& expected) {
    // Has to be fatal and come first, as the loop reads both lists with the same index.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].kind, expected[i].kind) << "event " << i;
        EXPECT_FLOAT_EQ(actual[i].position.x, expected[i].position.x) << "event " << i;
        EXPECT_FLOAT_EQ(actual[i].position.y, expected[i].position.y) << "event " << i;
    }
}

TEST_F(WindowEvents, MouseDragBecomesOnePointerAndOtherButtonsAndTouchEchoesAreIgnored) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, 0, SDL_BUTTON_RIGHT);
    Mouse(SDL_MOUSEMOTION, 30, 40);
    Mouse(SDL_MOUSEMOTION, 99, 99, SDL_TOUCH_MOUSEID);  // SDL's copy of a touch
    Mouse(SDL_MOUSEBUTTONUP, 31, 41);
    // Inside the test a bare WindowEvents names the fixture class; the dd:: selects the type that
    // PollEvents returns.
    const dd::WindowEvents events = window_->PollEvents();
    ExpectPointer(events.pointer,
                  {{Kind::Down, {10, 20}}, {Kind::Move, {30, 40}}, {Kind::Up, {31, 41}}});
    EXPECT_FALSE(events.backPressed || events.quitRequested || events.resized);
}

TEST_F(WindowEvents, FirstFingerIsThePointerInWindowPixels) {
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger is ignored
    Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f);
    Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 8, 0.8f, 0.8f);
    Mouse(SDL_MOUSEBUTTONUP, 1, 1);  // a mouse release cannot end a touch
    Finger(SDL_FINGERUP, 7, 0.25f, 1.0f);
    // In a window of 108 by 192, the touch at (0.5, 0.25) is expected at pixel (54, 48).
    const glm::vec2 size(window_->Size());
    ExpectPointer(window_->PollEvents().pointer, {{Kind::Down, size * glm::vec2(0.5f, 0.25f)},
                                                  {Kind::Move, size * glm::vec2(0.5f, 0.5f)},
                                                  {Kind::Up, size * glm::vec2(0.25f, 1.0f)}});
}

TEST_F(WindowEvents, BackKeyOnceAndQuit) {
    Key(SDLK_a);
    EXPECT_FALSE(window_->PollEvents().backPressed);
    Key(SDLK_ESCAPE, 1);  // auto-repeat of a held key
    EXPECT_FALSE(window_->PollEvents().backPressed);
    // Polling after each press shows that either key is enough by itself.
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        Key(key);
        EXPECT_TRUE(window_->PollEvents().backPressed) << SDL_GetKeyName(key);
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_TRUE(window_->PollEvents().quitRequested);
}

}  // namespace
}  // namespace dd
