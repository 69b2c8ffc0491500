#pragma once
// Test fixture: one offscreen window and GL renderer (of the given size) for a whole suite. Tests
// skip, with the reason, on a machine where SDL's offscreen driver cannot give a GL 3.3 core
// context.
#include <gtest/gtest.h>

#include <memory>

#include "platform/app/sdl_window.h"
#include "platform/render/gl_renderer.h"

namespace dd::testing_support {

template <int Width, int Height>
class OffscreenGlOfSize : public ::testing::Test {
protected:
    static constexpr glm::ivec2 kSize{Width, Height};

    static void SetUpTestSuite() {
        WindowDef def;
        def.offscreen = true;
        def.size = kSize;
        window_ = SdlWindow::Create(def);
        if (window_) renderer_ = GlRenderer::Create(SdlWindow::GlLoader());
    }
    static void TearDownTestSuite() {
        renderer_.reset();  // needs the context, so before the window
        window_.reset();
    }
    void SetUp() override {
        if (!window_ || !renderer_) {
            GTEST_SKIP() << "no offscreen OpenGL 3.3 core context on this machine (SDL "
                            "offscreen driver over EGL); see the log line above";
        }
    }

    Image DrawAndRead(const RenderFrame& frame) {
        renderer_->Draw(frame, window_->DrawableSize());
        return renderer_->ReadPixels(window_->DrawableSize());
    }

    static inline std::unique_ptr<SdlWindow> window_;
    static inline std::unique_ptr<GlRenderer> renderer_;
};

// 1/10 of the canvas: a canvas unit is 0.1 pixel, so canvas rects map to pixels by hand.
using OffscreenGl = OffscreenGlOfSize<108, 192>;

}  // namespace dd::testing_support
