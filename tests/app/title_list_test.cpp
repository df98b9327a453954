// The title list's look-up and its file text against the plain ways of working them out.
#include "app/title_list.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/strings.h"

namespace {

// Titles that fold together or nearly: letter case, a trail byte that looks like a letter
// (0x83 0x41 is not "\x83" + "A"), NUL bytes, Japanese, the empty title.
const std::vector<std::string> kTitles = {
    "",          "a",           "A",          "ab",         "aB",          "Ab\x83\x41",
    "ab\x83\x61", "\x83\x41",   "\x83\x61",   "memo",       "MEMO 1",      "memo 1",
    "\x83\x81\x83\x82", std::string("x\0y", 3), std::string("X\0Y", 3), std::string("x\0", 2),
    "2026/12/17 10:00:00", "Page 10", "page 9", "\x82\xa0"};

TEST(TitleList, LooksUpAndWritesAsTheLinearWaysDo) {
  std::mt19937 Rng(3);
  TTitleList List;
  for (int Round = 0; Round < 600; ++Round) {
    const std::string& T = kTitles[Rng() % kTitles.size()];
    if (Rng() % 3 == 0 && List.Count() > 0)
      List.Delete(static_cast<int>(Rng() % static_cast<unsigned>(List.Count())));
    else if (Rng() % 50 == 0)
      List.SetTextStr(List.GetTextStr());
    else
      List.Add(T);
    std::string Joined;
    for (int I = 0; I < List.Count(); ++I) Joined += List.Ref(I) + "\r\n";
    ASSERT_EQ(List.Text(), Joined) << "round " << Round;
    for (const std::string& S : kTitles) {
      int Linear = -1;
      for (int I = 0; I < List.Count() && Linear < 0; ++I)
        if (CompareTextCp932(List.Ref(I), S) == 0) Linear = I;
      ASSERT_EQ(List.IndexOf(S), Linear) << "round " << Round << " title " << S;
    }
  }
}

}  // namespace
