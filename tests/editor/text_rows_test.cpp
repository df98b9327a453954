// The rows a load makes from bit masks against byte walks: the byte classes against a plain
// test of each byte, the masked wrap cut against FirstWrapRow, the whole text's rows against a
// line split and a walk of each line's characters, and a wrapped load against a load rewrapped
// by RewrapAll, from a text and from a file.
#include "editor/text_rows.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "editor/byte_classes.h"
#include "editor/editor_columns.h"
#include "editor_test_support.h"
#include "walked_cut.h"

namespace {

// Pieces the random texts are made of: ASCII, kana, kanji whose trail byte is itself a lead
// value, a half-width kana, a lone lead byte, TAB, NUL, the three line breaks, and lead bytes
// in a row.
const std::vector<std::string> Pieces = {
    "a",    "b c",  "\x82\xa0",     "\x88\x9f",           "\xb1",
    "\x83", "\xfc", "\t",           std::string(1, '\0'), "\r\n",
    "\r",   "\n",   "\x81\x81\x81", "\xe0\x40",           "\x9f"};

std::string RandomText(std::mt19937& Random, size_t Bytes, bool Tabs, bool Eof) {
  std::string S;
  while (S.size() < Bytes) {
    const std::string& P = Pieces[Random() % Pieces.size()];
    if (P == "\t" && !Tabs) continue;
    // long lines now and then, so that rows and lines cross groups and blocks
    if (Random() % 40 == 0) {
      const std::string& Q = Pieces[Random() % 7];
      for (size_t K = Random() % 300; K > 0; --K) S += Q;
    }
    S += P;
  }
  if (Eof) S.insert(Random() % (S.size() + 1), 1, '\x1a');
  return S;
}

// A text's bytes with the classifier's room after them.
std::string Padded(const std::string& S) { return S + std::string(TextRowsPad, '\0'); }

struct TRowCut {
  std::string Text;
  int Attr;
  bool operator==(const TRowCut& O) const { return Text == O.Text && Attr == O.Attr; }
};

std::ostream& operator<<(std::ostream& Out, const TRowCut& R) {
  Out << R.Attr << ":";
  for (unsigned char C : R.Text) Out << std::hex << static_cast<int>(C) << std::dec << ' ';
  return Out;
}

// The rows of a loaded text the slow way: lines split byte by byte, each cut by the walk.
std::vector<TRowCut> WalkedRows(const std::string& All, bool Wrap, int WrapByte, int Tab) {
  const std::string S = All.substr(0, All.find('\x1a'));
  std::vector<TRowCut> Rows;
  size_t Start = 0;
  while (Start < S.size()) {
    size_t I = Start;
    while (I < S.size() && S[I] != '\r' && S[I] != '\n') ++I;
    const int EndAttr = I < S.size() ? raHardBreak : raEndOfText;
    std::string Line = S.substr(Start, I - Start);
    while (Wrap) {
      const size_t Cut = WalkedCut(Line.data(), Line.size(), WrapByte, Tab);
      if (Cut == NoWrapCut) break;
      Rows.push_back({Line.substr(0, Cut), raWrapped});
      Line.erase(0, Cut);
    }
    Rows.push_back({Line, EndAttr});
    if (I < S.size()) I += (S[I] == '\r' && I + 1 < S.size() && S[I + 1] == '\n') ? 2 : 1;
    Start = I;
  }
  return Rows;
}

std::vector<TRowCut> CutRows(const std::string& S, bool Wrap, int WrapByte, int Tab) {
  const std::string P = Padded(S);
  std::vector<TRowCut> Rows;
  CutTextRows(P.data(), S.size(), Wrap, WrapByte, Tab,
              [&](size_t Off, size_t Len, int Attr, bool Tabbed) {
                Rows.push_back({P.substr(Off, Len), Attr});
                // a row said to be free of TABs is as wide as it is long
                if (!Tabbed) {
                  EXPECT_EQ(Rows.back().Text.find('\t'), std::string::npos);
                }
              });
  return Rows;
}

std::vector<TRowCut> EditorRows(const TEditor& E) {
  std::vector<TRowCut> Rows;
  for (int I = 0; I < E.RowCount(); ++I) Rows.push_back({E.RowText(I), E.RowAttribute(I)});
  return Rows;
}

TEST(ByteClassesTest, VectorFormsMarkTheBytesThePlainTestMarks) {
  std::mt19937 Random(31);
  for (int Round = 0; Round < 200; ++Round) {
    const size_t Groups = 1 + Random() % 40;
    std::string S(64 * Groups, '\0');
    // every byte value, and stretches of the bytes near the class edges
    for (char& C : S)
      C = static_cast<char>(Random() % 3
                                ? Random() % 256
                                : std::vector<int>{0x80, 0x81, 0x9F, 0xA0, 0xDF, 0xE0, 0xFC, 0xFD,
                                                   0x09, 0x0A, 0x0D, 0x1A}[Random() % 12]);
    std::vector<uint64_t> B(Groups), T(Groups), L(Groups), PB(Groups), PT(Groups), PL(Groups);
    ClassifyBytesPlain(S.data(), Groups, PB.data(), PT.data(), PL.data());
    for (auto* Classify : {&ClassifyBytes, &ClassifyBytesSse2}) {
      Classify(S.data(), Groups, B.data(), T.data(), L.data());
      ASSERT_EQ(B, PB) << "round " << Round;
      ASSERT_EQ(T, PT) << "round " << Round;
      ASSERT_EQ(L, PL) << "round " << Round;
    }
  }
  // every byte value once, in each position of a group
  std::string All(256, '\0');
  for (int V = 0; V < 256; ++V) All[static_cast<size_t>(V)] = static_cast<char>(V);
  uint64_t B[4], T[4], L[4];
  ClassifyBytes(All.data(), 4, B, T, L);
  for (int V = 0; V < 256; ++V) {
    const int W = V / 64, K = V % 64;
    EXPECT_EQ((L[W] >> K) & 1, IsDBCSLeadByte(static_cast<unsigned char>(V)) ? 1u : 0u) << V;
    EXPECT_EQ((B[W] >> K) & 1, V == 13 || V == 10 || V == 26 ? 1u : 0u) << V;
    EXPECT_EQ((T[W] >> K) & 1, V == 9 ? 1u : 0u) << V;
  }
}

TEST(TextRowsTest, MaskedCutIsFirstWrapRowForRowsWithoutTabs) {
  std::mt19937 Random(63);
  for (int Round = 0; Round < 3000; ++Round) {
    // a row starting anywhere in the first groups, so that its look back crosses word edges
    const std::string S = RandomText(Random, 300, false, false);
    const std::string P = Padded(S);
    const size_t Groups = (S.size() + 63) / 64;
    std::vector<uint64_t> B(Groups), L(Groups);
    ClassifyBytes(P.data(), Groups, B.data(), nullptr, L.data());
    const size_t R = Random() % S.size();
    for (int Wrap = 1; Wrap <= 80; ++Wrap) {
      if (S.size() - R < static_cast<size_t>(Wrap)) break;
      ASSERT_EQ(NoTabWrapRow(L.data(), R, Wrap), FirstWrapRow(S.data() + R, S.size() - R, Wrap, 8))
          << "wrap " << Wrap << " from " << R << " round " << Round;
      ASSERT_EQ(NoTabWrapRow(L.data(), R, Wrap), WalkedCut(S.data() + R, S.size() - R, Wrap, 8))
          << "wrap " << Wrap << " from " << R << " round " << Round;
    }
  }
}

TEST(TextRowsTest, RowsAreTheLinesCutByTheWalk) {
  std::mt19937 Random(2000000);
  // small texts at many widths, and texts of several blocks whose lines cross block edges
  for (int Round = 0; Round < 600; ++Round) {
    const bool Large = Round % 50 == 0;
    const std::string S = RandomText(Random, Large ? 200000 + Random() % 70000 : Random() % 400,
                                     Round % 3 != 0, Round % 7 == 0);
    const int Tab = Round % 2 ? 8 : 3;
    ASSERT_EQ(CutRows(S, false, 63, Tab), WalkedRows(S, false, 63, Tab)) << "round " << Round;
    for (int Wrap : {2, 3, 5, 7, 20, 21, 63, 64, 65, 127, 250}) {
      ASSERT_EQ(CutRows(S, true, Wrap, Tab), WalkedRows(S, true, Wrap, Tab))
          << "wrap " << Wrap << " round " << Round;
      if (Large && Wrap > 7) break;
    }
  }
}

TEST(TextRowsTest, EdgeCasesCutAsTheWalkCutsThem) {
  const std::string L2 = "\x88\x9f";  // a kanji whose trail byte is a lead value
  const std::vector<std::string> Texts = {
      "",
      "\r\n",
      "\r",
      "\n\r",
      "\r\r\n\n",
      "abc",
      "abc\r",
      std::string(63, 'a') + "\r\n" + std::string(64, 'a'),
      std::string(62, 'a') + L2 + "\r\n",  // a double-byte character over the edge at 63
      std::string(61, 'a') + L2 + "b",     // one that ends exactly at the edge
      std::string(62, 'a') + "\x83",       // a lone lead byte ending the line at the edge
      std::string(62, 'a') + "\x83\r\n" + std::string(62, 'a') + "\x83\n",
      std::string(64, 'x') + "\r",  // a CR at the last byte of a group, its LF in the next
      std::string(63, 'x') + "\r\n" + std::string(3, '\0') + "\t" + L2 + "\t\r\n",
      std::string(65535, 'y') + "\r\n" + std::string(200, 'z'),  // CR LF across blocks
      std::string(65534, 'y') + "\x83\r\n" + L2 + L2,
      std::string(70000, '\x81') + "\r\n" + std::string(130, '\x81'),
      "ab\x1a\r\ncd",
      "\x1a",
      "ab\r\n\x1a",
  };
  for (const std::string& S : Texts)
    for (int Wrap : {2, 3, 20, 63, 64})
      for (bool On : {false, true})
        EXPECT_EQ(CutRows(S, On, Wrap, 8), WalkedRows(S, On, Wrap, 8))
            << "wrap " << Wrap << (On ? " on" : " off") << ", text of " << S.size() << " bytes";
}

// The editor's load with wrapping on gives the rows, caret and text the load with wrapping
// off gives once RewrapAll has cut it; from a file as from a text.
TEST(TextRowsTest, WrappedLoadIsTheRewrappedLoad) {
  TTempDir Dir;
  std::mt19937 Random(26);
  for (int Round = 0; Round < 120; ++Round) {
    const std::string S = RandomText(Random, Round % 20 == 0 ? 150000 : Random() % 2000,
                                     Round % 2 == 0, Round % 9 == 0);
    const int Wrap = std::vector<int>{20, 21, 33, 63, 64, 80, 127}[Random() % 7];
    const int Tab = Round % 3 ? 8 : 4;
    TEditor Loaded, Rewrapped;
    for (TEditor* E : {&Loaded, &Rewrapped}) {
      E->SetBounds(601, 281);
      E->SetTabSpaceCount(Tab);
      E->SetWrapByte(Wrap);
    }
    Loaded.SetWordWrap(true);
    Loaded.Lines().LoadFromText(S);
    Rewrapped.Lines().LoadFromText(S);
    Rewrapped.SetWordWrap(true);
    ASSERT_EQ(EditorRows(Loaded), EditorRows(Rewrapped)) << "wrap " << Wrap << " round " << Round;
    EXPECT_EQ(Loaded.CaretRow(), Rewrapped.CaretRow());
    EXPECT_EQ(Loaded.CaretCol(), Rewrapped.CaretCol());
    EXPECT_EQ(Loaded.Lines().Text(), Rewrapped.Lines().Text());
    TEditor FromFile;
    FromFile.SetTabSpaceCount(Tab);
    FromFile.SetWrapByte(Wrap);
    FromFile.SetWordWrap(true);
    FromFile.Lines().LoadFromFile(Dir.File("t" + std::to_string(Round), S));
    ASSERT_EQ(EditorRows(FromFile), EditorRows(Loaded)) << "round " << Round;
  }
}

// The widest row an unwrapped load notes on the way sets the horizontal range as a count of
// the rows does (here after wrapping on and off again, which counts them anew).
TEST(TextRowsTest, UnwrappedLoadNotesTheWidestRow) {
  const std::vector<std::string> Texts = {
      std::string(3000, 'a'),
      "a\r\n" + std::string(400, '\t') + "b\r\n" + std::string(1500, 'c'),
      std::string(70000, 'y') + "\r\n" + std::string(300, '\t'),  // a TAB line across blocks
      "\x83" + std::string(200, '\t') + "\x88\x9f\tz\r\n\x83",
      "\t\r\nshort",
  };
  for (const std::string& S : Texts) {
    TEditor Loaded, Counted;
    for (TEditor* E : {&Loaded, &Counted}) E->SetBounds(601, 281);
    Loaded.Lines().LoadFromText(S);
    Counted.SetWordWrap(true);
    Counted.Lines().LoadFromText(S);
    Counted.SetWordWrap(false);
    ASSERT_EQ(EditorRows(Loaded), EditorRows(Counted));
    EXPECT_EQ(Loaded.MaxLeftCol(), Counted.MaxLeftCol()) << "text of " << S.size() << " bytes";
  }
}

// A file whose size is not known before it is read (a pipe) is read to its end all the same.
TEST(TextRowsTest, FileOfUnknownSizeIsReadToItsEnd) {
  TTempDir Dir;
  const std::string Path = Dir.Path("pipe");
  ASSERT_EQ(mkfifo(Path.c_str(), 0600), 0);
  std::mt19937 Random(7);
  const std::string S = RandomText(Random, 100000, true, false);
  std::thread Writer([&] { std::ofstream(Path, std::ios::binary) << S; });
  TEditor FromPipe, FromText;
  for (TEditor* E : {&FromPipe, &FromText}) {
    E->SetWrapByte(63);
    E->SetWordWrap(true);
  }
  FromPipe.Lines().LoadFromFile(Path);
  Writer.join();
  FromText.Lines().LoadFromText(S);
  EXPECT_EQ(EditorRows(FromPipe), EditorRows(FromText));
}

}  // namespace
