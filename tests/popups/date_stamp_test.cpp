// The stored time-stamp form other tools read, and spans taken with the machine's zone rules.
#include "popups/date_stamp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {
using Clock = dd::wall_clock::Clock;

Clock::time_point Utc(int64_t unixSeconds) {
    return Clock::time_point(std::chrono::seconds(unixSeconds));
}

// Sets TZ for one test and puts the old one back.
struct ZoneScope {
    std::string old;
    bool had = false;
    explicit ZoneScope(const char* zone) {
        if (const char* z = std::getenv("TZ")) old = z, had = true;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope() {
        if (had)
            setenv("TZ", old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
};
}  // namespace

TEST(DateStamp, WritesTheLocalFormAndReadsItBackInAnyZone) {
    ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
    const Clock::time_point newYear2021 = Utc(1609459200);
    EXPECT_EQ(EncodeLocalDate(newYear2021), "-8585921476854775808");
    EXPECT_EQ(DecodeLocalDate("-8585921476854775808"), newYear2021);
    const Clock::time_point t = Utc(1798000000) + std::chrono::microseconds(123456);
    EXPECT_EQ(DecodeLocalDate(EncodeLocalDate(t)), t);
    EXPECT_EQ(EncodeLocalDate(t)[0], '-');
}

TEST(DateStamp, TextThatIsNotADecimal64BitNumberIsRefused) {
    for (const char* bad : {"", " -8585921476854775808", "-8585921476854775808 ", "+5", "12a",
                            "1.5", "-99999999999999999999", "--1", "0x10"})
        EXPECT_FALSE(DecodeLocalDate(bad).has_value()) << '"' << bad << '"';
}

TEST(DateStamp, ASpanCountsTheLocalClockAcrossASummerTimeChange) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "under Emscripten local time is the host's zone; TZ rules are not read";
#endif
    ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // 2021-03-28 00:00 UTC (01:00 local) to 02:00 UTC (04:00 local): two hours passed, the local
    // clock moved three.
    const TimeSpan span = LocalSpan(Utc(1616889600), Utc(1616896800));
    EXPECT_DOUBLE_EQ(span.TotalHours(), 3.0);
    EXPECT_DOUBLE_EQ(LocalSpan(Utc(1616896800), Utc(1616889600)).TotalHours(), -3.0);
    EXPECT_EQ(LocalSpan(Utc(0), Utc(90)).ticks, 900000000);
    EXPECT_DOUBLE_EQ(LocalSpan(Utc(0), Utc(90)).TotalMinutes(), 1.5);
}

// Instants a count of nanoseconds cannot hold are refused like text, whatever the marks say;
// those just inside are read.
TEST(DateStamp, InstantsOutsideTheNanosecondRangeAreRefused) {
    constexpr int64_t kEpoch = 621355968000000000LL;  // ticks from year 1 to 1970
    constexpr int64_t kYear = 315569520000000LL;      // ticks in an average Gregorian year
    auto local = [](int64_t ticks) {
        return std::to_string(int64_t(uint64_t(ticks) | 1ULL << 63));
    };
    auto utc = [](int64_t ticks) { return std::to_string(int64_t(uint64_t(ticks) | 1ULL << 62)); };
    struct Row {
        std::string text;
        bool read;
    };
    const Row rows[] = {
        {local(kEpoch + 290 * kYear), true},   // 2260
        {local(kEpoch + 293 * kYear), false},  // 2263
        {local(kEpoch - 290 * kYear), true},   // 1680
        {local(kEpoch - 293 * kYear), false},  // 1677
        {utc(kEpoch + 400 * kYear), false},
        {std::to_string(kEpoch - 1000 * kYear), false},  // a local clock reading of year 970
        {"-1", false},                                   // both marks and the largest count
        {"9223372036854775807", false},                  // in release this read as 1754
        {"0", false},                                    // year 1
        {"-9223372036854775808", false},                 // the local mark alone: year 1
    };
    for (const Row& r : rows) EXPECT_EQ(DecodeLocalDate(r.text).has_value(), r.read) << r.text;
}
