#pragma once
// Trigonometry that gives the same bits on every build.
//
// The C library's sin, cos, atan2 and their float forms differ in the last bit between glibc
// (native) and the web build's musl on about one argument in a hundred, and a physics step that
// turns a body calls them every time; one bit apart, two plays of one level part within seconds.
// So the program defines those C functions itself (portable_math.cpp), from additions,
// multiplications, divisions and square roots alone, which IEEE 754 rounds alike everywhere:
// every caller in the program (Box2D's solver, glm, the engine, the game) gets these instead of
// the C library's. Results are within about one unit in the last place of the exact value.
//
// The float forms compute in double and round once. Fused multiply-adds would change the
// roundings too: the build turns contraction off (-ffp-contract=off).
namespace dd::portable {

double Sin(double x);
double Cos(double x);
void SinCos(double x, double& sine, double& cosine);  // the same bits as Sin and Cos
double Tan(double x);
double Atan(double x);
double Atan2(double y, double x);
double Asin(double x);
double Acos(double x);

}  // namespace dd::portable
