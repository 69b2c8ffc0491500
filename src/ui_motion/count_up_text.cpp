/*
 * Splits the text at its first run of digits, then rewrites it each frame with a rising number
 * between the two halves. Update compares the text with written_ to tell its own output from new
 * text, so every write made here has to be recorded in written_ as well.
 */
#include "ui_motion/count_up_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/widgets.h"

void CountUpText::Capture(const std::string& text) {
    const auto first = std::find_if(text.begin(), text.end(),
                                    [](unsigned char c) { return std::isdigit(c) != 0; });
    counting_ = first != text.end();
    if (!counting_) return;
    const auto last =
        std::find_if(first, text.end(), [](unsigned char c) { return std::isdigit(c) == 0; });
    prefix_.assign(text.begin(), first);
    suffix_.assign(last, text.end());
    const std::string digits(first, last);
    // Ten or more digits become 999999999, which fits even a 32-bit long and keeps std::stol from
    // throwing.
    target_ = digits.size() > 9 ? 999999999L : std::stol(digits);
    elapsed_ = 0;
}

void CountUpText::OnEnable() {
    auto* text = GetComponent<dd::Text>();
    if (!text) return;
    Capture(text->text);
    if (!counting_) return;
    written_ = prefix_ + "0" + suffix_;
    text->text = written_;
}

void CountUpText::Update() {
    auto* text = GetComponent<dd::Text>();
    if (!text) return;
    if (text->text != written_) {  // new text from elsewhere: count to its number instead
        Capture(text->text);
        written_ = text->text;
    }
    if (!counting_) return;
    elapsed_ += dd::Time::unscaledDeltaTime();
    const float t = time > 0 ? std::clamp((elapsed_ - delay) / time, 0.0f, 1.0f) : 1.0f;
    // Halfway, t = 0.5 gives 0.75, so a target of 9 shows lround(6.75) = 7.
    const float eased = 1 - (1 - t) * (1 - t);
    const long shown = t >= 1 ? target_ : std::lround(double(target_) * eased);
    written_ = prefix_ + std::to_string(shown) + suffix_;
    text->text = written_;
    if (t >= 1) counting_ = false;
}
