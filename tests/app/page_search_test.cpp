// The page search without a window: spellings the fuzzy search joins, literal queries, the
// order of the pages found, the texts kept in memory and a pattern the engine refuses.
#include "app/page_search.h"

#include <fcntl.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "page_store_test_support.h"
#include "platform/codepage.h"

namespace {

std::string S(const char* Utf8) { return Utf8ToCp932(Utf8); }

class PageSearchTest : public PageStoreTest {
 protected:
  void SetUp() override {
    PageStoreTest::SetUp();
    Search = std::make_unique<TPageSearch>(*Store);
  }
  void TearDown() override {
    Search.reset();
    PageStoreTest::TearDown();
  }
  // Titles of the pages found, "*" before the current page's.
  std::vector<std::string> Found() const {
    std::vector<std::string> V;
    for (const TSearchHit& H : Search->Results()) V.push_back((H.Current ? "*" : "") + H.Title);
    return V;
  }
  std::unique_ptr<TPageSearch> Search;
};

TEST_F(PageSearchTest, SpellingsTable) {
  struct TCase {
    const char* Query;
    const char* Text;
    bool Fuzzy, Regex;
    int Start;  // 0-based byte offset of the match; -1 for none
    const char* Matched;
  };
  const TCase Cases[] = {
      {"ABC", "xＡＢＣ", true, false, 1, "ＡＢＣ"},
      {"ＡＢＣ", "xABC", true, false, 1, "ABC"},
      {"ABC", "xＡＢＣ", false, false, -1, ""},
      {"abc", "ＡＢＣ abc", false, false, 7, "abc"},
      {"カメラ", "新しいｶﾒﾗ", true, false, 6, "ｶﾒﾗ"},
      {"カメラ", "新しいかめら", true, false, 6, "かめら"},
      {"かめら", "新しいカメラ", true, false, 6, "カメラ"},
      {"カメラ", "新しいかめら", false, false, -1, ""},
      {"ガム", "ｶﾞﾑを", true, false, 0, "ｶﾞﾑ"},
      {"ｶﾞﾑ", "がむを", true, false, 0, "がむ"},
      {"コーヒー", "熱いコーヒ", true, false, 4, "コーヒ"},
      {"コーヒー", "熱いコヒー", true, false, 4, "コヒー"},
      {"コーヒー", "熱いコヒー", false, false, -1, ""},
      // literal queries keep every metacharacter as it is, fuzzy or not
      {"a+b(c)", "aab(c) a+b(c)", false, false, 7, "a+b(c)"},
      {"a+b(c)", "aab(c) a+b(c)", true, false, 7, "a+b(c)"},
      {"[a", "x[a", true, false, 1, "[a"},
      {"^.*$\\", "^.*$\\", false, false, 0, "^.*$\\"},
      {"ｶﾒﾗ?", "カメラ?", true, false, 0, "カメラ?"},
      // the same text as a pattern
      {"a+b\\(c\\)", "aab(c) a+b(c)", false, true, 0, "aab(c)"},
      {"カ.ラ", "ｶﾒﾗ", true, true, 0, "ｶﾒﾗ"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Query) + " in " + C.Text);
    Editor.SetText(S(C.Text));
    ASSERT_TRUE(Search->Find(S(C.Query), C.Fuzzy, C.Regex));
    if (C.Start < 0) {
      EXPECT_TRUE(Search->Results().empty());
      continue;
    }
    ASSERT_EQ(Search->Results().size(), 1u);
    const TSearchHit& H = Search->Results()[0];
    EXPECT_TRUE(H.Current);
    EXPECT_EQ(H.MatchStart, C.Start);
    EXPECT_EQ(Editor.Text().substr(H.MatchStart, H.MatchLength), S(C.Matched));
  }
}

TEST_F(PageSearchTest, CurrentPageFirstThenTitleListOrderWithTheLineOfTheMatch) {
  StoreNew(S("Zebra\r\nnothing here\r\n"), 100);
  StoreNew(S("Apple\r\nfirst line\r\nthe ＷＯＲＤ is here\r\n"), 200);
  StoreNew(S("Mango\r\nword at the start\r\n"), 300);
  Editor.SetText(S("Current\r\none more word\r\n"));
  ASSERT_TRUE(Search->Find("word", true, false));
  EXPECT_EQ(Found(), (std::vector<std::string>{"*Current", "Apple", "Mango"}));
  const TSearchHit& A = Search->Results()[1];
  EXPECT_EQ(A.Entry, 0);
  EXPECT_EQ(A.Line, S("the ＷＯＲＤ is here"));
  EXPECT_EQ(A.LineMatchStart, 4);
  EXPECT_EQ(A.LineMatchLength, 8);
  EXPECT_EQ(A.MatchStart, static_cast<int>(S("Apple\r\nfirst line\r\nthe ").size()));
  EXPECT_EQ(MarkedLine(A), S("the 【ＷＯＲＤ】 is here"));
  EXPECT_EQ(Search->Results()[2].Entry, 1);
  EXPECT_EQ(Search->Results()[2].LineMatchStart, 0);

  ASSERT_TRUE(Search->Find("", true, false));
  EXPECT_TRUE(Search->Results().empty()) << "an empty query finds nothing";
}

TEST_F(PageSearchTest, RepeatedTitlesGiveEachPageOnce) {
  // two pages stored within one second under the same automatic title, and a title whose two
  // records an earlier exit wrote after one marker
  Auto = true;
  StoreNew(S("\r\nfirst needle\r\n"), 100);
  StoreNew(S("\r\nsecond needle\r\n"), 200);
  Auto = false;
  const std::string M = kRecordMarker;
  for (const char* Name : {"qe7", "qe8"}) WriteFile(Name, S("Old\r\nneedle in ") + Name + "\r\n");
  for (const std::string& L : {M, std::string("Old"), std::string("qe7"), std::string("Old"),
                               std::string("qe8"), M, M, std::string("Old"), std::string("qe7")})
    Index.Add(L);
  Titles.Add("Old");
  // the store finds a record ignoring letter case in the title
  WriteFile("qe9", "Mixed\r\nneedle\r\n");
  for (const char* L : {kRecordMarker, "Mixed", "qe9", kRecordMarker}) Index.Add(L);
  Titles.Add("MIXED");
  ASSERT_TRUE(Search->Find("needle", false, false));
  std::vector<std::string> Files;
  for (const TSearchHit& H : Search->Results()) Files.push_back(H.FileName);
  ASSERT_EQ(Files.size(), 5u);
  EXPECT_EQ(Files[2], "qe9");
  Files.erase(Files.begin() + 2);
  EXPECT_EQ(Search->Results()[0].Entry, 0);
  EXPECT_EQ(Search->Results()[1].Entry, 1);
  EXPECT_EQ(Search->Results()[0].Line, "first needle");
  EXPECT_EQ(Search->Results()[1].Line, "second needle");
  EXPECT_EQ(Files[2], "qe7");
  EXPECT_EQ(Files[3], "qe8");

  // choosing the second page of the repeated title takes out that very page
  Store->ListBox1Click(1, Files[1]);
  EXPECT_EQ(Editor.Text(), "1999/07/04 9:03:07\r\n\r\nsecond needle\r\n");
  EXPECT_TRUE(Exists(Files[0]));
  EXPECT_FALSE(Exists(Files[1]));
}

TEST_F(PageSearchTest, TextsStayInMemoryAndFollowTheStore) {
  const std::string A = StoreNew("Alpha\r\nkiwi\r\n", 100);
  const std::string B = StoreNew("Bravo\r\nplum\r\n", 200);
  ASSERT_TRUE(Search->Find("kiwi", false, false));
  EXPECT_EQ(Found(), std::vector<std::string>{"Alpha"});
  EXPECT_EQ(Search->CachedPages(), 2u);

  // from now on no page file is opened: the store tells of every page it writes or removes
  static int Opens;
  Opens = 0;
  const auto Saved = FileCalls().Open;
  FileCalls().Open = [](const char* Path, int Flags) {
    if (IsPageFileName(Path) && !(Flags & (O_WRONLY | O_RDWR))) ++Opens;
    return ::open(Path, Flags);
  };
  std::filesystem::remove(A);  // gone behind our back: the copy in memory still knows it
  ASSERT_TRUE(Search->Find("kiwi", false, false));
  EXPECT_EQ(Found(), std::vector<std::string>{"Alpha"});
  StoreNew("Charlie\r\nkiwi too\r\n", 300);
  Editor.SetText("Delta\r\n");
  ASSERT_TRUE(Search->Find("kiwi", false, false));
  EXPECT_EQ(Found(), (std::vector<std::string>{"Alpha", "Charlie"}));
  const int TitleOfB = Titles.IndexOf("Bravo");
  Store->ListBox1Click(TitleOfB);  // Delta stored, Bravo taken out and its file removed
  EXPECT_EQ(Editor.Text(), "Bravo\r\nplum\r\n");
  ASSERT_TRUE(Search->Find("plum|Delta", false, true));
  EXPECT_EQ(Found(), (std::vector<std::string>{"*Bravo", "Delta"}));
  EXPECT_EQ(Search->CachedPages(), 3u) << "Alpha, Charlie and Delta; Bravo's file is gone";
  FileCalls().Open = Saved;
  EXPECT_EQ(Opens, 1) << "only the store's own read of Bravo's file";
  (void)B;
}

TEST_F(PageSearchTest, ListsChangedBetweenSearchesAreSearchedAsTheyAreNow) {
  // A search shares the copies of the lists the one before made while they stay unchanged;
  // each change below, made to the lists themselves, must be seen by the next search.
  StoreNew("Alpha\r\nkiwi\r\n", 100);
  const std::string B = StoreNew("Bravo\r\nkiwi\r\n", 200);
  ASSERT_TRUE(Search->Find("kiwi", false, false));
  EXPECT_EQ(Found(), (std::vector<std::string>{"Alpha", "Bravo"}));
  const int BravoLine = Index.IndexOf("Bravo");
  ASSERT_GE(BravoLine, 0);
  const struct {
    const char* What;
    std::function<void()> Change;
    std::vector<std::string> Expected;
  } Steps[] = {
      {"title taken off", [&] { Titles.Delete(Titles.IndexOf("Alpha")); }, {"Bravo"}},
      {"title listed again", [&] { Titles.Add("Alpha"); }, {"Alpha", "Bravo"}},
      {"record's title changed", [&] { Index.Put(BravoLine, "Brav0"); }, {"Alpha"}},
      {"changed back inside an update bracket",
       [&] {
         Index.BeginUpdate();
         Index.Put(BravoLine, "Bravo");
         Index.EndUpdate();
       },
       {"Alpha", "Bravo"}},
      {"title list read again", [&] { Titles.SetTextStr("Bravo\r\n"); }, {"Bravo"}},
      {"index emptied", [&] { Index.Clear(); }, {}},
  };
  for (const auto& Step : Steps) {
    Step.Change();
    ASSERT_TRUE(Search->Find("kiwi", false, false));
    EXPECT_EQ(Found(), Step.Expected) << Step.What;
  }
  (void)B;
}

TEST_F(PageSearchTest, UnreadablePageIsLeftOutAndTriedAgain) {
  const std::string A = StoreNew("Alpha\r\nfig\r\n", 100);
  StoreNew("Bravo\r\nfig\r\n", 200);
  Search = std::make_unique<TPageSearch>(*Store);  // nothing in memory yet
  {
    TFailingOpen Fails(A, EACCES);
    ASSERT_TRUE(Search->Find("fig", false, false));
    EXPECT_EQ(Found(), std::vector<std::string>{"Bravo"});
    EXPECT_EQ(Search->UnreadablePages(), 1);
  }
  ASSERT_TRUE(Search->Find("fig", false, false));
  EXPECT_EQ(Found(), (std::vector<std::string>{"Alpha", "Bravo"}));
  EXPECT_EQ(Search->UnreadablePages(), 0);
}

TEST_F(PageSearchTest, RefusedPatternKeepsTheResultsAndTheLastQuery) {
  StoreNew("Alpha\r\nabc\r\n", 100);
  Editor.SetText("Current\r\nxyz abc\r\n");
  ASSERT_TRUE(Search->Find("a.c", false, true));
  ASSERT_EQ(Search->Results().size(), 2u);
  for (bool Fuzzy : {false, true}) {
    EXPECT_FALSE(Search->Find("(a", Fuzzy, true));
    EXPECT_EQ(Search->ErrorMessage(), "右(閉じ)括弧が必要です");
    EXPECT_EQ(Search->ErrorPos(), 3);
    EXPECT_EQ(Search->Results().size(), 2u);
    int Start = 0, Length = 0;
    ASSERT_TRUE(Search->FindIn("__abc", Start, Length)) << "the last good query still holds";
    EXPECT_EQ(Start, 2);
    EXPECT_EQ(Length, 3);
  }
  EXPECT_FALSE(Search->Find("[a", true, true));
  EXPECT_FALSE(Search->ErrorMessage().empty());
  EXPECT_GT(Search->ErrorPos(), 0);
  ASSERT_TRUE(Search->Find("xyz", false, true));
  EXPECT_TRUE(Search->ErrorMessage().empty());
  EXPECT_EQ(Found(), std::vector<std::string>{"*Current"});
}

TEST_F(PageSearchTest, WorkerSearchHandsOverOnlyTheLatestQuery) {
  for (int I = 0; I < 40; ++I)
    StoreNew("Page" + std::to_string(I) + "\r\n" + (I % 2 ? "odd" : "even") + " kiwi\r\n", 100 + I);
  Editor.SetText("Current\r\nkiwi odd\r\n");
  // pieces handed over wait in a queue until the test takes them, as in an event loop
  std::mutex Lock;
  std::condition_variable Posted;
  std::deque<std::function<void()>> Queue;
  Search->SetPost([&](std::function<void()> Piece) {
    std::lock_guard<std::mutex> Hold(Lock);
    Queue.push_back(std::move(Piece));
    Posted.notify_one();
  });
  std::vector<std::string> Seen;
  int Finished = 0;
  Search->OnResults = [&](bool Fresh) {
    if (Fresh) Seen.clear();
    Seen = Found();
  };
  Search->OnFinished = [&] { ++Finished; };
  auto Pump = [&] {
    while (Search->Running()) {
      std::unique_lock<std::mutex> Hold(Lock);
      ASSERT_TRUE(Posted.wait_for(Hold, std::chrono::seconds(20), [&] { return !Queue.empty(); }));
      auto Piece = std::move(Queue.front());
      Queue.pop_front();
      Hold.unlock();
      Piece();
    }
  };

  ASSERT_TRUE(Search->Start("odd", false, false));
  EXPECT_TRUE(Search->Running());
  EXPECT_TRUE(Search->Results().empty()) << "nothing comes before the owner takes it";
  // the query changes before anything was taken: the first search is given up
  ASSERT_TRUE(Search->Start("even", false, false));
  Pump();
  EXPECT_EQ(Finished, 1);
  ASSERT_EQ(Seen.size(), 20u);
  for (const std::string& T : Seen) EXPECT_EQ(std::stoi(T.substr(4)) % 2, 0) << T;
  EXPECT_EQ(Search->Results().size(), 20u);

  // a refused pattern leaves the results; Cancel ends a search without a word
  EXPECT_FALSE(Search->Start("(", false, true));
  EXPECT_EQ(Search->Results().size(), 20u);
  ASSERT_TRUE(Search->Start("odd", false, false));
  Search->Cancel();
  EXPECT_FALSE(Search->Running());
  {
    // whatever the worker posted is dropped when taken
    std::unique_lock<std::mutex> Hold(Lock);
    Posted.wait_for(Hold, std::chrono::milliseconds(200), [&] { return !Queue.empty(); });
    while (!Queue.empty()) {
      auto Piece = std::move(Queue.front());
      Queue.pop_front();
      Piece();
    }
  }
  EXPECT_EQ(Finished, 1);
  EXPECT_EQ(Search->Results().size(), 20u);

  // the same search again, now finishing: the current page first, then the stored pages
  ASSERT_TRUE(Search->Start("odd", false, false));
  Pump();
  EXPECT_EQ(Finished, 2);
  ASSERT_EQ(Seen.size(), 21u);
  EXPECT_EQ(Seen[0], "*Current");
}

TEST_F(PageSearchTest, KeptTextsStayWithinTheirBudget) {
  const std::string Big(3000, 'x');
  for (int I = 0; I < 10; ++I) StoreNew("P" + std::to_string(I) + "\r\n" + Big + "fig\r\n", 100 + I);
  Search = std::make_unique<TPageSearch>(*Store);
  Search->SetCacheBudget(10000);
  ASSERT_TRUE(Search->Find("fig", false, false));
  EXPECT_EQ(Search->Results().size(), 10u) << "pages past the budget are read from their files";
  EXPECT_LE(Search->CachedBytes(), 10000u);
  EXPECT_EQ(Search->CachedPages(), 3u);
  Search->SetCacheBudget(4000);
  EXPECT_LE(Search->CachedBytes(), 4000u);
  ASSERT_TRUE(Search->Find("fig", false, false));
  EXPECT_EQ(Search->Results().size(), 10u);
}

TEST(MarkedLineTest, CutsLongLinesAtCharacters) {
  struct TCase {
    std::string Line;
    int Start, Length, Before, After;
    std::string Shown;
  };
  const std::string Kana = S("あいうえお");  // 10 bytes
  const TCase Cases[] = {
      {"abc", 1, 1, 40, 80, "a【b】c"},
      {"0123456789xy0123456789", 10, 2, 4, 4, "…6789【xy】0123…"},
      {Kana + "x" + Kana, 10, 1, 3, 3, "…お【x】あい…"},
      {Kana + "x" + Kana, 10, 1, 4, 4, "…えお【x】あい…"},
      {"x", 0, 1, 0, 0, "【x】"},
      {"ab", 2, 0, 40, 80, "ab【】"},
  };
  for (const TCase& C : Cases) {
    TSearchHit H;
    H.Line = C.Line;
    H.LineMatchStart = C.Start;
    H.LineMatchLength = C.Length;
    EXPECT_EQ(Cp932ToUtf8(MarkedLine(H, C.Before, C.After)), C.Shown) << C.Line;
  }
}

}  // namespace
