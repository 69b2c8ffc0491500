// The portable trigonometry (portable_math.h) and the C library names it stands in for.
//
// No C library header may be included here: they declare the names this file defines. The
// kernels are the classic ones of Sun's fdlibm (argument reduction by pi/2 in three parts, odd and
// even polynomials on [-pi/4, pi/4], atan by four breakpoints), in double throughout.
#include "platform/core/portable_math.h"

namespace dd::portable {
namespace {
constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kPiLo = 0x1.1a62633145c07p-53;  // pi - kPi
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 in three parts of 33 bits: n * part is exact for |n| < 2^20.
constexpr double kHalfPi1 = 0x1.921fb544p+0;
constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
constexpr double kHalfPi3 = 0x1.3198a2ep-69;
constexpr double kHalfPi3Tail = 0x1.b839a252049c1p-104;
constexpr double kTwoPi = 0x1.921fb54442d18p+2;
constexpr double kDirectReduction = 0x1p19 * kHalfPi;

bool IsNan(double x) {
    return x != x;
}
bool IsInf(double x) {
    return !IsNan(x) && IsNan(x - x);
}
double Abs(double x) {
    return x < 0 ? -x : x;
}
double Sqrt(double x) {
    return __builtin_sqrt(x);  // correctly rounded by IEEE 754, an instruction on both targets
}

// sin and cos of x, |x| <= pi/4.
double KernelSin(double x) {
    if (Abs(x) < 0x1p-27) return x;  // exact to double precision; keeps -0
    constexpr double S1 = -0x1.5555555555549p-3, S2 = 0x1.111111110f8a6p-7,
                     S3 = -0x1.a01a019c161d5p-13, S4 = 0x1.71de357b1fe7dp-19,
                     S5 = -0x1.ae5e68a2b9cebp-26, S6 = 0x1.5d93a5acfd57cp-33;
    const double z = x * x, v = z * x;
    const double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)));
    return x + v * (S1 + z * r);
}
double KernelCos(double x) {
    constexpr double C1 = 0x1.555555555554cp-5, C2 = -0x1.6c16c16c15177p-10,
                     C3 = 0x1.a01a019cb159p-16, C4 = -0x1.27e4f809c52adp-22,
                     C5 = 0x1.1ee9ebdb4b1c4p-29, C6 = -0x1.8fae9be8838d4p-37;
    const double z = x * x;
    const double r = z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
    const double hz = 0.5 * z, w = 1.0 - hz;
    return w + (((1.0 - w) - hz) + z * r);
}

// x = n * pi/2 + y with |y| <= about pi/4; returns n mod 4. x finite.
int Reduce(double x, double& y) {
    if (Abs(x) <= kQuarterPi) {
        y = x;
        return 0;
    }
    // Far out the angle has few bits left anyway: one exact remainder first.
    if (Abs(x) > kDirectReduction) x = __builtin_fmod(x, kTwoPi);
    const double n = __builtin_floor(x * kTwoOverPi + 0.5);
    y = ((x - n * kHalfPi1) - n * kHalfPi2) - n * kHalfPi3;
    y -= n * kHalfPi3Tail;
    const long long q = static_cast<long long>(n);
    return int(q & 3);
}

double Atan(double x, bool negative) {
    // x >= 0.
    static constexpr double kHi[] = {0x1.dac670561bb4fp-2, 0x1.921fb54442d18p-1,
                                     0x1.f730bd281f69bp-1, 0x1.921fb54442d18p+0};
    static constexpr double kLo[] = {0x1.a2b7f222f65e2p-56, 0x1.1a62633145c07p-55,
                                     0x1.007887af0cbbdp-56, 0x1.1a62633145c07p-54};
    static constexpr double T[] = {
        0x1.555555555550dp-2, -0x1.999999998ebc4p-3, 0x1.24924920083ffp-3, -0x1.c71c6fe231671p-4,
        0x1.745cdc54c206ep-4, -0x1.3b0f2af749a6dp-4, 0x1.10d66a0d03d51p-4, -0x1.dde2d52defd9ap-5,
        0x1.97b4b24760debp-5, -0x1.2b4442c6a6c2fp-5, 0x1.0ad3ae322da11p-6};
    int id = -1;
    if (x >= 0x1p66) {
        const double z = kHi[3] + kLo[3];
        return negative ? -z : z;
    }
    if (x < 0.4375) {
        if (x < 0x1p-27) return negative ? -x : x;
    } else if (x < 1.1875) {
        if (x < 0.6875) {
            id = 0;
            x = (2.0 * x - 1.0) / (2.0 + x);
        } else {
            id = 1;
            x = (x - 1.0) / (x + 1.0);
        }
    } else if (x < 2.4375) {
        id = 2;
        x = (x - 1.5) / (1.0 + 1.5 * x);
    } else {
        id = 3;
        x = -1.0 / x;
    }
    const double z = x * x, w = z * z;
    const double s1 = z * (T[0] + w * (T[2] + w * (T[4] + w * (T[6] + w * (T[8] + w * T[10])))));
    const double s2 = w * (T[1] + w * (T[3] + w * (T[5] + w * (T[7] + w * T[9]))));
    double r;
    if (id < 0)
        r = x - x * (s1 + s2);
    else
        r = kHi[id] - ((x * (s1 + s2) - kLo[id]) - x);
    return negative ? -r : r;
}
}  // namespace

double Sin(double x) {
    if (IsNan(x) || IsInf(x)) return x - x;
    double y;
    switch (Reduce(x, y)) {
        case 0:
            return KernelSin(y);
        case 1:
            return KernelCos(y);
        case 2:
            return -KernelSin(y);
        default:
            return -KernelCos(y);
    }
}

double Cos(double x) {
    if (IsNan(x) || IsInf(x)) return x - x;
    double y;
    switch (Reduce(x, y)) {
        case 0:
            return KernelCos(y);
        case 1:
            return -KernelSin(y);
        case 2:
            return -KernelCos(y);
        default:
            return KernelSin(y);
    }
}

void SinCos(double x, double& sine, double& cosine) {
    if (IsNan(x) || IsInf(x)) {
        sine = cosine = x - x;
        return;
    }
    double y;
    const int n = Reduce(x, y);  // once for both: Box2D asks for the pair every rotation
    const double s = KernelSin(y), c = KernelCos(y);
    switch (n) {
        case 0:
            sine = s, cosine = c;
            break;
        case 1:
            sine = c, cosine = -s;
            break;
        case 2:
            sine = -s, cosine = -c;
            break;
        default:
            sine = -c, cosine = s;
    }
}

double Tan(double x) {
    if (IsNan(x) || IsInf(x)) return x - x;
    double y;
    const int n = Reduce(x, y);
    const double s = KernelSin(y), c = KernelCos(y);
    return (n & 1) ? -c / s : s / c;
}

double Atan(double x) {
    if (IsNan(x)) return x + x;
    return x < 0 ? Atan(-x, true) : Atan(x, false);
}

double Atan2(double y, double x) {
    if (IsNan(x) || IsNan(y)) return x + y;
    const bool yNeg = __builtin_signbit(y), xNeg = __builtin_signbit(x);
    if (y == 0) return xNeg ? (yNeg ? -kPi : kPi) : y;
    if (x == 0) return yNeg ? -kHalfPi : kHalfPi;
    if (IsInf(x)) {
        if (IsInf(y)) {
            const double z = xNeg ? 3 * kQuarterPi : kQuarterPi;
            return yNeg ? -z : z;
        }
        const double z = xNeg ? kPi : 0.0;
        return yNeg ? -z : z;
    }
    if (IsInf(y)) return yNeg ? -kHalfPi : kHalfPi;
    const double ratio = Abs(y) / Abs(x);
    double z;
    if (ratio > 0x1p60)
        z = kHalfPi + 0.5 * kPiLo;
    else if (xNeg && ratio < 0x1p-60)
        z = 0;
    else
        z = Atan(ratio, false);
    if (ratio > 0x1p60) return yNeg ? -z : z;
    if (!xNeg) return yNeg ? -z : z;
    return yNeg ? (z - kPiLo) - kPi : kPi - (z - kPiLo);
}

double Asin(double x) {
    if (IsNan(x) || Abs(x) > 1) return (x - x) / (x - x);
    return Atan2(x, Sqrt((1.0 - x) * (1.0 + x)));
}

double Acos(double x) {
    if (IsNan(x) || Abs(x) > 1) return (x - x) / (x - x);
    return Atan2(Sqrt((1.0 - x) * (1.0 + x)), x);
}

}  // namespace dd::portable

// The C library's names, so every caller gets the same bits: Box2D's rotations, glm's
// quaternions and the game's own code alike.
namespace p = dd::portable;
extern "C" {
double sin(double x) {
    return p::Sin(x);
}
double cos(double x) {
    return p::Cos(x);
}
void sincos(double x, double* s, double* c) {
    p::SinCos(x, *s, *c);
}
double tan(double x) {
    return p::Tan(x);
}
double atan(double x) {
    return p::Atan(x);
}
double atan2(double y, double x) {
    return p::Atan2(y, x);
}
double asin(double x) {
    return p::Asin(x);
}
double acos(double x) {
    return p::Acos(x);
}
float sinf(float x) {
    return float(p::Sin(x));
}
float cosf(float x) {
    return float(p::Cos(x));
}
// Box2D asks again for the angles it asked for a step ago (a body's sweep starts where it ended),
// so the last answers are kept per thread by the argument's bits: the same bits, found again.
namespace {
struct SinCosMemo {
    unsigned int notKey[512];  // ~bits, so the zeroed start holds a NaN's bits, never stored
    float sine[512], cosine[512];
};
thread_local SinCosMemo memo;
}  // namespace
void sincosf(float x, float* s, float* c) {
    unsigned int bits;
    __builtin_memcpy(&bits, &x, sizeof bits);
    const unsigned int slot = (bits ^ (bits >> 9) ^ (bits >> 18)) & 511;
    if (memo.notKey[slot] == ~bits) {
        *s = memo.sine[slot];
        *c = memo.cosine[slot];
        return;
    }
    double sine, cosine;
    p::SinCos(x, sine, cosine);
    *s = float(sine);
    *c = float(cosine);
    if (x == x) {
        memo.notKey[slot] = ~bits;
        memo.sine[slot] = *s;
        memo.cosine[slot] = *c;
    }
}
float tanf(float x) {
    return float(p::Tan(x));
}
float atanf(float x) {
    return float(p::Atan(x));
}
float atan2f(float y, float x) {
    return float(p::Atan2(y, x));
}
float asinf(float x) {
    return float(p::Asin(x));
}
float acosf(float x) {
    return float(p::Acos(x));
}
}
