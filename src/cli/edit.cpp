/*
 * Runs the level editor, either step by step from a script without a window or as frames in a
 * window, and proves levels by letting the autoplay bot play them in an engine of their own. A
 * scene travels as JSON text: PrepareText turns it into a loadable scene, and EditorSource hands
 * that to the engine as the view or as the level being played. Where processes can be forked,
 * proof runs come back from child processes as text over pipes, which the editor collects by
 * polling. RunEditor registers the components before it opens a document; ProveScene does not
 * register them itself.
 */
#include "cli/edit.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#endif

#include "bot/autoplay.h"
#include "cli/game_setup.h"
#include "cli/report.h"
#include "cli/run.h"
#include "cli/script.h"
#include "cli/window_input.h"
#include "cli/wiring.h"
#include "flow/game_manager.h"
#include "platform/app/main_loop.h"
#include "platform/app/screenshot.h"
#include "platform/app/sdl_window.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/prefs/player_prefs.h"
#include "platform/present/scene_renderer.h"
#include "platform/render/gl_renderer.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/build_list.h"
#include "platform/scene_io/scene_file.h"
#include "platform/services/app.h"
#include "platform/ui/ui_events.h"

namespace dd::cli {
namespace fs = std::filesystem;
using editor::Editor;
using editor::LevelDoc;

namespace {
const char* kViewName = "Level Editor";

// The process id is part of the name because several proof processes can write their scene at the
// same time; without it their "editor-prove" files would overwrite each other.
fs::path TempScene(const std::string& what) {
    return fs::temp_directory_path() /
           ("digdrop-" + what + "-" + std::to_string(::getpid()) + ".json");
}

// The loader takes a file, so the text goes through a temporary one. The result is null when that
// file cannot be written or the scene cannot be prepared.
std::unique_ptr<PreparedScene> PrepareText(const std::string& text, const std::string& what,
                                           std::string& error) {
    fs::path file = TempScene(what);
    {
        // The block around the stream matters: leaving it closes the file, and so flushes it,
        // before PrepareSceneFile reads it back.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            error = file.string() + ": cannot write it";
            return nullptr;
        }
    }
    auto prepared = PrepareSceneFile(file, error);
    // A temporary file that cannot be removed is no reason to refuse the scene; the overload
    // without an error code would throw.
    std::error_code ignored;
    fs::remove(file, ignored);
    return prepared;
}

// "level 12 won collected=8 goal=6 t=14.20" or "level 12 failed lost=3 goal=6 t=9.10".
void ReadOutcome(const std::string& line, editor::ProofRun& run) {
    // Finds the key with a space before it and "=" after it, then takes the text up to the next
    // space. The leading space keeps "t" from matching the end of "lost=3". For "goal" the start
    // moves on by 4 + 2 characters, to the "6" of " goal=6". The last field has no space after it;
    // npos minus the start is still more than what is left, so substr stops at the line's end.
    auto field = [&](const char* key) -> std::string {
        size_t at = line.find(std::string(" ") + key + "=");
        if (at == std::string::npos) return "";
        at += std::char_traits<char>::length(key) + 2;
        return line.substr(at, line.find(' ', at) - at);
    };
    run.won = line.find(" won ") != std::string::npos;
    if (auto c = field("collected"); !c.empty()) run.collected = std::atoi(c.c_str());
    if (auto g = field("goal"); !g.empty()) run.goal = std::atoi(g.c_str());
    if (auto t = field("t"); !t.empty()) run.seconds = std::atof(t.c_str());
    if (auto l = field("lost"); !l.empty()) run.note = "lost=" + l;
}

// A proof's run as text, from the process that played it to the editor's.
std::string Serialize(const editor::ProofRun& run) {
    std::ostringstream out;
    // Nine significant digits bring a float back to exactly the same value when it is read.
    out.precision(9);
    out << run.seed << ' ' << run.won << ' ' << run.seconds << ' ' << run.collected << ' '
        << run.goal << ' ' << run.route.size() << '\n';
    for (glm::vec2 p : run.route) out << p.x << ' ' << p.y << '\n';
    // The note comes last because Deserialize takes it as the rest of the line; a newline inside
    // it would cut it short there.
    out << run.note;
    return out.str();
}

// Reads what Serialize wrote and returns false when the text ends before the last route point, as
// it can when a proof's process dies. run may be partly filled by then, so the caller has to reset
// it.
bool Deserialize(const std::string& text, editor::ProofRun& run) {
    std::istringstream in(text);
    size_t points = 0;
    // The count sizes the route before its points are read, so a damaged one above a million is
    // refused instead of being allocated.
    if (!(in >> run.seed >> run.won >> run.seconds >> run.collected >> run.goal >> points) ||
        points > 1000000)
        return false;
    run.route.resize(points);
    for (glm::vec2& p : run.route)
        if (!(in >> p.x >> p.y)) return false;
    // The last number leaves its newline unread; without this step getline would stop at it and
    // the note would come back empty.
    in.get();
    std::getline(in, run.note);
    return true;
}

#ifndef __EMSCRIPTEN__
// Each seed in a process of its own, a copy of this one: the editor's frames never wait for the
// bot, and the proof shares nothing with the window's engine (the game's statics, the player's
// preferences). A few at a time.
class ForkedProof : public editor::ProofJob {
public:
    ForkedProof(std::string text, int level, std::vector<int> seeds)
        : text_(std::move(text)), level_(level), seeds_(std::move(seeds)) {}
    // A proof dropped midway must not leave bots running: each child is killed, then waited for so
    // that no zombie process remains.
    ~ForkedProof() override {
        for (Child& c : running_) {
            ::kill(c.pid, SIGKILL);
            ::waitpid(c.pid, nullptr, 0);
            ::close(c.fd);
        }
    }
    // Fills the free places with new seeds, then takes what the children have written without
    // waiting for more. With five seeds, three start on the first poll and the fourth on the poll
    // after one has finished. Runs are added as children finish, so their order can differ from
    // that of the seeds. True means there is more to come.
    bool Poll(std::vector<editor::ProofRun>& finished) override {
        while (running_.size() < kAtOnce && next_ < seeds_.size()) Start(seeds_[next_++], finished);
        for (size_t i = 0; i < running_.size();) {
            Child& c = running_[i];
            char buffer[4096];
            ssize_t n;
            while ((n = ::read(c.fd, buffer, sizeof buffer)) > 0) c.out.append(buffer, size_t(n));
            // Nothing to read yet means the child is still playing, so it keeps its place until
            // the next poll. A read of 0 is the end of the pipe: the child has closed its end by
            // exiting, and waitpid can collect it.
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                ++i;
                continue;
            }
            ::close(c.fd);
            int status = 0;
            ::waitpid(c.pid, &status, 0);
            editor::ProofRun run;
            // A child that died early leaves short text. The half-read values are cleared and the
            // seed is put back, so the editor still gets a run for it.
            if (!Deserialize(c.out, run)) {
                run = {};
                run.seed = c.seed;
                run.note = "the proof ended without a result";
            }
            finished.push_back(std::move(run));
            // The next child moves into this place, so i stays where it is.
            running_.erase(running_.begin() + long(i));
        }
        return !running_.empty() || next_ < seeds_.size();
    }

private:
    static constexpr size_t kAtOnce = 3;
    // A proof in progress: fd is the reading end of its pipe, and out collects its text across
    // polls, since one read can bring only part of it.
    struct Child {
        pid_t pid;
        int fd;
        int seed;
        std::string out;
    };
    // Forks a child that plays the seed and writes the result into the pipe. If no pipe or no
    // process can be had, the seed is played right here, and the call lasts until that is over.
    void Start(int seed, std::vector<editor::ProofRun>& finished) {
        int fds[2];
        if (::pipe(fds) != 0) {
            finished.push_back(ProveScene(text_, level_, seed));  // here, then
            return;
        }
        std::fflush(stdout);  // nothing buffered is written twice
        std::fflush(stderr);
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            std::string out = Serialize(ProveScene(text_, level_, seed));
            // A pipe holds only so much: write can take part of a long route, or block until Poll
            // reads, so the loop sends the rest.
            for (size_t done = 0; done < out.size();) {
                ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
                if (n <= 0) break;
                done += size_t(n);
            }
            // _exit skips the destructors and exit handlers of the copied editor, but it also
            // skips flushing, so that is done by hand.
            std::fflush(stdout);
            std::fflush(stderr);
            ::_exit(0);
        }
        ::close(fds[1]);
        // The parent has closed its writing end by now. While it held one, read would never report
        // the end of the pipe and the child would never count as finished.
        if (pid < 0) {
            ::close(fds[0]);
            finished.push_back(ProveScene(text_, level_, seed));
            return;
        }
        ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
        running_.push_back({pid, fds[0], seed, {}});
    }
    std::string text_;
    int level_;
    std::vector<int> seeds_;
    size_t next_ = 0;
    std::vector<Child> running_;
};
#endif

#ifdef __EMSCRIPTEN__
// A page's files are the page's own: the level goes to the player as a download instead.
bool Download(const std::string& text, const std::string& fileName, std::string&) {
    EM_ASM(
        {
            if (typeof document == 'undefined') return;
            const link = document.createElement('a');
            link.href = URL.createObjectURL(new Blob([UTF8ToString($0)], {
                type:
                    'application/json'
            }));
            link.download = UTF8ToString($1);
            document.body.appendChild(link);
            link.click();
            link.remove();
        },
        text.c_str(), fileName.c_str());
    return true;
}
#endif

// Without fork, the seeds are played in this process through a lambda that keeps its own copy of
// the text, because the job can call it after this function has returned.
std::unique_ptr<editor::ProofJob> StartProof(const std::string& text, int level,
                                             const std::vector<int>& seeds) {
#ifndef __EMSCRIPTEN__
    return std::make_unique<ForkedProof>(text, level, seeds);
#else
    return editor::ProveSeedAtATime(
        [text, level](int seed) { return ProveScene(text, level, seed); }, seeds);
#endif
}

// Where `edit` reads and writes, and what it starts from.
struct Target {
    std::string name;    // the scene's name ("lvl 12")
    fs::path file;       // the scene file
    fs::path buildList;  // empty: a file outside the content folder joins no build list
};

Target ResolveTarget(const Options& o) {
    Target t;
    fs::path scenes = Assets::ContentRoot() / "scenes";
    std::string given = o.editTarget.value_or("");
    if (given.empty()) {
        // The next level after the build list's last.
        int highest = 0;
        // The number comes from the file names in the scenes folder: with "lvl 1", "lvl 2" and
        // "lvl 12" there, the new level is "lvl 13" and the gap stays. Without a matching name it
        // is "lvl 1".
        for (auto& entry : fs::directory_iterator(scenes)) {
            int n = 0;
            if (std::sscanf(entry.path().stem().string().c_str(), "lvl %d", &n) == 1)
                highest = std::max(highest, n);
        }
        given = "lvl " + std::to_string(highest + 1);
    }
    if (given.ends_with(".json")) {
        t.file = given;
        t.name = t.file.stem().string();
        // absolute gives a bare name such as "x.json" a parent folder to compare. With the error
        // code, a folder that does not exist counts as a different one instead of throwing.
        std::error_code ec;
        if (fs::equivalent(fs::absolute(t.file).parent_path(), scenes, ec))
            t.buildList = BuildListFile();
    } else {
        t.name = given;
        t.file = scenes / (given + ".json");
        t.buildList = BuildListFile();
    }
    return t;
}

// An existing file opens even if the first level cannot be read; it then gets no templates. A new
// level cannot be made without that frame, so the result is empty.
std::optional<LevelDoc> OpenOrStart(const Target& t, std::string& error) {
    // New levels take their frame (camera, panels, theme) from the first level.
    auto frame = LevelDoc::Open(Assets::ContentRoot() / "scenes" / "lvl 1.json", error);
    std::optional<LevelDoc> doc;
    std::error_code ec;
    if (fs::exists(t.file, ec)) {
        doc = LevelDoc::Open(t.file, error);
        if (doc && frame) doc->TakeTemplatesFrom(*frame);
    } else if (frame) {
        // A name that is not "lvl N" leaves the number at 0.
        int number = 0;
        std::sscanf(t.name.c_str(), "lvl %d", &number);
        log::Info("EDITOR: ", t.file.string(), " does not exist yet: a new level");
        doc = LevelDoc::Empty(*frame, number);
    }
    // The obstacle sets to place, and the pieces of single obstacles.
    std::string why;
    if (doc && !doc->TakeObstacleSets(Assets::ContentRoot() / "prefabs" / "Prebuilds", why))
        log::Warn("EDITOR: no obstacle sets to place: ", why);
    return doc;
}

// Scenes for the editor's engine: its view, the level being played (afresh on every restart),
// and the content's own files for the rest.
class EditorSource : public SceneSource {
public:
    // The played level comes before the files, so "lvl 12" loads the text from the editor even
    // when a saved file has the same name. The view is moved out and serves one load, so Refresh
    // fills it anew each time; playText stays and can be prepared again for a restart.
    std::unique_ptr<PreparedScene> Prepare(const std::string& name, std::string& error) override {
        if (name == kViewName) return std::move(view);
        if (name == playName) return PrepareText(playText, "editor-play", error);
        return files.Prepare(name, error);
    }
    std::unique_ptr<PreparedScene> view;
    std::string playName, playText;
    SceneFileSource files;
};

// The editor on screen: its view scene in an engine, rebuilt whenever the editor changes, and
// PLAY in the same engine and window.
class EditorScreen {
public:
    explicit EditorScreen(Editor& e) : editor_(e) {
        engine_.Service<UiEvents>();
        engine_.scenes().SetSource(&source_);
    }
    ~EditorScreen() {
        if (report_) report_->onLine = nullptr;
        if (hooked_) RemoveRoomHooks();
    }
    // shown_ takes the revision before the load, so a view that fails is reported once and tried
    // again after the next change, not on every frame. While a level plays nothing is loaded, as
    // that would replace it.
    void Refresh() {
        if (playing_ || shown_ == editor_.revision()) return;
        shown_ = editor_.revision();
        std::string error;
        source_.view = PrepareText(editor_.ViewScene().dump(), "editor-view", error);
        if (!source_.view || !engine_.scenes().LoadSceneNow(kViewName, error))
            log::Error("EDITOR: the view does not load: ", error);
    }
    // Plays the level from the state on screen with `input`; Back, the level's home button or
    // the end of the level returns to the editor.
    void Play(const std::string& text, int number, InputSource* input) {
        if (!hooked_) {
            InstallRoomHooks();
            hooked_ = true;
        }
        // Only while playing: a proof's levels report too, and must not end the play.
        report_ = std::make_unique<Report>(engine_, false);
        report_->onLine = [this](const std::string& line) {
            if (line.rfind("level ", 0) == 0 && (line.find(" won ") != std::string::npos ||
                                                 line.find(" failed ") != std::string::npos)) {
                std::printf("editor: played: %s\n", line.c_str());
                std::fflush(stdout);
                // Leaves the outcome on screen for 2.5 seconds: one reported at 40.0 ends the play
                // at 42.5. Stopping right here would destroy the Report whose callback is still
                // running, so Tick does it later.
                endAt_ = engine_.time().unscaledTime + 2.5;
            }
        };
        // Name and text have to be in place before the load, because Prepare answers from them.
        source_.playName = "lvl " + std::to_string(number);
        source_.playText = text;
        GameManager::Currentlevel = number;
        std::string error;
        if (!engine_.scenes().LoadSceneNow(source_.playName, error)) {
            log::Error("EDITOR: the level does not load: ", error);
            return;
        }
        playing_ = true;
        endAt_ = -1;
        engine_.SetInputSource(input);
        std::printf("editor: playing %s (Back returns to the editor)\n", source_.playName.c_str());
        std::fflush(stdout);
    }
    // Does nothing when no level is playing, so a script's Back can come at any time. Resetting
    // shown_ makes the next Refresh reload the view although the editor's revision has not
    // changed.
    void StopPlaying() {
        if (!playing_) return;
        playing_ = false;
        if (report_) report_->onLine = nullptr;
        report_.reset();
        engine_.SetInputSource(nullptr);
        shown_ = -1;  // the view again, as it was
        std::printf("editor: back in the editor\n");
        std::fflush(stdout);
    }
    bool playing() const { return playing_; }
    // A frame: the level plays, or the view stands still (objects start, nothing moves).
    void Tick(float dt) {
        if (!playing_) {
            engine_.Tick(0);
            return;
        }
        engine_.Tick(dt);
        // A restart loads the same name and so goes on playing; another active scene, as after the
        // home button, ends the play. endAt_ below zero means that no outcome has been reported
        // yet.
        const std::string& active = engine_.scenes().GetActiveScene().name;
        if (engine_.input().backPressedThisFrame || active != source_.playName ||
            (endAt_ >= 0 && engine_.time().unscaledTime >= endAt_))
            StopPlaying();
    }
    Engine& engine() { return engine_; }

private:
    Editor& editor_;
    Engine engine_;
    EditorSource source_;
    std::unique_ptr<Report> report_;
    bool hooked_ = false, playing_ = false;
    double endAt_ = -1;
    int shown_ = -1;
};

// Scales each axis by itself: x = 400 on a screen 800 wide gives half of kCanvasW. Neither side of
// size may be zero.
glm::vec2 ToCanvas(glm::vec2 screen, glm::ivec2 size) {
    return {screen.x * Editor::kCanvasW / float(size.x),
            screen.y * Editor::kCanvasH / float(size.y)};
}

bool RunStep(Editor& e, const ScriptStep& step, std::string& error) {
    switch (step.kind) {
        case ScriptStep::Kind::Press:
            if (!e.Press(step.name)) {
                error = "line " + std::to_string(step.line) + ": the editor has no button '" +
                        step.name + "'";
                return false;
            }
            return true;
        case ScriptStep::Kind::Drag:
            e.PointerDown(step.from);
            e.PointerMove(step.to);
            e.PointerUp(step.to);
            return true;
        // Nothing to do here: the window handles waits before it calls this, and without a window
        // RunEditor lets the proof finish after each step. Back is handled by the window too, so
        // in a script without one it ends in the error below.
        case ScriptStep::Kind::Wait:
            return true;
        default:
            error = "line " + std::to_string(step.line) + ": '" + step.text +
                    "' is not a step of the editor (press, drag, wait)";
            return false;
    }
}

bool Screenshot(const Options& o, bool withWindow, SdlWindow* window, GlRenderer* renderer,
                EditorScreen& screen) {
    // Drawing needs a GL context, so without a window an offscreen one is made. The renderer is
    // declared after it and is therefore destroyed first, while the context still exists.
    std::unique_ptr<SdlWindow> own;
    std::unique_ptr<GlRenderer> ownRenderer;
    if (!withWindow) {
        WindowDef def;
        def.size = {o.width, o.height};
        def.offscreen = true;
        own = SdlWindow::Create(def);
        if (!own) return false;
        ownRenderer = GlRenderer::Create(SdlWindow::GlLoader());
        if (!ownRenderer) return false;
        window = own.get();
        renderer = ownRenderer.get();
    }
    screen.engine().input().screenSize = {o.width, o.height};
    screen.Refresh();
    screen.Tick(0);
    glm::ivec2 size = window->DrawableSize();
    renderer->Draw(BuildRenderFrame(screen.engine(), {o.width, o.height}), size);
    return SaveScreenshot(*renderer, size, *o.screenshot);
}
}  // namespace

// Plays the text to its first outcome. A level that does not load or runs out of time comes back
// as a run with a note. The preference store, the app service and the room hooks are swapped for
// the whole process, so two proofs must not overlap in one.
editor::ProofRun ProveScene(const std::string& sceneText, int levelNumber, int seed) {
    editor::ProofRun run;
    run.seed = seed;
    std::string error;
    auto prepared = PrepareText(sceneText, "editor-prove", error);
    if (!prepared) {
        run.note = "load: " + error;
        return run;
    }
    PrefStore* prefs = PlayerPrefs::GetStore();
    PlayerPrefs::SetStore(nullptr);  // the proof leaves the player's progress alone
    {
        // The block destroys the engine before the player's store comes back, so nothing saved
        // during teardown can reach the player's preferences.
        Engine engine;
        engine.Service<UiEvents>();
        services::InstallApp(services::MakeRecordingApp([&engine] { engine.RequestQuit(); }));
        Report report(engine, false);
        bool done = false;
        report.onLine = [&](const std::string& line) {
            if (done || line.rfind("level ", 0) != 0) return;
            if (line.find(" won ") == std::string::npos &&
                line.find(" failed ") == std::string::npos)
                return;
            done = true;
            ReadOutcome(line, run);
        };
        SceneFileSource source;
        engine.scenes().SetSource(&source);
        std::string name = "lvl " + std::to_string(levelNumber);
        std::string listError;
        // An error in the build list does not stop a proof. The level is appended if it is not
        // listed, since a new one can be proved before it is saved.
        LoadBuildList(BuildListFile(), engine.scenes(), listError);
        auto list = engine.scenes().buildList();
        if (engine.scenes().BuildIndexOf(name) < 0) list.push_back(name);
        engine.scenes().SetBuildList(list);
        bot::AutoplayBot bot(engine);
        bot.pressOn = false;
        engine.SetInputSource(&bot);
        InstallRoomHooks();
        // Level number and random state are set before the load, as GameSession::StartLevel does,
        // so a proof starts from the same seed as validation.
        GameManager::Currentlevel = levelNumber;
        Random::InitState(LevelSeed(seed, levelNumber));
        source.Keep(name, std::move(prepared));
        if (!engine.scenes().LoadSceneNow(name, error)) {
            run.note = "load: " + error;
            // Also keeps a failed load from being noted as a timeout below.
            done = true;
        }
        // The route: every stroke the bot begins, in order.
        std::vector<glm::vec3> stroke;
        while (!done && engine.time().time < kLevelTimeout) {
            engine.Tick(kHeadlessStep);
            // path() holds the bot's present plan, so a new stroke shows as a path that differs
            // from the last copy; without the comparison the same points would be added on each
            // tick. The route keeps x and y only.
            if (!bot.path().empty() && bot.path() != stroke) {
                stroke = bot.path();
                for (const glm::vec3& p : stroke) run.route.push_back(glm::vec2(p));
            }
        }
        if (!done) {
            run.seconds = kLevelTimeout;
            run.note = "timeout";
        }
        engine.BroadcastApplicationQuit();
        RemoveRoomHooks();
        // The app's quit action refers to the engine, so it has to go before the engine does.
        services::InstallApp(nullptr);
    }
    PlayerPrefs::SetStore(prefs);
    return run;
}

int RunEditor(const Options& o) {
    if (!UseContentOption(o)) return 2;
    RegisterAllComponents();
    Random::InitState(o.seed);
    std::optional<Script> script;
    std::string error;
    if (o.script) {
        // The script is read before the document is opened, so one that cannot be loaded ends the
        // run with no step carried out.
        script = LoadScript(*o.script, error);
        if (!script) {
            std::fprintf(stderr, "digdrop: %s\n", error.c_str());
            return 1;
        }
    }
    Target target = ResolveTarget(o);
    auto doc = OpenOrStart(target, error);
    if (!doc) {
        std::fprintf(stderr, "digdrop: edit: %s\n", error.c_str());
        return 1;
    }
    editor::EditorHooks hooks;
    hooks.prove = StartProof;
#ifdef __EMSCRIPTEN__
    if (!o.headless) hooks.deliver = Download;
#endif
    hooks.say = [](const std::string& line) {
        std::printf("editor: %s\n", line.c_str());
        std::fflush(stdout);
    };
    Editor editor(std::move(*doc), target.file, target.buildList, target.name, hooks);

    // A screenshot never opens the visible window, even without the headless option; script steps
    // run first, so the picture shows their result.
    bool windowed = !o.headless && !o.screenshot;
    if (!windowed) {
        if (script)
            for (const ScriptStep& step : script->steps) {
                if (!RunStep(editor, step, error)) {
                    std::fprintf(stderr, "digdrop: %s: %s\n", script->file.c_str(), error.c_str());
                    return 1;
                }
                // Without a window a script's next step waits for the proof.
                while (editor.Poll()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        if (o.screenshot) {
            EditorScreen screen(editor);
            if (!Screenshot(o, false, nullptr, nullptr, screen)) {
                std::fprintf(stderr, "digdrop: cannot write the screenshot %s\n",
                             o.screenshot->c_str());
                return 1;
            }
        }
        return 0;
    }

    // The window: everything its frames use lives in one place that outlasts this call (a page
    // runs the frames after it returns).
    struct Session {
        // Members are built in the order they are declared: screen refers to editor, and input is
        // made from the window, so both have to stay below them.
        Session(Editor e, std::unique_ptr<SdlWindow> w, std::unique_ptr<GlRenderer> r,
                std::optional<Script> s)
            : editor(std::move(e)),
              window(std::move(w)),
              renderer(std::move(r)),
              script(std::move(s)),
              screen(editor),
              input(*window) {}
        Editor editor;
        std::unique_ptr<SdlWindow> window;
        std::unique_ptr<GlRenderer> renderer;
        std::optional<Script> script;
        EditorScreen screen;
        WindowInput input;
        size_t nextStep = 0;
        std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
        double clock = 0, waitUntil = 0;
        int code = 0;

        bool Frame() {
            if (input.quit) return false;
            auto now = std::chrono::steady_clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            clock += dt;
            InputState& state = screen.engine().input();
            // While a level plays, the engine takes its input from the source that Play set.
            // Otherwise the events are read here and go to the editor.
            if (!screen.playing()) {
                state.BeginFrame();
                input.Poll(state);
                for (const PointerEvent& p : state.events) {
                    glm::vec2 c = ToCanvas(p.position, state.screenSize);
                    if (p.kind == PointerEvent::Kind::Down) editor.PointerDown(c);
                    if (p.kind == PointerEvent::Kind::Move) editor.PointerMove(c);
                    if (p.kind == PointerEvent::Kind::Up) editor.PointerUp(c);
                }
                state.events.clear();
            }
            // A script in the window: one step a frame, waits in real time; Back leaves a level
            // being played; the window closes after the last step.
            if (script && clock >= waitUntil) {
                // Checked on the frame after the last step, so that step is still drawn; a wait at
                // the end keeps the window open for its length.
                if (nextStep >= script->steps.size()) return false;
                const ScriptStep& step = script->steps[nextStep++];
                std::string error;
                if (step.kind == ScriptStep::Kind::Wait) {
                    // A wait of 1.5 read at clock 4.0 lets the next step run on the first frame at
                    // 5.5 or later.
                    waitUntil = clock + step.seconds;
                } else if (step.kind == ScriptStep::Kind::Back) {
                    screen.StopPlaying();
                } else if (!RunStep(editor, step, error)) {
                    std::fprintf(stderr, "digdrop: %s: %s\n", script->file.c_str(), error.c_str());
                    code = 1;
                    return false;
                }
            }
            editor.Poll();
            // Comes after the pointer, the script and the poll, which can change the editor, so
            // the frame drawn below shows their result.
            screen.Refresh();
            screen.Tick(dt);
            glm::ivec2 size = window->DrawableSize();
            renderer->Draw(BuildRenderFrame(screen.engine(), state.screenSize), size);
            window->SwapBuffers();
            return true;
        }
    };

    WindowDef def;
    def.size = {o.width, o.height};
    auto window = SdlWindow::Create(def);
    if (!window) {
        std::fprintf(stderr, "digdrop: cannot open the editor's window\n");
        return 1;
    }
    auto renderer = GlRenderer::Create(SdlWindow::GlLoader());
    if (!renderer) {
        std::fprintf(stderr, "digdrop: cannot start OpenGL rendering\n");
        return 1;
    }
    auto session = std::make_shared<Session>(std::move(editor), std::move(window),
                                             std::move(renderer), std::move(script));
    // The hook needs the session's address, so it is set after the editor has moved in. It holds a
    // plain pointer: the editor lives inside the session, and a shared one would keep the session
    // alive for good.
    Session* s = session.get();
    s->editor.SetPlayHook(
        [s](const std::string& text, int number) { s->screen.Play(text, number, &s->input); });
    // The exit code has a shared place of its own, because the end callback gives up the session
    // and, on a page, can run after this function has returned.
    auto code = std::make_shared<int>(0);
    RunFrames([session] { return session->Frame(); },
              [session, code]() mutable {
                  *code = session->code;
                  session.reset();
              });
    return FramesOutliveCaller() ? 0 : *code;
}

}  // namespace dd::cli
