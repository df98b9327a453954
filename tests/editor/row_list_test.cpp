// The row list against a plain vector of rows: random inserts, deletes, replacements, puts,
// appends and moves at places near and far from each other keep every row and attribute.
#include "editor/row_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/exception.h"

namespace {

using TModel = std::vector<std::pair<std::string, int>>;

::testing::AssertionResult Same(const TRowList& L, const TModel& M) {
  // Row counts are checked first, so the loop below only reads indices that exist in the model.
  if (L.Count() != static_cast<int>(M.size()))
    return ::testing::AssertionFailure() << L.Count() << " rows, want " << M.size();
  for (int I = 0; I < L.Count(); ++I)
    if (L.Get(I) != M[size_t(I)].first || L.GetObject(I) != M[size_t(I)].second)
      return ::testing::AssertionFailure() << "row " << I << " is " << L.Get(I) << "|"
                                           << L.GetObject(I) << ", want " << M[size_t(I)].first;
  return ::testing::AssertionSuccess();
}

TEST(RowListTest, AgreesWithAPlainListUnderRandomEdits) {
  std::mt19937 Rng(7);
  // Pick(N) gives 0 to N-1, and 0 when N is 0 or less, so an empty list never takes a remainder by
  // zero.
  auto Pick = [&](int N) { return N <= 0 ? 0 : static_cast<int>(Rng() % unsigned(N)); };
  TRowList L;
  TModel M;
  int Serial = 0;
  auto NewRow = [&] { return std::make_pair("r" + std::to_string(Serial++), Pick(3)); };
  L.SetTextStr("a\r\nb\r\nc\r\n");
  M = {{"a", 0}, {"b", 0}, {"c", 0}};
  for (int Step = 0; Step < 4000; ++Step) {
    const int N = static_cast<int>(M.size());
    // edits cluster around a place that now and then jumps
    const int At = Step % 50 < 40 ? std::min(N, Pick(3) + N / 2) : Pick(N + 1);
    switch (Pick(7)) {
      case 0: {
        auto R = NewRow();
        L.InsertObject(At, R.first, R.second);
        M.insert(M.begin() + At, R);
        break;
      }
      case 1:
        if (At < N) {
          L.Delete(At);
          M.erase(M.begin() + At);
        }
        break;
      case 2: {
        // Count is clipped so At + Count never passes N; at At equal to N nothing is removed and
        // the new rows are appended.
        const int Count = std::min(Pick(4), N - At);
        TStringList New;
        TModel Rows;
        // About one replace in 2000 brings 3000 rows, otherwise 0 to 4.
        for (int K = Pick(2000) == 0 ? 3000 : Pick(5); K > 0; --K) Rows.push_back(NewRow());
        for (auto& R : Rows) New.AddObject(R.first, R.second);
        L.Replace(At, Count, New);
        M.erase(M.begin() + At, M.begin() + At + Count);
        M.insert(M.begin() + At, Rows.begin(), Rows.end());
        break;
      }
      case 3:
        if (At < N) {
          auto R = NewRow();
          L.Put(At, R.first);
          L.PutObject(At, R.second);
          M[size_t(At)] = R;
        }
        break;
      case 4:
        if (At < N) {
          // a row moved out and back, as rewrapping does
          TRowList::TRow R = L.Take(At);
          L.Place(At, R);
        }
        break;
      case 5: {
        const int K = Pick(3);
        L.AppendEmpty(K);
        // Appended rows are empty with object 0.
        M.insert(M.end(), size_t(K), {"", 0});
        break;
      }
      default:
        // The default case covers Pick result 6; the clear happens in only 1 of 100 such steps.
        if (Pick(100) == 0) {
          L.Clear();
          M.clear();
        }
        break;
    }
    ASSERT_TRUE(Same(L, M)) << "step " << Step;
  }
  // An index equal to Count is out of range for both calls and must throw, and the list must still
  // match the model afterwards.
  EXPECT_THROW(L.Replace(L.Count(), 1, TStringList()), EStringListError);
  EXPECT_THROW(L.Delete(L.Count()), EStringListError);
  EXPECT_TRUE(Same(L, M));
}

}  // namespace
