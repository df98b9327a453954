// Timing shared by the plain-timer benchmarks: the best of several runs, in ms.
#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>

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

// The same in the calling thread's processor time: on a machine shared with other work, the
// figure that waiting for a core does not inflate (waiting for the disk is left out too).
template <typename F>
double BestCpu(int Runs, F&& Body) {
  auto Now = [] {
    timespec T{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
    return T.tv_sec * 1e3 + T.tv_nsec / 1e6;
  };
  double BestMs = 1e30;
  for (int R = 0; R < Runs; ++R) {
    const double T0 = Now();
    Body();
    BestMs = std::min(BestMs, Now() - T0);
  }
  return BestMs;
}

}  // namespace bench
