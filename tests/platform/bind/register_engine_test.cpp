// The engine's components as scene files write them, and the assets they name.
#include "platform/bind/register_engine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/scene_camera.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/registry.h"
#include "platform/scene_io/scene_file.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace dd {
namespace {

namespace fs = std::filesystem;

// Gives each test an engine and a temporary content folder with one material in it. Tests write
// further files with Write and bring a scene into the engine with Load, which returns an empty
// string on success.
class Register : public ::testing::Test {
protected:
    void SetUp() override {
        // Component types must be registered before a scene file can name them. This runs before
        // every test in the process, so registering the same types again has to work.
        RegisterEngineComponents(ComponentRegistry::Get());
        // Makes the root as well as the subfolder; an ofstream creates files but not the folders
        // they go in.
        fs::create_directories(root_ / "materials");
        Assets::SetContentRoot(root_);
        Write("materials/Sand.json", R"({"color": "#E8C27A", "lit": false, "twoSided": true})");
    }
    void TearDown() override {
        // Materials are shared by name, so those of one test are dropped before the next test sets
        // up its own folder.
        Assets::Clear();
        Assets::SetContentRoot(previousRoot_);
        fs::remove_all(root_);
    }
    void Write(const std::string& file, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // anything reads it. An existing file is replaced, which lets Load reuse scene.json.
        std::ofstream(root_ / file) << text;
    }

    // Prepares a scene of these objects; the error line when that fails.
    std::string Load(const std::string& objects) {
        // The argument is the inside of the array: one object, or several with commas between
        // them.
        Write("scene.json", R"({"objects": [)" + objects + "]}");
        std::string error;
        auto scene = PrepareSceneFile(root_ / "scene.json", error);
        // Objects are made only from a scene that was prepared in full, so a failed load adds
        // nothing to the engine.
        if (scene) scene->Instantiate(engine);
        return error;
    }

    Engine engine;
    // Read while the fixture is constructed, before SetUp points the content root elsewhere;
    // TearDown puts it back.
    fs::path previousRoot_ = Assets::ContentRoot();
    // The process id keeps test processes that run at the same time out of each other's folders.
    fs::path root_ = fs::temp_directory_path() / ("present-" + std::to_string(::getpid()));
};

TEST_F(Register, AScenesPresentationFieldsReadUnderTheirOwnNames) {
    // One scene carries the fields of all the components checked below. Comparing with an empty
    // string, rather than testing for success, prints the load error when there is one.
    ASSERT_EQ(Load(R"(
        {"name": "Main Camera", "tag": "MainCamera", "components": [
            {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 1, "farClipPlane": 90,
             "backgroundColor": [0.1, 0.2, 0.3]}]},
        {"name": "Sand", "components": [
            {"type": "MeshFilter", "mesh": "quad"},
            {"type": "MeshRenderer", "sharedMaterial": "Sand", "sortingOrder": 3}]},
        {"name": "Wall", "components": [
            {"type": "MeshFilter", "mesh": "quad"}, {"type": "MeshRenderer", "sharedMaterial": "Sand"}]},
        {"name": "Goal", "components": [
            {"type": "TextMesh", "text": "8", "characterSize": 0.5, "bold": false, "color": "#FF0000"},
            {"type": "ParticleSystem", "burstCount": 12, "duration": 1.5, "speed": 4, "size": 0.2,
             "palette": ["#FF0000", [0, 1, 0]], "gravity": [0, -5, 0], "shape": "Cube",
             "playOnAwake": false}]},
        {"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 2}], "children": [
            {"name": "Result", "active": false, "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0],
                 "sizeDelta": [-40, -40]},
                {"type": "UIImage", "color": [0, 0, 0, 0.5], "fillAmount": 0.5,
                 "raycastTarget": false, "cornerRadius": 24},
                {"type": "Animator", "rules": [
                    {"parameter": "Win", "kind": "bool", "action": "activate"},
                    {"parameter": "Win", "kind": "bool", "action": "moveTo", "value": [0, 300, 0],
                     "time": 0.4, "target": "./Title"},
                    {"parameter": "Ball In", "kind": "trigger", "action": "punchScale", "value": 0.2}]}],
             "children": [
                {"name": "Title", "components": [
                    {"type": "RectTransform"},
                    {"type": "Text", "text": "Level 1", "fontSize": 80, "bold": true,
                     "color": "#FFFFFF", "alignment": "UpperLeft"}]},
                {"name": "Next", "components": [
                    {"type": "RectTransform"}, {"type": "RawImage", "color": [1, 1, 0]},
                    {"type": "Button", "interactable": false, "pressedTint": [0.5, 0.5, 0.5],
                     "onClick": [{"target": "Canvas/Result", "component": "Animator",
                                  "method": "SetTrigger", "arg": "Ball In"}]},
                    {"type": "EventTrigger",
                     "pointerDown": [{"target": "Goal", "method": "Play"}]}]}]}]})"),
              "");
    auto* cam = engine.Find("Main Camera")->GetComponent<SceneCamera>();
    EXPECT_EQ(cam->fieldOfView, 50);
    EXPECT_EQ(cam->nearClipPlane, 1);
    EXPECT_EQ(cam->farClipPlane, 90);
    // The file gives three numbers; alpha is left out and becomes 1.
    EXPECT_EQ(cam->backgroundColor, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(SceneCamera::main(), cam);

    GameObject* sand = engine.Find("Sand");
    auto* renderer = sand->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer->sharedMaterial, nullptr);
    EXPECT_EQ(renderer->sharedMaterial->color, Color::Hex(0xE8C27A));
    EXPECT_FALSE(renderer->sharedMaterial->lit);
    EXPECT_TRUE(renderer->sharedMaterial->twoSided);
    EXPECT_EQ(renderer->sortingOrder, 3);
    // Compares pointers, not contents: two equal copies of the material would fail here.
    EXPECT_EQ(engine.Find("Wall")->GetComponent<MeshRenderer>()->sharedMaterial,
              renderer->sharedMaterial)
        << "one shared material per name";
    const auto& quad = sand->GetComponent<MeshFilter>()->mesh;
    ASSERT_NE(quad, nullptr);
    EXPECT_TRUE(quad->positions.empty()) << "made by its first draw";
    // Stands in for the first draw and fills in the four corners.
    quad->Prepare();
    EXPECT_EQ(quad->positions.size(), 4u);

    GameObject* goal = engine.Find("Goal");
    auto* text = goal->GetComponent<TextMesh>();
    EXPECT_EQ(text->text, "8");
    EXPECT_EQ(text->characterSize, 0.5f);
    EXPECT_FALSE(text->bold);
    EXPECT_EQ(text->color, Color::Hex(0xFF0000));
    auto* confetti = goal->GetComponent<ParticleSystem>();
    EXPECT_EQ(confetti->burstCount, 12);
    EXPECT_EQ(confetti->duration, 1.5f);
    EXPECT_EQ(confetti->speed, 4);
    EXPECT_EQ(confetti->size, 0.2f);
    // A palette may mix both ways of writing a colour, a hex string and a list of numbers.
    EXPECT_EQ(confetti->palette, (std::vector<Color>{Color::Hex(0xFF0000), {0, 1, 0, 1}}));
    EXPECT_EQ(confetti->gravity, glm::vec3(0, -5, 0));
    EXPECT_EQ(confetti->shape, ParticleShape::Cube);

    GameObject* canvas = engine.Find("Canvas");
    EXPECT_EQ(canvas->GetComponent<Canvas>()->sortingOrder, 2);
    // Result is loaded inactive and is looked up through its parent's transform. The null check
    // comes first because gameObject() is called on what Find returns.
    GameObject* result = canvas->transform().Find("Result")
                             ? &canvas->transform().Find("Result")->gameObject()
                             : nullptr;
    ASSERT_NE(result, nullptr);
    auto* rt = result->GetComponent<RectTransform>();
    EXPECT_EQ(rt->anchorMax, glm::vec2(1, 1));
    EXPECT_EQ(rt->pivot, glm::vec2(0.5f, 0));
    EXPECT_EQ(rt->sizeDelta, glm::vec2(-40, -40));
    auto* image = result->GetComponent<UIImage>();
    // With four numbers given, the last one is the alpha.
    EXPECT_EQ(image->color, (Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(image->fillAmount, 0.5f);
    EXPECT_FALSE(image->raycastTarget);
    EXPECT_EQ(image->cornerRadius, 24);
    auto* anim = result->GetComponent<Animator>();
    ASSERT_EQ(anim->rules.size(), 3u);
    GameObject* title = &result->transform().Find("Title")->gameObject();
    EXPECT_EQ(anim->rules[0].target.get(), nullptr) << "left out: the animator's own object";
    EXPECT_EQ(anim->rules[1].kind, AnimatorRule::Kind::Bool);
    EXPECT_EQ(anim->rules[1].action, AnimatorRule::Action::MoveTo);
    EXPECT_EQ(anim->rules[1].value.xyz, glm::vec3(0, 300, 0));
    EXPECT_EQ(anim->rules[1].time, 0.4f);
    // "./Title" is read relative to the animator's object. Title is a child that appears later in
    // the file than the rule naming it, so the path has to be resolved once the children exist.
    EXPECT_EQ(anim->rules[1].target.get(), title);
    EXPECT_EQ(anim->rules[2].kind, AnimatorRule::Kind::Trigger);
    EXPECT_EQ(anim->rules[2].action, AnimatorRule::Action::PunchScale);
    EXPECT_EQ(anim->rules[2].value.xyz, glm::vec3(0.2f)) << "one number fills all three";
    auto* label = title->GetComponent<Text>();
    EXPECT_EQ(label->text, "Level 1");
    EXPECT_EQ(label->fontSize, 80);
    EXPECT_TRUE(label->bold);
    EXPECT_EQ(label->alignment, TextAnchor::UpperLeft);

    GameObject* next = &result->transform().Find("Next")->gameObject();
    EXPECT_EQ(next->GetComponent<RawImage>()->color, (Color{1, 1, 0, 1}));
    auto* button = next->GetComponent<Button>();
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(button->pressedTint, (Color{0.5f, 0.5f, 0.5f, 1}));
    // The scene loads the button as not interactable and its parent as inactive. Both are switched
    // on so that the click is made on a live button.
    button->interactable = true;
    result->SetActive(true);
    button->Click();
    EXPECT_EQ(anim->TriggerCount("Ball In"), 1) << "bound to Animator.SetTrigger";
    // This binding names no component, only the target and the method. The count is exactly 1
    // because the scene sets playOnAwake to false, so nothing played before.
    next->GetComponent<EventTrigger>()->Raise(EventTriggerType::PointerDown, {});
    EXPECT_EQ(confetti->playCount(), 1) << "bound to ParticleSystem.Play";
}

TEST_F(Register, ACopiedAnimatorsRulesTargetTheCopiedTree) {
    ASSERT_EQ(Load(R"(
        {"name": "Box", "components": [{"type": "Animator", "rules": [
            {"parameter": "Closed", "kind": "trigger", "action": "moveTo", "value": [0, 1, 0],
             "target": "./Lid"}]}],
         "children": [{"name": "Lid"}]})"),
              "");
    GameObject* box = engine.Find("Box");
    GameObject* copy = engine.Instantiate(*box);
    auto* anim = copy->GetComponent<Animator>();
    // Both trees have a Lid. A rule copied with its old pointer would still move the original's
    // Lid, so the target is compared with the child of the copy.
    EXPECT_EQ(anim->rules[0].target.get(), &copy->transform().Find("Lid")->gameObject());
}

TEST_F(Register, BadPresentationDataFailsTheLoadNamingFileAndField) {
    // The second colour component is a string, and the error has to point at it by index, as
    // color[1].
    Write("materials/Broken.json", R"({"color": [1, "red", 0]})");
    // A misspelled key is an error, not something skipped, so a typing slip cannot quietly leave a
    // field at its default.
    Write("materials/Odd.json", R"({"colour": [1, 0, 0]})");
    struct Case {
        const char* object;
        // Pieces that must all appear somewhere in the error; the wording around them is free to
        // change.
        std::vector<std::string> mentions;
    };
    // The cases go from materials to meshes to animator rules. An unknown mesh name must be
    // answered with the known ones, such as sphere, and a rule's value of two numbers is neither
    // the single number nor the three that are accepted.
    const Case cases[] = {
        {R"({"name": "A", "components": [{"type": "MeshRenderer", "sharedMaterial": "Broken"}]})",
         {"sharedMaterial", "materials/Broken.json", "color[1]"}},
        {R"({"name": "A", "components": [{"type": "MeshRenderer", "sharedMaterial": "Odd"}]})",
         {"materials/Odd.json", "'colour'", "unknown field"}},
        {R"({"name": "A", "components": [{"type": "MeshRenderer", "sharedMaterial": "Missing"}]})",
         {"materials/Missing.json", "no such file"}},
        {R"({"name": "A", "components": [{"type": "MeshFilter", "mesh": "teapot"}]})",
         {"mesh", "teapot", "sphere"}},
        {R"({"name": "A", "components": [{"type": "Animator", "rules": [
             {"parameter": "Win", "kind": "boolean"}]}]})",
         {"rules[0].kind", "boolean"}},
        {R"({"name": "A", "components": [{"type": "Animator", "rules": [
             {"parameter": "Win", "value": [1, 2]}]}]})",
         {"rules[0].value", "3 numbers"}},
    };
    for (const Case& c : cases) {
        // The cases share one engine and one scene.json, which each load overwrites.
        const std::string error = Load(c.object);
        for (const std::string& m : c.mentions)
            EXPECT_NE(error.find(m), std::string::npos) << "wants '" << m << "' in: " << error;
        // Checked after each case, so the first load to leave an object behind is the one
        // reported, along with its error.
        EXPECT_TRUE(engine.roots().empty()) << error;
    }
}

}  // namespace
}  // namespace dd
