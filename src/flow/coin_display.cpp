#include "flow/coin_display.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flow/game_manager.h"
#include "flow/wallet.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/time.h"
#include "platform/render/canvas_fit.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace {
constexpr float kCoinFlight = 0.55f;   // seconds a coin takes to reach the display
constexpr float kCoinStagger = 0.07f;  // seconds between two coins setting off
constexpr float kCoinTapMemory = 1;    // seconds a tap counts as where the coins came from

void CoinDisc(dd::GameObject& o, float size, dd::Color colour) {
    auto* image = o.AddComponent<dd::UIImage>();
    image->color = colour;
    image->cornerRadius = int(size / 2);
    image->raycastTarget = false;
}

float CoinEase(float t) {
    return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
}

}  // namespace

void CoinDisplay::Awake() {
    if (!moneyText) moneyText = GetComponent<dd::Text>();
    Show(CoinBalance());
}

void CoinDisplay::OnEnable() {
    GameManager::OnMoneyChange.Add(this, &CoinDisplay::UpdateMoney);
}

void CoinDisplay::OnDisable() {
    GameManager::OnMoneyChange.Remove(this, &CoinDisplay::UpdateMoney);
    // Hidden mid-count: no coin stays hanging in the air, and the number is the balance.
    ClearCoins();
    if (countAt_ >= 0) Show(target_);
    countAt_ = -1;
}

void CoinDisplay::OnDestroy() {
    ClearCoins();
}

void CoinDisplay::ClearCoins() {
    for (dd::ObjectRef& c : coins_)
        if (dd::GameObject* o = c.get()) gameObject().engine().Destroy(o);
    coins_.clear();
    flights_.clear();
}

void CoinDisplay::Show(int value) {
    shown_ = target_ = value;
    if (moneyText) moneyText->text = std::to_string(value) + "$";
}

void CoinDisplay::UpdateMoney(int money) {
    if (countTime <= 0 || !gameObject().activeInHierarchy()) {
        countAt_ = -1;
        Show(money);
        return;
    }
    if (money == target_) return;
    const bool gain = money > target_;
    const int delta = std::abs(money - target_);
    from_ = shown_;
    target_ = money;
    countAt_ = 0;
    countWait_ = 0;
    if (gain && flyCoins > 0) {
        Launch(std::clamp(1 + delta / 100, 1, flyCoins));
        countWait_ = kCoinFlight;
    }
}

void CoinDisplay::Launch(int count) {
    // The coins are the canvas's own last elements, so they fly over its pages and pop-ups.
    auto* here = GetComponent<dd::RectTransform>();
    auto* canvas = gameObject().GetComponentInParent<dd::Canvas>();
    if (!here || !canvas) return;
    dd::Transform* root = &canvas->transform();
    const glm::vec2 screen{float(dd::Screen::width()), float(dd::Screen::height())};
    auto* canvasRect = canvas->GetComponent<dd::RectTransform>();
    const dd::Rect area = canvasRect ? canvasRect->CanvasRect() : dd::RootRect(screen);
    const glm::vec2 corner{area.x, area.y};
    // From the tap that brought the coins (a claim button), else from the middle of the screen.
    glm::vec2 start{area.x + area.width / 2, area.y + area.height / 2};
    if (dd::Time::unscaledTime() - lastTap_ <= kCoinTapMemory) {
        const dd::CanvasFit fit = dd::FitCanvas(screen);
        const glm::vec2 topDown = fit.ToCanvas(dd::Input::pointerPosition());
        start = {topDown.x, dd::kCanvasHeight - topDown.y};
    }
    const dd::Rect target = here->CanvasRect();
    from2d_ = start - corner;
    // The number's right half, where the digits are.
    to2d_ = glm::vec2(target.x + target.width * 0.75f, target.y + target.height / 2) - corner;

    dd::Engine& engine = gameObject().engine();
    flightTime_ = 0;
    for (int i = int(coins_.size()); i < count; ++i) {
        dd::GameObject* coin = engine.CreateObject("Flying Coin", root);
        auto* rt = coin->AddComponent<dd::RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->sizeDelta = glm::vec2(coinSize);
        // A rim a shade darker round a face of the coins' colour.
        const dd::Color rim{coinColor.r * 0.75f, coinColor.g * 0.62f, coinColor.b * 0.35f, 1};
        CoinDisc(*coin, coinSize, rim);
        dd::GameObject* face = engine.CreateObject("Face", &coin->transform());
        auto* faceRt = face->AddComponent<dd::RectTransform>();
        faceRt->sizeDelta = glm::vec2(coinSize * 0.72f);
        CoinDisc(*face, coinSize * 0.72f, coinColor);
        coin->transform().SetLocalPosition({from2d_, 0});
        coins_.emplace_back(coin);
        flights_.push_back({kCoinStagger * float(i)});
    }
}

void CoinDisplay::Update() {
    if (dd::Input::GetPointerUp()) lastTap_ = dd::Time::unscaledTime();
    const float dt = dd::Time::unscaledDeltaTime();

    if (!coins_.empty()) {
        flightTime_ += dt;
        dd::Engine& engine = gameObject().engine();
        for (size_t i = 0; i < coins_.size();) {
            dd::GameObject* coin = coins_[i].get();
            const float t = std::clamp((flightTime_ - flights_[i].delay) / kCoinFlight, 0.0f, 1.0f);
            if (!coin || t >= 1) {
                if (coin) engine.Destroy(coin);
                coins_.erase(coins_.begin() + long(i));
                flights_.erase(flights_.begin() + long(i));
                continue;
            }
            // A short arc: out to the side, then in to the number.
            const float e = CoinEase(t);
            glm::vec2 p = from2d_ + (to2d_ - from2d_) * e;
            p.x += std::sin(t * 3.14159f) * 120 * (i % 2 == 0 ? 1.0f : -1.0f);
            coin->transform().SetLocalPosition({p, 0});
            // It shrinks into the number rather than sitting on its digits.
            coin->transform().SetLocalScale(glm::vec3(1.0f - 0.6f * e * e));
            ++i;
        }
    }

    if (countAt_ < 0) return;
    if (countWait_ > 0) {
        countWait_ -= dt;
        return;
    }
    countAt_ += dt;
    const float f = std::min(1.0f, countAt_ / countTime);
    const int value = from_ + int(std::lround(double(target_ - from_) * f));
    shown_ = value;
    if (moneyText) moneyText->text = std::to_string(value) + "$";
    if (f >= 1) countAt_ = -1;
}
