// System tick count and local time, each replaceable for tests.
#include "platform/clock.h"

#include <ctime>

namespace {
// An empty function in either slot means the system source is used.
std::function<uint32_t()>& TickSource() {
  static std::function<uint32_t()> S;
  return S;
}
std::function<TLocalTime()>& TimeSource() {
  static std::function<TLocalTime()> S;
  return S;
}
}  // namespace

// CLOCK_BOOTTIME also counts time spent suspended. Truncating to 32 bits makes the count wrap
// about every 49.7 days.
uint32_t GetTickCount() {
  if (TickSource()) return TickSource()();
  timespec Ts{};
  clock_gettime(CLOCK_BOOTTIME, &Ts);
  uint64_t Ms =
      static_cast<uint64_t>(Ts.tv_sec) * 1000u + static_cast<uint64_t>(Ts.tv_nsec) / 1000000u;
  return static_cast<uint32_t>(Ms);
}

// localtime_r fills a tm the caller owns. tm_year counts from 1900 and tm_mon from 0, so tm_mon =
// 0 becomes Month = 1.
TLocalTime LocalNow() {
  if (TimeSource()) return TimeSource()();
  std::time_t Now = std::time(nullptr);
  std::tm Tm{};
  localtime_r(&Now, &Tm);
  TLocalTime T;
  T.Year = Tm.tm_year + 1900;
  T.Month = Tm.tm_mon + 1;
  T.Day = Tm.tm_mday;
  T.Hour = Tm.tm_hour;
  T.Minute = Tm.tm_min;
  T.Second = Tm.tm_sec;
  return T;
}

void SetTickCountSource(std::function<uint32_t()> Source) { TickSource() = std::move(Source); }
void SetLocalTimeSource(std::function<TLocalTime()> Source) { TimeSource() = std::move(Source); }
