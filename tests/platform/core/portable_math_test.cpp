/*
 * Checks the portable trigonometry against three yardsticks: the long double C functions for
 * accuracy, a table of exact answers for special arguments, and the C names themselves, which must
 * agree to the bit. Nearly all arguments come from one deterministic generator, so each run sees
 * the same inputs. The digest test depends on this most: it folds every result into one number,
 * which makes the order and count of the draws part of the expected value.
 */
#include "platform/core/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace dd {
namespace {

// A fixed sweep of arguments, the same on every build.
struct Sweep {
    // Must not be zero: the shifts and xors below would then give zero forever.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    double Next(double lo, double hi) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // The top 53 bits, scaled by 2^-53, give a fraction from 0 up to but not including 1 with
        // no rounding. A shifted value of 2^52 gives 0.5, which for -20 to 20 is 0.
        return lo + (hi - lo) * double(state >> 11) * 0x1p-53;
    }
};

// Measures the error in steps between neighbouring doubles at the exact result. Just above 1 a
// step is 2^-52, so an error of 2^-51 counts as 2. The difference is taken in long double, so that
// where this type is wider, errors below one step still show.
double Ulps(double got, long double exact) {
    const double e = double(exact);
    const double ulp = std::nextafter(std::abs(e), INFINITY) - std::abs(e);
    return double(std::abs((long double)got - exact) / ulp);
}

TEST(PortableMath, StaysWithinAFewUnitsInTheLastPlace) {
    struct Case {
        const char* name;
        double lo, hi;
        double (*got)(double);
        long double (*exact)(long double);
    };
    const Case cases[] = {
        {"sin", -20, 20, portable::Sin, sinl},   {"sin far", -8e5, 8e5, portable::Sin, sinl},
        {"cos", -20, 20, portable::Cos, cosl},   {"cos far", -8e5, 8e5, portable::Cos, cosl},
        {"tan", -1.5, 1.5, portable::Tan, tanl}, {"atan", -400, 400, portable::Atan, atanl},
        {"asin", -1, 1, portable::Asin, asinl},  {"acos", -1, 1, portable::Acos, acosl},
    };
    for (const Case& c : cases) {
        // Each case starts the sweep afresh, so adding or reordering cases does not change the
        // arguments of the others.
        Sweep s;
        double worst = 0;
        for (int i = 0; i < 20000; ++i) {
            const double x = s.Next(c.lo, c.hi);
            worst = std::max(worst, Ulps(c.got(x), c.exact(x)));
        }
        EXPECT_LT(worst, 4.0) << c.name;
    }
    Sweep s;
    double worst = 0;
    for (int i = 0; i < 20000; ++i) {
        // Both signs of y and x occur, so all four quadrants are covered.
        const double y = s.Next(-5, 5), x = s.Next(-5, 5);
        worst = std::max(worst, Ulps(portable::Atan2(y, x), atan2l(y, x)));
    }
    EXPECT_LT(worst, 4.0) << "atan2";
}

TEST(PortableMath, SpecialArgumentsGiveTheCLibrarysAnswers) {
    const double inf = INFINITY, nan = NAN, pi = 3.14159265358979323846;
    struct Case {
        double got, want;
    };
    const Case cases[] = {
        {portable::Sin(0.0), 0.0},
        {portable::Sin(-0.0), -0.0},
        {portable::Cos(0.0), 1.0},
        {portable::Atan(-0.0), -0.0},
        {portable::Atan(inf), pi / 2},
        {portable::Atan(-inf), -pi / 2},
        {portable::Atan2(0.0, 1.0), 0.0},
        {portable::Atan2(-0.0, 1.0), -0.0},
        {portable::Atan2(0.0, -1.0), pi},
        {portable::Atan2(-0.0, -1.0), -pi},
        {portable::Atan2(0.0, -0.0), pi},
        {portable::Atan2(1.0, 0.0), pi / 2},
        {portable::Atan2(-1.0, 0.0), -pi / 2},
        {portable::Atan2(1.0, -inf), pi},
        {portable::Atan2(-1.0, inf), -0.0},
        {portable::Atan2(inf, inf), pi / 4},
        {portable::Atan2(-inf, -inf), -3 * pi / 4},
        {portable::Atan2(inf, 1.0), pi / 2},
        {portable::Atan2(1e300, 1e-300), pi / 2},
        {portable::Atan2(1e-300, -1e300), pi},
        {portable::Asin(1.0), pi / 2},
        {portable::Asin(-0.0), -0.0},
        {portable::Acos(1.0), 0.0},
        {portable::Acos(-1.0), pi},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
        // 0.0 and -0.0 compare equal, so the sign needs its own check to tell them apart.
        EXPECT_EQ(std::signbit(cases[i].got), std::signbit(cases[i].want)) << "case " << i;
    }
    for (double bad :
         {portable::Sin(inf), portable::Cos(-inf), portable::Tan(nan), portable::Atan(nan),
          portable::Atan2(nan, 1.0), portable::Asin(1.5), portable::Acos(-2.0)})
        EXPECT_TRUE(std::isnan(bad));
}

// The C library's names are the program's own, in float and double: what Box2D and glm call.
// And the bits are fixed: the node suite runs this too, so both builds compute these same bits.
TEST(PortableMath, TheCNamesAreOursAndGiveTheSameBitsOnEveryBuild) {
    Sweep s;
    uint64_t digest = 0xcbf29ce484222325ull;
    // Takes the eight bytes from the lowest up by shifting, not by reading memory, so the digest
    // does not depend on the machine's byte order. Each step multiplies what came before, so the
    // order of the values counts too.
    auto mix = [&](uint64_t bits) {
        for (int k = 0; k < 8; ++k) {
            digest ^= (bits >> (8 * k)) & 0xff;
            digest *= 0x100000001b3ull;
        }
    };
    int mismatches = 0;
    for (int i = 0; i < 20000; ++i) {
        // Volatile makes the calls below take their arguments at run time, so the compiler cannot
        // work out the results itself beforehand. The draws happen in the order declared, and
        // swapping two of them would change the digest.
        volatile float a = float(s.Next(-50, 50)), b = float(s.Next(-2, 2)),
                       c = float(s.Next(-2, 2)), u = float(s.Next(-1, 1));
        volatile double d = s.Next(-50, 50), e = s.Next(-2, 2);
        const float fs = std::sin(a), fc = std::cos(a), ft = std::atan2(b, c), fa = std::asin(u),
                    fo = std::acos(u), fn = std::tan(a);
        const double ds = std::sin(d), dc = std::cos(d), dt = std::atan2(e, d);
        // A float function must give the double result rounded once to float; the double ones must
        // match as they are.
        mismatches += fs != float(portable::Sin(a)) || fc != float(portable::Cos(a)) ||
                      ft != float(portable::Atan2(b, c)) || fa != float(portable::Asin(u)) ||
                      fo != float(portable::Acos(u)) || fn != float(portable::Tan(a)) ||
                      ds != portable::Sin(d) || dc != portable::Cos(d) ||
                      dt != portable::Atan2(e, d);
        for (float f : {fs, fc, ft, fa, fo, fn}) {
            uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            mix(bits);
        }
        for (double x : {ds, dc, dt}) {
            uint64_t bits;
            std::memcpy(&bits, &x, sizeof bits);
            mix(bits);
        }
    }
    EXPECT_EQ(mismatches, 0);
    // On failure the message shows the computed digest in hex.
    EXPECT_EQ(digest, 0xfab3343d23f60496ull) << std::hex << digest;
}

// The pair Box2D asks for on every rotation is the bits of the two functions asked apart, in
// every quadrant and for the arguments with no sine.
TEST(PortableMath, SinCosIsSinAndCosToTheBit) {
    Sweep s;
    // Compares bytes, so a zero of the wrong sign fails. Two NaNs pass whatever their bits, since
    // a value unequal to itself on both sides is accepted.
    auto same = [](double x) {
        double sine, cosine;
        portable::SinCos(x, sine, cosine);
        const double a = portable::Sin(x), b = portable::Cos(x);
        return (std::memcmp(&sine, &a, sizeof a) == 0 || (a != a && sine != sine)) &&
               (std::memcmp(&cosine, &b, sizeof b) == 0 || (b != b && cosine != cosine));
    };
    int mismatches = 0;
    // The wide range tests large arguments, the narrow one those within about one turn either way
    // of zero.
    for (int i = 0; i < 20000; ++i) mismatches += !same(s.Next(-1e6, 1e6)) + !same(s.Next(-7, 7));
    for (double x :
         {0.0, -0.0, 1e-300, 0x1p19 * 1.5707963267948966, 1e300,
          std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        mismatches += !same(x) + !same(-x);
    // The float pair, asked twice so the second answer is the kept one, and for colliding slots.
    for (int i = 0; i < 20000; ++i) {
        const float x = float(s.Next(-100, 100));
        for (int again = 0; again < 2; ++again) {
            float sine, cosine;
            ::sincosf(x, &sine, &cosine);
            mismatches += sine != float(portable::Sin(x)) || cosine != float(portable::Cos(x));
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace dd
