#pragma once
// A test's own content root, empty but for what the test writes; the shipped one is back after
// it, with the ball skins the game registered, for the tests that follow.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "cli/game_setup.h"
#include "platform/scene_io/assets.h"
#include "shop/ball_skins.h"

class ScratchContent : public ::testing::Test {
protected:
    // Every component registered, and `folders` made under the new root.
    void MakeContent(const std::string& name, std::initializer_list<const char*> folders) {
        dd::cli::RegisterAllComponents();
        dir_ = std::filesystem::temp_directory_path() /
               ("dd-" + name + "-" + std::to_string(getpid())) / "content";
        for (const char* folder : folders) std::filesystem::create_directories(dir_ / folder);
        saved_ = dd::Assets::ContentRoot();
        dd::Assets::SetContentRoot(dir_);
        dd::Assets::Clear();
    }
    void TearDown() override {
        dd::Assets::Clear();
        RegisterBallSkins();
        dd::Assets::SetContentRoot(saved_);
        std::filesystem::remove_all(dir_.parent_path());
    }
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(dir_ / path) << text;
    }

    std::filesystem::path dir_, saved_;
};
