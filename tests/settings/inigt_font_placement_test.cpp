// TIniGT's font and window placement entries: their keys, formats and fallbacks.
#include <gtest/gtest.h>

#include <functional>

#include "fake_window.h"
#include "settings/inigt.h"
#include "test_files.h"

namespace {

// Each test starts from and compares against this font, so a key that fails to parse must leave
// the matching attribute as set here.
TFont PlainFixedSys() {
  TFont F;
  F.SetName("FixedSys");
  F.SetHeight(-16);  // 12 points on a 96 pixels-per-inch screen
  F.SetStyle(0);
  F.SetColor(clBlack);
  return F;
}

class IniGTFontTest : public ::testing::Test {
 protected:
  IniGTFontTest() {
    Ini.SetFileName(File);
    // Counts OnChange notifications, which shows how often ReadFont changed the font as a whole.
    Font.OnChange = [this](TObject*) { ++Changes; };
  }

  TTempDir Dir;
  // Members initialise in declaration order, so Dir must stay above File.
  std::string File = Dir.File("velk.ini");
  TIniGT Ini;
  TFont Font = PlainFixedSys();
  int Changes = 0;
};

TEST_F(IniGTFontTest, WriteFontWritesFourKeysInOrder) {
  // Size=12 comes from height -16 at 96 pixels per inch (16 × 72 / 96). On another resolution the
  // expected text would differ.
  ASSERT_EQ(ScreenPixelsPerInch(), 96);
  // The file starts absent. The write creates it with CRLF line endings, and the colour is written
  // as 0x plus eight hex digits.
  Ini.WriteFont("belaro", "belarofont", PlainFixedSys());
  EXPECT_EQ(GetFile(File),
            "[belaro]\r\n"
            "belarofont.Name=FixedSys\r\n"
            "belarofont.Size=12\r\n"
            "belarofont.Style=0\r\n"
            "belarofont.Color=0x00000000\r\n");
}

TEST_F(IniGTFontTest, MissingEntryLeavesTheFontAlone) {
  // No file exists, so the font must stay unchanged and no change is notified.
  Ini.ReadFont("belaro", "belarofont", Font);
  EXPECT_EQ(Font, PlainFixedSys());
  EXPECT_EQ(Changes, 0);
}

TEST_F(IniGTFontTest, EachKeyReadsIntoItsAttribute) {
  const std::string Long(300, 'n');
  // 254 bytes plus one two-byte character make 256 bytes. Cutting at 255 would split the
  // character, so the expected name drops the whole character and keeps 254.
  const std::string DoubleOverEdge = std::string(254, 'n') + "\x82\xA0";
  const struct {
    const char* Key;
    std::string Stored;
    std::function<void(TFont&)> Expect;  // applied to PlainFixedSys() to get the result
  } Cases[] = {
      {"Name", "\xA2 Fixed \xA3", [](TFont& F) { F.SetName(" Fixed "); }},
      {"Name", "\"Courier New\"", [](TFont& F) { F.SetName("Courier New"); }},
      {"Name", "\"\" X \"\"", [](TFont& F) { F.SetName(" X "); }},
      {"Name", Long, [](TFont& F) { F.SetName(std::string(255, 'n')); }},
      {"Name", DoubleOverEdge, [](TFont& F) { F.SetName(std::string(254, 'n')); }},
      {"Size", "9", [](TFont& F) { F.SetHeight(-12); }},
      {"Size", "abc", [](TFont&) {}},
      {"Style", "3", [](TFont& F) { F.SetStyle(fsBold | fsItalic); }},
      {"Style", "0x105", [](TFont& F) { F.SetStyle(5); }},
      {"Color", "12345678", [](TFont& F) { F.SetColor(0x345678); }},
      {"Color", "0x80000008", [](TFont& F) { F.SetColor(clWindowText); }},
      {"Color", "junk", [](TFont&) {}},
  };
  for (const auto& C : Cases) {
    // The trace is cut to 20 characters so the 300-byte name does not flood the output.
    SCOPED_TRACE(std::string(C.Key) + "=" + C.Stored.substr(0, 20));
    // Each case writes a one-key file, so the other three attributes are missing and must keep
    // their PlainFixedSys values. Expected cases: a fenced name keeps its blanks; Size 9 gives
    // height -12; Style 0x105 keeps 5; Color reads eight hex digits after two skipped characters;
    // unparsable values change nothing.
    PutFile(File, "[belaro]\r\nbelarofont." + std::string(C.Key) + "=" + C.Stored + "\r\n");
    TFont Got = PlainFixedSys();
    Ini.ReadFont("belaro", "belarofont", Got);
    TFont Expected = PlainFixedSys();
    C.Expect(Expected);
    EXPECT_EQ(Got, Expected);
  }
}

TEST_F(IniGTFontTest, FontChangesOnceAndTheFenceComesBack) {
  PutFile(File,
          "[belaro]\r\nbelarofont.Name=Courier\r\nbelarofont.Size=20\r\n"
          "belarofont.Style=1\r\nbelarofont.Color=0x000000FF\r\n");
  // The fence is set before ReadFont, and the test checks afterwards that the caller's fence is
  // still reported.
  Ini.SetFence(fnDoubleQuote);
  Ini.ReadFont("belaro", "belarofont", Font);
  // All four attributes change, but OnChange fires only once.
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Font.Name(), "Courier");
  EXPECT_EQ(Font.Size(), 20);
  EXPECT_EQ(Font.Style(), fsBold);
  EXPECT_EQ(Font.Color(), clRed);
  EXPECT_EQ(Ini.Fence(), fnDoubleQuote);
}

TEST_F(IniGTFontTest, FontRoundTrip) {
  TFont Written;
  Written.SetName("\x82\x6C\x82\x72 \x95\x5C");  // double-byte name with a 0x5C trail byte
  Written.SetSize(14);
  Written.SetStyle(fsItalic | fsUnderline | fsStrikeOut);
  // clHighlightText must survive the write as 0x plus eight hex digits and the read back.
  Written.SetColor(clHighlightText);
  Ini.WriteFont("belaro", "belarofont2", Written);
  Ini.ReadFont("belaro", "belarofont2", Font);
  EXPECT_EQ(Font, Written);
}

// A hand-edited size beyond any use is clamped, and what is written back at exit is that
// clamped size, never a number wrapped round to the other sign.
TEST_F(IniGTFontTest, HostileSizesAreClampedAndWrittenBackWhole) {
  const struct {
    const char* Stored;
    int Size;
  } Cases[] = {
      {"2000000000", kMaxFontSize},   {"-2000000000", -kMaxFontSize}, {"2147483647", kMaxFontSize},
      {"-2147483648", -kMaxFontSize}, {"501", kMaxFontSize},          {"500", 500},
      {"12", 12},                     {"-12", -12},
  };
  // Each stored size is read, then written back. Negative sizes clamp to -kMaxFontSize, as
  // positive ones clamp to kMaxFontSize.
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Stored);
    PutFile(File, "[belaro]\r\nbelarofont.Size=" + std::string(C.Stored) + "\r\n");
    TFont Got = PlainFixedSys();
    Ini.ReadFont("belaro", "belarofont", Got);
    EXPECT_EQ(Got.Size(), C.Size);
    Ini.WriteFont("belaro", "belarofont", Got);
    // The written line must hold the clamped size as exact text, so a value such as 2147483647 is
    // written as kMaxFontSize.
    EXPECT_NE(GetFile(File).find("belarofont.Size=" + std::to_string(C.Size) + "\r\n"),
              std::string::npos)
        << GetFile(File);
  }
}

class IniGTPlacementTest : public ::testing::Test {
 protected:
  IniGTPlacementTest() {
    Ini.SetFileName(File);
    // The fields are flags, show command, maximised position and normal rectangle. These are the
    // values the eight keys of WritePlacement carry.
    Window.Current = {2, swShowMaximized, {-1, -1}, {10, 20, 611, 402}};
  }

  TTempDir Dir;
  std::string File = Dir.File("velk.ini");
  TIniGT Ini;
  TFakeWindow Window;
};

TEST_F(IniGTPlacementTest, WritePlacementWritesEightKeysInOrder) {
  // XSize and YSize receive the rectangle's right and bottom (611, 402) as they stand, not a width
  // or height. swShowMaximized is written as 3.
  Ini.WritePlacement("velk", "velkfirm", Window);
  EXPECT_EQ(GetFile(File),
            "[velk]\r\n"
            "velkfirm.Flags=2\r\n"
            "velkfirm.Show=3\r\n"
            "velkfirm.MaxX=-1\r\n"
            "velkfirm.MaxY=-1\r\n"
            "velkfirm.X=10\r\n"
            "velkfirm.Y=20\r\n"
            "velkfirm.XSize=611\r\n"
            "velkfirm.YSize=402\r\n");
  // Writing only reads the window's placement and never sets it.
  EXPECT_TRUE(Window.Sets.empty());
}

TEST_F(IniGTPlacementTest, MissingEntrySetsTheCurrentPlacementAgain) {
  const TWindowPlacement Before = Window.Current;
  // Even with no entry, ReadPlacement sets the window once, with its placement unchanged.
  Ini.ReadPlacement("velk", "velkfirm", Window);
  ASSERT_EQ(Window.Sets.size(), 1u);
  EXPECT_EQ(Window.Sets[0], Before);
}

TEST_F(IniGTPlacementTest, EachKeyReadsIntoItsField) {
  PutFile(File,
          "[VELK]\r\nvelkfirm.show=1\r\nvelkfirm.X=0x10\r\nvelkfirm.YSize=abc\r\n"
          "velkfirm.MaxY=-300\r\nvelkfirm.XSize=$400\r\n");
  // The section "[VELK]" and the key "show" still match "velk" and "Show". X=0x10 gives 16 and
  // XSize=$400 gives 1024. YSize=abc keeps 402, and show=1 gives swShowNormal.
  Ini.ReadPlacement("velk", "velkfirm", Window);
  ASSERT_EQ(Window.Sets.size(), 1u);
  const TWindowPlacement Expected{2, swShowNormal, {-1, -300}, {16, 20, 1024, 402}};
  EXPECT_EQ(Window.Sets[0], Expected);
}

TEST_F(IniGTPlacementTest, PlacementRoundTrip) {
  // Negative coordinates must survive the round trip unchanged.
  Window.Current = {0, swShowMinimized, {-8, -8}, {-1200, -30, -600, 347}};
  Ini.WritePlacement("velk", "velkfirm", Window);
  TFakeWindow Other;
  // Other starts with a default placement, so equality proves that all eight fields were read.
  Ini.ReadPlacement("velk", "velkfirm", Other);
  EXPECT_EQ(Other.Current, Window.Current);
}

}  // namespace
