// Helpers the editor benchmarks share: clocks, the large CP932 test text, and contenders run
// in child processes of their own.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <random>
#include <string>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point Since) {
  return std::chrono::duration<double>(Clock::now() - Since).count();
}

// CPU seconds of this process.
inline double CpuSeconds() {
  timespec T;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
  return static_cast<double>(T.tv_sec) + static_cast<double>(T.tv_nsec) / 1e9;
}
// A text of mixed ASCII and double-byte lines (hiragana, katakana and kanji), CR LF ends.
inline void Generate(const std::string& Path, long long Bytes, long long Lines) {
  std::mt19937 Rng(2024);
  std::string Out;
  Out.reserve(static_cast<size_t>(Bytes + 256));
  const long long Average = Bytes / Lines - 2;
  const char Ascii[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ,.-";
  for (long long L = 0; L < Lines; ++L) {
    long long Len = static_cast<long long>(Rng() % static_cast<unsigned>(2 * Average + 1));
    long long Done = 0;
    bool Japanese = Rng() % 2;
    while (Done < Len) {
      if (Rng() % 8 == 0) Japanese = !Japanese;
      if (Japanese && Done + 2 <= Len) {
        unsigned R = Rng() % 3;
        if (R == 0) {  // hiragana 0x829F..0x82F1
          Out += '\x82';
          Out += static_cast<char>(0x9F + Rng() % 0x53);
        } else if (R == 1) {  // katakana 0x8340..0x837E
          Out += '\x83';
          Out += static_cast<char>(0x40 + Rng() % 0x3F);
        } else {  // kanji 0x889F..0x9FFC
          Out += static_cast<char>(0x89 + Rng() % 0x16);
          Out += static_cast<char>(0x40 + Rng() % 0x3F);
        }
        Done += 2;
      } else {
        Out += Ascii[Rng() % (sizeof Ascii - 1)];
        Done += 1;
      }
    }
    Out += "\r\n";
  }
  std::ofstream(Path, std::ios::binary).write(Out.data(), static_cast<std::streamsize>(Out.size()));
}

// Runs Command and reads the "name value" lines it prints.
inline std::map<std::string, double> RunChild(const std::string& Command) {
  std::map<std::string, double> Values;
  FILE* P = popen(Command.c_str(), "r");
  if (!P) return Values;
  char Name[64];
  double V;
  while (std::fscanf(P, "%63s %lf", Name, &V) == 2) Values[Name] = V;
  pclose(P);
  return Values;
}

// The path of the running program, to start it again as a contender.
inline std::string SelfPath() {
  char Path[4096];
  const ssize_t N = readlink("/proc/self/exe", Path, sizeof Path - 1);
  Path[N > 0 ? N : 0] = '\0';
  return Path;
}

}  // namespace bench
