/*
 * Provides test components that cover the field kinds of scene files, and a fixture that gives
 * each test its own engine and a temporary content folder. A test writes JSON with Write, loads it
 * with Load, then reaches the created objects by path through Object and ProbeOf. Component and
 * field names in the JSON resolve through what RegisterTestTypes registered. Probe appends to the
 * shared g_events when it wakes, so a test can check both the order and the values visible at that
 * moment. The content root, the assets and the sprite loader outlive a single test, so SetUp
 * installs them and TearDown undoes that.
 */
#pragma once
// Test-only component types (in the global namespace, like the game's), their registration, and a
// fixture with its own content folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/registry.h"
#include "platform/scene_io/scene_file.h"

using namespace dd;

// Being inline, this is one vector for all source files that include the header; SetUp empties it
// so that events of an earlier test don't show up in the next.
inline std::vector<std::string> g_events;  // "<object>.Awake ..." in the order they happened

// The gap between 0 and 3 keeps a value apart from its position in the list: a scene file that
// says 3 means Rectangle, although it is the second entry.
enum class Shape { Circle = 0, Rectangle = 3 };

struct Sprite {
    std::string name;
};

// The colours have non-zero defaults, so a test can tell a field the file left out from one that
// was reset.
struct Palette {
    Color active = Color::White();
    Color inactive{0.5f, 0.5f, 0.5f, 1};
    std::vector<ObjectRef> marks;
};

// Holds one field of every kind and records, on Awake, what it saw.
struct Probe : Component {
    int count = 0;
    float speed = 1;
    double weight = 0;
    bool on = false;
    std::string label;
    Shape shape = Shape::Circle;
    Color tint;
    glm::vec3 offset{0};
    std::vector<int> numbers;
    std::array<float, 2> pair{0, 0};
    Palette palette;
    std::vector<Palette> palettes;
    ObjectRef buddy;
    Ref<Probe> peer;
    std::shared_ptr<Sprite> sprite;
    CallList onFire;

    // These three are not registered as fields, so they hold only what the bound methods and Awake
    // put there.
    int hits = 0;
    std::string lastWord;
    glm::vec3 awakePosition{0};

    void Awake() override {
        // Taken in world space at the moment of waking, which shows whether the object was placed
        // before Awake or after it.
        awakePosition = transform().position();
        g_events.push_back(gameObject().name() + ".Awake count=" + std::to_string(count) +
                           " peer=" + (peer ? peer->gameObject().name() : "none"));
    }
    void Hit() { ++hits; }
    void Add(int n) { hits += n; }
    void Say(const std::string& word) { lastWord = word; }
};

// Base is never registered itself. It exists so that Holder's reference to a Base has to accept
// the derived Mover.
struct Base : Component {};
struct Mover : Base {
    float speed = 0;
};
struct Holder : Component {
    Ref<Base> base;
};

// Runs before every test, so the same types are registered again and again within one process. A
// new Probe field has to be added here too before scene files can set it.
inline void RegisterTestTypes() {
    auto& reg = ComponentRegistry::Get();
    reg.Enum<Shape>({{"Circle", Shape::Circle}, {"Rectangle", Shape::Rectangle}});
    reg.Record<Palette>("Palette")
        .Field("active", &Palette::active)
        .Field("inactive", &Palette::inactive)
        .Field("marks", &Palette::marks);
    reg.Type<Probe>("Probe")
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("weight", &Probe::weight)
        .Field("on", &Probe::on)
        .Field("label", &Probe::label)
        .Field("shape", &Probe::shape)
        .Field("tint", &Probe::tint)
        .Field("offset", &Probe::offset)
        .Field("numbers", &Probe::numbers)
        .Field("pair", &Probe::pair)
        .Field("palette", &Probe::palette)
        .Field("palettes", &Probe::palettes)
        .Field("buddy", &Probe::buddy)
        .Field("peer", &Probe::peer)
        .Field("sprite", &Probe::sprite)
        .Field("onFire", &Probe::onFire)
        .Method("Hit", &Probe::Hit)
        .Method("Add", &Probe::Add)
        .Method("Say", &Probe::Say);
    reg.Type<Mover>("Mover").Field("speed", &Mover::speed);
    reg.Type<Holder>("Holder").Field("base", &Holder::base);
}

class SceneIoTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        // The counter lives as long as the process and, joined with the process id, gives each
        // test its own folder: process 4242 gets sceneio-4242-1, then sceneio-4242-2.
        static int run = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("sceneio-" + std::to_string(::getpid()) + "-" + std::to_string(++run));
        std::filesystem::create_directories(dir_ / "content" / "scenes");
        std::filesystem::create_directories(dir_ / "content" / "prefabs");
        // Must be read before SetContentRoot replaces it, since TearDown puts this value back.
        savedRoot_ = Assets::ContentRoot();
        Assets::SetContentRoot(dir_ / "content");
        // Assets are kept by name, so a "Ball" left from another test could otherwise be served in
        // place of this test's file.
        Assets::Clear();
        // Only "Moon" can be loaded. Any other sprite name fails with a reason, unless the test
        // registered that sprite beforehand.
        Assets::SetLoader<Sprite>(
            [](const std::string& name, std::string& why) -> std::shared_ptr<Sprite> {
                if (name == "Moon") return std::make_shared<Sprite>(Sprite{"Moon"});
                why = "no sprite file";
                return nullptr;
            });
        g_events.clear();
        engine.scenes().SetSource(&source);
    }
    void TearDown() override {
        Assets::Clear();
        Assets::RemoveLoader<Sprite>();
        Assets::SetContentRoot(savedRoot_);
        std::filesystem::remove_all(dir_);
    }

    // Writes a file under the test's content folder ("scenes/a.json").
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::path file = dir_ / "content" / path;
        // Lets a test name a deeper path such as "prefabs/Prebuilds/Set 1.json" without creating
        // the folder first.
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before a load reads it.
        std::ofstream(file) << text;
    }
    // Loads content/scenes/<name>.json as the active scene; the error when it fails.
    std::string Load(const std::string& name) {
        std::string error;
        if (!engine.scenes().LoadSceneNow(name, error)) return error;
        return "";
    }
    // The part before the first slash picks a root and the rest goes to Find: "Level/Camera/Lens"
    // takes the root Level, then looks up "Camera/Lens" below it. The first root with a matching
    // name decides, even when the child is missing below it; the result is then null.
    GameObject* Object(const std::string& path) {
        size_t slash = path.find('/');
        for (GameObject* r : engine.roots())
            if (r->name() == path.substr(0, slash)) {
                if (slash == std::string::npos) return r;
                Transform* t = r->transform().Find(path.substr(slash + 1));
                return t ? &t->gameObject() : nullptr;
            }
        return nullptr;
    }
    // Null when the path leads nowhere, so a test that dereferences the result relies on the
    // object being there.
    Probe* ProbeOf(const std::string& path) {
        GameObject* o = Object(path);
        return o ? o->GetComponent<Probe>() : nullptr;
    }

    Engine engine;
    SceneFileSource source;

private:
    std::filesystem::path dir_;
    std::filesystem::path savedRoot_;
};
