#pragma once
// The stored form of a moment: the decimal text of a signed 64-bit date value, as other tools may
// read it. The game writes local times only:
//   bits 0 to 61  the instant in UTC, in 100-nanosecond ticks since 0001-01-01 00:00:00
//                 (proleptic Gregorian)
//   bit 62        clear
//   bit 63        set (a local time), so every stored value is negative
// 2021-01-01 00:00:00 UTC is "-8585921476854775808". Reading gives the UTC instant back; spans are
// taken between local times with the machine's zone rules (so a span over a clock change counts
// the local clock's hour too).
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/wall_clock.h"

// A signed span of 100-nanosecond ticks.
struct TimeSpan {
    int64_t ticks = 0;

    double TotalSeconds() const { return double(ticks) / 1e7; }
    double TotalMinutes() const { return TotalSeconds() / 60.0; }
    double TotalHours() const { return TotalSeconds() / 3600.0; }
};

// The stored text of `moment` (a local time).
std::string EncodeLocalDate(dd::wall_clock::Clock::time_point moment);
// The instant of a stored text; none when it is not a decimal signed 64-bit integer (no spaces,
// an optional leading minus) or its instant lies outside about 1677 to 2262 (what a count of
// nanoseconds holds). Values without the local mark are read as the other two forms of the
// same value: bit 62 set, a UTC time; neither bit, a local clock reading.
std::optional<dd::wall_clock::Clock::time_point> DecodeLocalDate(std::string_view text);
// Local time of `to` minus local time of `from`.
TimeSpan LocalSpan(dd::wall_clock::Clock::time_point from, dd::wall_clock::Clock::time_point to);
// "2026-12-23 22:07:27" in local time, for log lines.
std::string LocalDateText(dd::wall_clock::Clock::time_point moment);
