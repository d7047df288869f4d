#include "tools/demodisc/DemoMath.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kTerms = 8;  // up to x^15: closer than 1e-9 over a quarter turn

// The sine of x radians for |x| up to a quarter turn, by its power series.
double SineNearZero(double x) {
  double term = x;
  double sum = x;
  double square = x * x;
  for (int n = 1; n < kTerms; ++n) {
    term *= -square / ((2.0 * n) * (2.0 * n + 1.0));
    sum += term;
  }
  return sum;
}

}  // namespace

double DemoSine(double turns) {
  double t = turns - std::floor(turns);  // 0 up to 1
  // Folded onto the quarter turns either side of 0, where the series is quick.
  if (t < 0.25) {
    return SineNearZero(kTwoPi * t);
  }
  if (t < 0.75) {
    return SineNearZero(kTwoPi * (0.5 - t));
  }
  return SineNearZero(kTwoPi * (t - 1.0));
}

double DemoCosine(double turns) {
  return DemoSine(turns + 0.25);
}
