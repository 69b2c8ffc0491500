#include "bot/autoplay.h"

#include <algorithm>
#include <cmath>

#include "ads/ad_creative_screen.h"
#include "bot/dig_route.h"
#include "gameplay/ball.h"
#include "gameplay/finish.h"
#include "platform/core/log.h"
#include "platform/physics/components2d.h"
#include "platform/render/canvas_fit.h"
#include "platform/render/scene_camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/widgets.h"
#include "terrain/digging.h"
#include "terrain/region_generator.h"

namespace dd::bot {
namespace {
constexpr float kDigSpeed = 9.0f;        // world units per second along a stroke
constexpr float kStrokeStep = 0.15f;     // stroke points this far apart: a frame's move
constexpr float kVisibleTop = 0.12f;     // the finger stays below the top bar...
constexpr float kVisibleBottom = 0.88f;  // ...and above the bottom edge of the screen
constexpr float kVisibleSide = 0.03f;
constexpr double kStartDelay = 1.0;     // lets the pre-active balls wake their neighbours
constexpr double kStallTimeout = 3.0;   // a stroke that cannot go on for this long is dropped
constexpr double kSettleMin = 0.5;      // seconds after a stroke before the balls count as settled
constexpr double kSettleQuiet = 0.4;    // ...every active ball slow for this long
constexpr double kSettleMax = 6.0;      // ...or this long at most (a spinner keeps some moving)
constexpr float kQuietSpeed = 0.35f;    // units per second
constexpr double kOutcomeTimeout = 10;  // seconds after the release before a rescue round
constexpr int kMaxRetries = 3;          // rescue strokes after the release, per level
constexpr int kMaxRescues = 6;          // rescue strokes for balls left behind, per level
constexpr float kPileLink = 0.8f;       // active balls closer than this lie in one heap
constexpr float kPocketLink = 0.6f;     // sleeping balls closer than this share a pocket
constexpr float kBasinHeight = 1.2f;    // the basin above the goal, over the bottom of the sand
constexpr float kRescueDepth = 0.35f;   // a rescue stroke runs this much below the old floor

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

struct Group {
    std::vector<int> members;
    glm::vec2 centre{0};
    glm::vec2 lowest{0, 1e9f};
};

// Single-linkage groups of points closer than `link`.
std::vector<Group> GroupPoints(const std::vector<glm::vec2>& pts, float link) {
    std::vector<int> group(pts.size(), -1);
    std::vector<Group> out;
    for (size_t s = 0; s < pts.size(); ++s) {
        if (group[s] >= 0) continue;
        Group g;
        std::vector<size_t> stack{s};
        group[s] = int(out.size());
        while (!stack.empty()) {
            size_t k = stack.back();
            stack.pop_back();
            g.members.push_back(int(k));
            for (size_t m = 0; m < pts.size(); ++m)
                if (group[m] < 0 && glm::distance(pts[k], pts[m]) < link) {
                    group[m] = int(out.size());
                    stack.push_back(m);
                }
        }
        for (int m : g.members) {
            g.centre += pts[size_t(m)];
            if (pts[size_t(m)].y < g.lowest.y) g.lowest = pts[size_t(m)];
        }
        g.centre /= float(g.members.size());
        out.push_back(g);
    }
    return out;
}

float SandBottom(const std::vector<RegionGenerator*>& regions) {
    float bottom = 1e9f;
    for (RegionGenerator* r : regions)
        bottom = std::min(bottom, r->transform().position().y - r->offset.y + r->scale);
    return bottom;
}

bool IsSelfOrChild(GameObject& o, GameObject& root) {
    for (Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

// A ball still in play above the goal container.
bool InPlay(Ball& b, float sandBottom) {
    return b.gameObject().CompareTag("Ball") && b.transform().position().y > sandBottom - 0.5f;
}

float Speed(Ball& b) {
    Rigidbody2D* rb = b.myRB.get();
    return rb ? glm::length(rb->velocity()) : 0.0f;
}
}  // namespace

struct AutoplayBot::Look {
    bool valid = false;
    float sandBottom = 0;
    glm::vec2 goal{0};
    std::vector<glm::vec2> active;
    std::vector<float> speed;  // of each active ball
    std::vector<glm::vec2> asleep;
    SandGrid sand;
    std::vector<Disc> obstacles;
    float toolHole = 0.7f;    // radius of the hole the tool leaves in fresh sand
    std::vector<Band> seams;  // heights every stroke crosses straight down
};

AutoplayBot::AutoplayBot(Engine& engine) : engine_(engine) {
    engine.scenes().sceneLoaded.Add([this](Scene s) { OnSceneLoaded(s); });
}

void AutoplayBot::OnSceneLoaded(const Scene& scene) {
    phaseStart_ = engine_.time().time;
    held_ = false;
    path_.clear();
    next_ = 0;
    released_ = false;
    rescues_ = 0;
    cutLength_ = 0;
    retries_ = 0;
    pressStage_ = 0;
    if (scene.name == "Loader")
        phase_ = Phase::Menu;
    else if (StartsWith(scene.name, "lvl "))
        phase_ = Phase::Start;
    else
        phase_ = Phase::WaitScene;
}

void AutoplayBot::OnOutcome(bool won) {
    // A finger still down is lifted by the next poll.
    phase_ = pressOn ? Phase::Press : Phase::Idle;
    phaseStart_ = engine_.time().time;
    pressStage_ = 0;
    pressMethod_ = won ? "Next" : "Reload";
}

std::optional<glm::vec2> AutoplayBot::ToScreen(glm::vec3 world) const {
    SceneCamera* cam = SceneCamera::main();
    if (!cam) return std::nullopt;
    glm::vec3 s = cam->WorldToScreenPoint(world);
    if (s.z <= 0) return std::nullopt;
    return glm::vec2(s);
}

bool AutoplayBot::Reachable(glm::vec2 world) const {
    auto s = ToScreen(glm::vec3(world, 0));
    if (!s) return false;
    glm::vec2 size(engine_.input().screenSize);
    return s->y >= kVisibleTop * size.y && s->y <= kVisibleBottom * size.y &&
           s->x >= kVisibleSide * size.x && s->x <= (1 - kVisibleSide) * size.x;
}

void AutoplayBot::PointerTo(InputState& state, PointerEvent::Kind kind, glm::vec2 screen) {
    state.Apply(PointerEvent{kind, screen});
}

namespace {

bool BoundTo(const Button& b, std::string_view method) {
    return std::any_of(b.onClick.calls.begin(), b.onClick.calls.end(),
                       [&](const BoundCall& c) { return c.method == method; });
}

glm::vec2 ScreenCentre(const RectTransform& rt, const InputState& state) {
    glm::vec2 canvas = CanvasToTopDown(rt.CanvasRect().center());
    return FitCanvas(glm::vec2(state.screenSize)).ToScreen(canvas);
}

}  // namespace

// A button under a panel (the top bar's restart under the failed page, a reward pop-up under
// the rate pop-up) is out of the finger's reach.
bool AutoplayBot::OnTop(Button& b, glm::vec2 at, const InputState& state) const {
    RectTransform* hit = engine_.Service<UiEvents>().HitTest(at, glm::vec2(state.screenSize));
    return hit && IsSelfOrChild(hit->gameObject(), b.gameObject());
}

bool AutoplayBot::PressButtonBoundTo(InputState& state, const std::string& method) {
    if (pressStage_ == 1) {  // finger is down on the button: lift it
        PointerTo(state, PointerEvent::Kind::Up, pressAt_);
        pressStage_ = 2;
        return true;
    }
    for (Button* b : engine_.FindObjectsOfType<Button>()) {
        auto* rt = b->gameObject().GetComponent<RectTransform>();
        if (!b->interactable || !rt || !BoundTo(*b, method)) continue;
        const glm::vec2 at = ScreenCentre(*rt, state);
        if (!OnTop(*b, at, state)) continue;
        pressAt_ = at;
        PointerTo(state, PointerEvent::Kind::Down, pressAt_);
        pressStage_ = 1;
        return true;
    }
    return false;
}

bool AutoplayBot::HandleAdCard(InputState& state) {
    AdCreativeScreen* screen = AdCreativeScreen::Instance.get();
    if (!screen || !screen->IsUp()) {
        if (adDown_) PointerTo(state, PointerEvent::Kind::Up, adAt_);
        adDown_ = false;
        return false;
    }
    if (held_) {  // a stroke under the card is given up
        PointerTo(state, PointerEvent::Kind::Up, state.pointer);
        held_ = false;
        return true;
    }
    if (adDown_) {
        PointerTo(state, PointerEvent::Kind::Up, adAt_);
        adDown_ = false;
        return true;
    }
    GameObject* close = screen->AdClose.get();
    if (!close || !close->activeInHierarchy()) return true;
    if (screen->IsRewardVideo() && !screen->RewardReached()) return true;
    auto* rt = close->GetComponent<RectTransform>();
    if (!rt) return true;
    adAt_ = ScreenCentre(*rt, state);
    PointerTo(state, PointerEvent::Kind::Down, adAt_);
    adDown_ = true;
    return true;
}

bool AutoplayBot::AnswerPopUps(InputState& state) {
    if (popUpDown_) {
        PointerTo(state, PointerEvent::Kind::Up, popUpAt_);
        popUpDown_ = false;
        return true;
    }
    // In this order: a plain claim, a decline, the continue of a finished offer, a plain close.
    static constexpr const char* kAnswers[] = {"claimBtnClick", "ClaimBtnClick", "NoThanksBtnClick",
                                               "ContinueBtnClick", "Close"};
    for (const char* method : kAnswers) {
        for (Button* b : engine_.FindObjectsOfType<Button>()) {
            auto* rt = b->gameObject().GetComponent<RectTransform>();
            if (!b->interactable || !rt || !BoundTo(*b, method)) continue;
            if (!OnTop(*b, ScreenCentre(*rt, state), state)) continue;
            // Wait until the pop-up has slid in and the button has grown to its size.
            const double now = engine_.time().time;
            if (popUpButton_.get() != b) {
                popUpButton_ = b;
                popUpSeen_ = now;
            }
            if (now - popUpSeen_ < 1.0 || b->transform().localScale().x < 0.99f) return true;
            popUpAt_ = ScreenCentre(*rt, state);
            PointerTo(state, PointerEvent::Kind::Down, popUpAt_);
            popUpDown_ = true;
            popUpSeen_ = now;  // a page that stays up after the press waits again
            return true;
        }
    }
    popUpButton_ = {};
    return false;
}

AutoplayBot::Look AutoplayBot::Observe() const {
    Look look;
    Finish* finish = engine_.FindObjectOfType<Finish>();
    std::vector<RegionGenerator*> regions = engine_.FindObjectsOfType<RegionGenerator>();
    if (!finish || regions.empty()) return look;
    look.valid = true;
    look.sandBottom = SandBottom(regions);
    look.goal = glm::vec2(finish->transform().position());

    std::vector<RegionView> views;
    for (RegionGenerator* r : regions)
        views.push_back({glm::vec2(r->transform().position()), r->offset, r->scale, &r->map});
    look.sand = SampleSand(views);
    if (Cutter* tool = engine_.FindObjectOfType<Cutter>()) look.toolHole = 0.7f * tool->radius;
    LevelManager* levels = LevelManager::Instance();
    float reach = levels ? levels->detectionRadius : 3.0f;
    look.seams = SeamBands(views, reach, look.toolHole);

    for (Ball* b : engine_.FindObjectsOfType<Ball>()) {
        if (!InPlay(*b, look.sandBottom)) continue;
        glm::vec2 p(b->transform().position());
        if (b->IsActive()) {
            look.active.push_back(p);
            look.speed.push_back(Speed(*b));
        } else {
            look.asleep.push_back(p);
        }
    }
    // Pegs and spinners in the sand: a spinner counts with the circle it sweeps. The level's side
    // walls stand beside the sand, not in it.
    float sandLeft = 1e9f, sandRight = -1e9f;
    for (RegionGenerator* r : regions) {
        sandLeft = std::min(sandLeft, r->transform().position().x - r->offset.x);
        sandRight = std::max(sandRight, r->transform().position().x + r->offset.x);
    }
    for (Collider2D* c : engine_.FindObjectsOfType<Collider2D>()) {
        if (c->isTrigger || dynamic_cast<PolygonCollider2D*>(c)) continue;
        if (c->gameObject().GetComponent<Ball>()) continue;
        glm::vec3 s = glm::abs(c->transform().lossyScale());
        glm::vec2 p(c->transform().position());
        if (p.y < look.sandBottom - 0.3f) continue;  // the goal container
        if (p.x < sandLeft || p.x > sandRight) continue;
        float r = 0;
        if (auto* circle = dynamic_cast<CircleCollider2D*>(c))
            r = circle->radius * std::max(s.x, s.y);
        else if (auto* box = dynamic_cast<BoxCollider2D*>(c))
            r = 0.5f * glm::length(box->size * glm::vec2(s));
        if (r > 0) look.obstacles.push_back({p, r});
    }
    return look;
}

void AutoplayBot::BeginStroke(const std::vector<glm::vec2>& stroke,
                              const std::vector<Band>& seams) {
    std::vector<glm::vec2> corners = StraightAtBands(stroke, seams);
    path_.clear();
    next_ = 0;
    if (corners.empty()) return;
    path_.push_back(glm::vec3(corners.front(), 0));
    for (size_t i = 1; i < corners.size(); ++i) {
        glm::vec3 a(corners[i - 1], 0), b(corners[i], 0);
        // Bounded, so that no far-off or broken point makes a huge or undefined count.
        const double length = std::ceil(glm::distance(a, b) / kStrokeStep);
        const int steps = !(length >= 1) ? 1 : length > 1e5 ? 100000 : int(length);
        for (int s = 1; s <= steps; ++s) path_.push_back(a + (b - a) * (float(s) / float(steps)));
    }
    phase_ = Phase::Dig;
    lastProgress_ = engine_.time().time;
}

void AutoplayBot::PlanNextStroke() {
    phase_ = Phase::AwaitOutcome;  // unless a stroke begins below
    digEnd_ = engine_.time().time;
    Look look = Observe();
    if (!look.valid || look.active.empty()) return;

    auto route = [&](glm::vec2 from, glm::vec2 to) {
        RouteRequest q;
        q.from = from;
        q.to = to;
        q.obstacles = look.obstacles;
        q.toolHole = look.toolHole;
        q.vertical = look.seams;
        std::vector<glm::vec2> r = PlanRoute(look.sand, q);
        if (!r.empty()) return r;
        log::Debug("BOT: no way round from (", from.x, ", ", from.y, ") to (", to.x, ", ", to.y,
                   "): digging straight");
        return std::vector<glm::vec2>{from, to};
    };
    auto dig = [&](const char* what, const std::vector<glm::vec2>& stroke) {
        log::Debug("BOT: ", what, " (", stroke.back().x, ", ", stroke.back().y, "), ",
                   look.active.size(), " active, ", look.asleep.size(), " asleep");
        BeginStroke(stroke, look.seams);
    };
    size_t lowestIndex = size_t(std::min_element(look.active.begin(), look.active.end(),
                                                 [](auto& a, auto& b) { return a.y < b.y; }) -
                                look.active.begin());
    glm::vec2 lowest = look.active[lowestIndex];
    glm::vec2 exit(look.goal.x, look.sandBottom - 1.0f);

    if (released_) {
        // Balls still resting in the sand after the release: dig one a way out.
        if (retries_ >= kMaxRetries) return;
        for (size_t k = 0; k < look.active.size(); ++k) {
            glm::vec2 p = look.active[k];
            if (p.y < look.sandBottom + 0.2f || look.speed[k] > kQuietSpeed || !Reachable(p))
                continue;
            ++retries_;
            dig("rescue to the goal", route(p - glm::vec2(0, kRescueDepth), exit));
            return;
        }
        return;
    }

    // Active balls left behind, resting above the heap: dig them a way down to it, a little
    // below the old floor so that whatever held them goes.
    if (rescues_ < kMaxRescues) {
        for (const Group& h : GroupPoints(look.active, kPileLink)) {
            bool isHeap =
                std::find(h.members.begin(), h.members.end(), int(lowestIndex)) != h.members.end();
            if (isHeap || h.lowest.y < lowest.y + 0.3f || !Reachable(h.lowest)) continue;
            bool resting = std::all_of(h.members.begin(), h.members.end(),
                                       [&](int m) { return look.speed[size_t(m)] < kQuietSpeed; });
            if (!resting) continue;
            std::vector<glm::vec2> r = route(h.lowest, lowest);
            for (size_t k = 0; k + 1 < r.size(); ++k) r[k].y -= kRescueDepth;
            ++rescues_;
            dig("rescue to the heap", r);
            return;
        }
    }

    // The next pocket down: the highest one below the heap.
    std::vector<Group> pockets = GroupPoints(look.asleep, kPocketLink);
    const Group* pocket = nullptr;
    for (const Group& p : pockets)
        if (p.lowest.y < lowest.y - 0.6f && (!pocket || p.centre.y > pocket->centre.y)) pocket = &p;
    if (pocket) {
        dig("to the pocket", route(lowest, {pocket->centre.x, pocket->lowest.y}));
        return;
    }

    // No pocket left: gather in the basin above the goal, then open it.
    glm::vec2 basin(look.goal.x, look.sandBottom + kBasinHeight);
    bool inBasin = std::abs(lowest.x - basin.x) < 0.8f && lowest.y < basin.y + 0.8f;
    if (!inBasin && lowest.y > basin.y + 0.3f) {
        dig("to the basin", route(lowest, basin));
        return;
    }
    released_ = true;
    dig("open the basin",
        {lowest, {look.goal.x, std::min(lowest.y, look.sandBottom + 0.3f)}, exit});
}

void AutoplayBot::Dig(InputState& state) {
    double now = engine_.time().time;
    auto endStroke = [&] {
        if (held_) {
            if (auto s = ToScreen(tool_)) PointerTo(state, PointerEvent::Kind::Up, *s);
            held_ = false;
        }
        phase_ = Phase::Settle;
        digEnd_ = now;
        quietSince_ = -1;
    };
    if (path_.empty()) {
        endStroke();
        return;
    }
    if (now - lastProgress_ > kStallTimeout) {  // the camera never came: give the stroke up
        endStroke();
        return;
    }
    if (!held_) {
        tool_ = path_[next_];
        if (!Reachable(glm::vec2(tool_))) return;
        auto s = ToScreen(tool_);
        PointerTo(state, PointerEvent::Kind::Down, *s);
        held_ = true;
        lastProgress_ = now;
        return;
    }
    float budget = kDigSpeed * std::max(engine_.time().deltaTime, 1.0f / 60.0f);
    while (budget > 0 && next_ < path_.size()) {
        if (!Reachable(glm::vec2(path_[next_]))) break;  // wait for the camera to follow
        lastProgress_ = now;
        float d = glm::distance(tool_, path_[next_]);
        if (d <= budget) {
            tool_ = path_[next_++];
            budget -= d;
            cutLength_ += d;
        } else {
            tool_ += (path_[next_] - tool_) * (budget / d);
            cutLength_ += budget;
            budget = 0;
        }
    }
    if (auto s = ToScreen(tool_)) PointerTo(state, PointerEvent::Kind::Move, *s);
    if (next_ >= path_.size()) endStroke();
}

void AutoplayBot::Settle() {
    double now = engine_.time().time;
    if (now - digEnd_ < kSettleMin) return;
    std::vector<RegionGenerator*> regions = engine_.FindObjectsOfType<RegionGenerator>();
    float bottom = SandBottom(regions);
    float fastest = 0;
    for (Ball* b : engine_.FindObjectsOfType<Ball>())
        if (b->IsActive() && InPlay(*b, bottom)) fastest = std::max(fastest, Speed(*b));
    if (fastest >= kQuietSpeed) {
        quietSince_ = -1;
    } else if (quietSince_ < 0) {
        quietSince_ = now;
    }
    bool quiet = quietSince_ >= 0 && now - quietSince_ >= kSettleQuiet;
    if (quiet || now - digEnd_ > kSettleMax) PlanNextStroke();
}

void AutoplayBot::Poll(InputState& state) {
    if (HandleAdCard(state)) return;
    double now = engine_.time().time;
    if (phase_ != Phase::Dig && AnswerPopUps(state)) return;
    switch (phase_) {
        case Phase::WaitScene:
        case Phase::Idle:
            if (held_) {
                PointerTo(state, PointerEvent::Kind::Up, state.pointer);
                held_ = false;
            }
            break;
        case Phase::Menu:
            if (now - phaseStart_ > 1.0 && pressStage_ < 2)
                PressButtonBoundTo(state, "StartBtnClick");
            break;
        case Phase::Start:
            if (now - phaseStart_ > kStartDelay) PlanNextStroke();
            break;
        case Phase::Dig:
            Dig(state);
            break;
        case Phase::Settle:
            Settle();
            break;
        case Phase::AwaitOutcome:
            // Something is stuck after the release: dig again from where the balls are now.
            if (released_ && now - digEnd_ > kOutcomeTimeout) PlanNextStroke();
            break;
        case Phase::Press:
            if (held_) {
                PointerTo(state, PointerEvent::Kind::Up, state.pointer);
                held_ = false;
                break;
            }
            if (now - phaseStart_ > 2.5 && pressStage_ < 2) PressButtonBoundTo(state, pressMethod_);
            break;
    }
}

}  // namespace dd::bot
