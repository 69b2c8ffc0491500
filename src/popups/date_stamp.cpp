#include "popups/date_stamp.h"

#include <charconv>
#include <cstdint>
#include <ctime>

namespace {

using Clock = dd::wall_clock::Clock;

// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
constexpr uint64_t kLocalMark = 1ULL << 63;
constexpr uint64_t kUtcMark = 1ULL << 62;
constexpr uint64_t kTicksMask = kUtcMark - 1;
// The instants a count of nanoseconds since 1970 can hold (about 1677-09-22 to 2262-04-11), a day
// inside each end so that a zone's offset and a span stay in range too. Stamps beyond are refused.
constexpr int64_t kDayTicks = 864000000000LL;
constexpr int64_t kMinTicks = kUnixEpochTicks + INT64_MIN / 100 + kDayTicks;
constexpr int64_t kMaxTicks = kUnixEpochTicks + INT64_MAX / 100 - kDayTicks;

int64_t UtcTicks(Clock::time_point t) {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    return std::chrono::duration_cast<Ticks>(t.time_since_epoch()).count() + kUnixEpochTicks;
}

Clock::time_point FromUtcTicks(int64_t ticks) {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    return Clock::time_point(
        std::chrono::duration_cast<Clock::duration>(Ticks(ticks - kUnixEpochTicks)));
}

// The local zone's offset from UTC at `t`, in seconds (summer time included).
int64_t LocalOffsetSeconds(Clock::time_point t) {
    const std::time_t seconds = Clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local.tm_gmtoff;
}

}  // namespace

std::string EncodeLocalDate(Clock::time_point moment) {
    // With bit 63 set, the cast to signed yields a negative number, hence the leading minus in the
    // text.
    const uint64_t value = (uint64_t(UtcTicks(moment)) & kTicksMask) | kLocalMark;
    return std::to_string(int64_t(value));
}

std::optional<Clock::time_point> DecodeLocalDate(std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    const uint64_t bits = uint64_t(value);
    const int64_t ticks = int64_t(bits & kTicksMask);
    if (ticks < kMinTicks || ticks > kMaxTicks) return std::nullopt;
    if (bits & (kLocalMark | kUtcMark)) return FromUtcTicks(ticks);
    // A local clock reading: take the zone's offset at about that time away.
    const Clock::time_point guess = FromUtcTicks(ticks);
    return guess - std::chrono::seconds(LocalOffsetSeconds(guess));
}

TimeSpan LocalSpan(Clock::time_point from, Clock::time_point to) {
    const int64_t utc = UtcTicks(to) - UtcTicks(from);
    // Adds the change in zone offset between the two ends: 24 real hours across a one-hour spring
    // change count as 25.
    const int64_t zone = (LocalOffsetSeconds(to) - LocalOffsetSeconds(from)) * 10000000LL;
    return {utc + zone};
}

std::string LocalDateText(Clock::time_point moment) {
    const std::time_t seconds = Clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}
