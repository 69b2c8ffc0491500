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
    ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // 2021-03-28 00:00 UTC (01:00 local) to 02:00 UTC (04:00 local): two hours passed, the local
    // clock moved three.
    const TimeSpan span = LocalSpan(Utc(1616889600), Utc(1616896800));
    EXPECT_DOUBLE_EQ(span.TotalHours(), 3.0);
    EXPECT_DOUBLE_EQ(LocalSpan(Utc(1616896800), Utc(1616889600)).TotalHours(), -3.0);
    EXPECT_EQ(LocalSpan(Utc(0), Utc(90)).ticks, 900000000);
    EXPECT_DOUBLE_EQ(LocalSpan(Utc(0), Utc(90)).TotalMinutes(), 1.5);
}
