// Wall-clock timing shared by the plain-timer benchmarks: the best of several runs, in ms.
#pragma once

#include <algorithm>
#include <chrono>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration D) { return std::chrono::duration<double, std::milli>(D).count(); }

// The fastest of Runs runs of Body: the figure least disturbed by a busy machine.
template <typename F>
double Best(int Runs, F&& Body) {
  double BestMs = 1e30;
  for (int R = 0; R < Runs; ++R) {
    auto T0 = Clock::now();
    Body();
    BestMs = std::min(BestMs, Ms(Clock::now() - T0));
  }
  return BestMs;
}

}  // namespace bench
