// The clock as the program sees it: the tick count and the local time, both settable by tests.
#pragma once

#include <cstdint>
#include <functional>

// Milliseconds since the system started, wrapping at 2^32 like a 32-bit tick counter.
uint32_t GetTickCount();

struct TLocalTime {
  int Year = 0;
  int Month = 0;  // 1..12
  int Day = 0;    // 1..31
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
};

TLocalTime LocalNow();

// Replace the sources (an empty function restores the system's).
void SetTickCountSource(std::function<uint32_t()> Source);
void SetLocalTimeSource(std::function<TLocalTime()> Source);
