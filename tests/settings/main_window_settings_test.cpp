// The main window's whole settings through velk.ini: first run, a full round trip, the file.
#include <gtest/gtest.h>

#include "fake_window.h"
#include "platform/codepage.h"
#include "platform/strings.h"
#include "settings/inigt.h"
#include "test_files.h"

namespace {

// What the main window keeps, read and written in the order the window does it.
struct TMainWindowSettings {
  bool WrapAtEdge = true;  // CheckBox2
  bool AutoTitle = false;  // CheckBox3
  bool StayOnTop = false;  // CheckBox4
  int WrapWidth = 0;       // SpinEdit1
  TFont EditorFont;        // memo1
  TFont SpareFont;         // Memo2
  TFakeWindow Window;      // Form1

  // These defaults are what a first run must give back. SpareFont keeps TFont's default colour,
  // which the written file shows as 0x80000008.
  TMainWindowSettings() {
    EditorFont.SetName("FixedSys");
    EditorFont.SetHeight(-15);
    EditorFont.SetColor(clBlack);
    SpareFont.SetName(Utf8ToCp932("ＭＳ Ｐゴシック"));
    SpareFont.SetHeight(-15);
    Window.Current = {0, swShowNormal, {-1, -1}, {1, 5, 609, 411}};
  }

  // The keys here must match those in Write one for one. A key that differs would read its default
  // on every run.
  void Read(TIniGT& Ini) {
    WrapAtEdge = Ini.ReadBool("BOOL", "BOOL2", true);
    AutoTitle = Ini.ReadBool("BOOL", "BOOL3", false);
    StayOnTop = Ini.ReadBool("BOOL", "BOOL4", false);
    WrapWidth = Ini.ReadInteger("MOJI", "MOJISUU", 0);
    Ini.ReadFont("belaro", "belarofont", EditorFont);
    Ini.ReadFont("belaro", "belarofont2", SpareFont);
    Ini.ReadPlacement("velk", "velkfirm", Window);
  }

  // On a fresh file the sections appear in this order: BOOL, MOJI, belaro, velk.
  void Write(TIniGT& Ini) const {
    Ini.WriteBool("BOOL", "BOOL2", WrapAtEdge);
    Ini.WriteBool("BOOL", "BOOL3", AutoTitle);
    Ini.WriteBool("BOOL", "BOOL4", StayOnTop);
    Ini.WriteInteger("MOJI", "MOJISUU", WrapWidth);
    Ini.WriteFont("belaro", "belarofont", EditorFont);
    Ini.WriteFont("belaro", "belarofont2", SpareFont);
    Ini.WritePlacement("velk", "velkfirm", Window);
  }
};

class MainWindowSettingsTest : public ::testing::Test {
 protected:
  // Set up as the main window sets up its settings component.
  std::unique_ptr<TIniGT> NewIni() {
    // Each read or write builds a new instance, so only the file links one step to the next.
    // Because SetFileName comes before Loaded, the given name is kept.
    auto Ini = std::make_unique<TIniGT>(&Owner);
    Ini->SetDefaultDir(ddApplication);
    Ini->SetFileName(File);
    Ini->SetFence(fnParenthesis);
    Ini->Loaded();
    return Ini;
  }

  TTempDir Dir;
  // Declared after Dir, which must be constructed first.
  std::string File = Dir.File("velk.ini");
  TComponent Owner;
};

TEST_F(MainWindowSettingsTest, FirstRunGivesTheDefaultsAndWritesNothing) {
  TMainWindowSettings Fresh, Read;
  Read.Read(*NewIni());
  EXPECT_TRUE(Read.WrapAtEdge);
  EXPECT_FALSE(Read.AutoTitle);
  EXPECT_FALSE(Read.StayOnTop);
  EXPECT_EQ(Read.WrapWidth, 0);
  EXPECT_EQ(Read.EditorFont, Fresh.EditorFont);
  EXPECT_EQ(Read.SpareFont, Fresh.SpareFont);
  EXPECT_EQ(Read.Window.Current, Fresh.Window.Current);
  // Reading the defaults must not create a file.
  EXPECT_FALSE(std::filesystem::exists(File));
}

TEST_F(MainWindowSettingsTest, EverySettingComesBack) {
  TMainWindowSettings Written;
  Written.WrapAtEdge = false;
  Written.AutoTitle = true;
  Written.StayOnTop = true;
  Written.WrapWidth = 10;
  Written.EditorFont.SetName(Utf8ToCp932("ＭＳ ゴシック"));
  Written.EditorFont.SetSize(14);
  Written.EditorFont.SetStyle(fsBold);
  Written.EditorFont.SetColor(clNavy);
  Written.SpareFont.SetName("Courier New");
  Written.SpareFont.SetColor(clWindowText);
  // A negative X must round trip through the placement keys.
  Written.Window.Current = {2, swShowMaximized, {-4, -4}, {-300, 40, 301, 446}};
  Written.Write(*NewIni());

  TMainWindowSettings Read;
  Read.Read(*NewIni());
  EXPECT_EQ(Read.WrapAtEdge, Written.WrapAtEdge);
  EXPECT_EQ(Read.AutoTitle, Written.AutoTitle);
  EXPECT_EQ(Read.StayOnTop, Written.StayOnTop);
  EXPECT_EQ(Read.WrapWidth, Written.WrapWidth);
  EXPECT_EQ(Read.EditorFont, Written.EditorFont);
  EXPECT_EQ(Read.SpareFont, Written.SpareFont);
  EXPECT_EQ(Read.Window.Current, Written.Window.Current);
}

TEST_F(MainWindowSettingsTest, TheFileHoldsExactlyTheTwentyKeys) {
  // Height -15 at 96 pixels per inch is written as Size=11 (15 × 72 / 96 = 11.25, cut to 11).
  ASSERT_EQ(ScreenPixelsPerInch(), 96);
  TMainWindowSettings Defaults;
  Defaults.Write(*NewIni());
  const std::string Gothic = Utf8ToCp932("ＭＳ Ｐゴシック");
  // The file holds 3 + 1 + 4 + 4 + 8 = 20 keys under four headers, with a blank line before each
  // later section.
  EXPECT_EQ(GetFile(File),
            "[BOOL]\r\nBOOL2=1\r\nBOOL3=0\r\nBOOL4=0\r\n"
            "\r\n[MOJI]\r\nMOJISUU=0\r\n"
            "\r\n[belaro]\r\n"
            "belarofont.Name=FixedSys\r\nbelarofont.Size=11\r\nbelarofont.Style=0\r\n"
            "belarofont.Color=0x00000000\r\n"
            "belarofont2.Name=" +
                Gothic +
                "\r\nbelarofont2.Size=11\r\nbelarofont2.Style=0\r\n"
                "belarofont2.Color=0x80000008\r\n"
                "\r\n[velk]\r\n"
                "velkfirm.Flags=0\r\nvelkfirm.Show=1\r\nvelkfirm.MaxX=-1\r\nvelkfirm.MaxY=-1\r\n"
                "velkfirm.X=1\r\nvelkfirm.Y=5\r\nvelkfirm.XSize=609\r\nvelkfirm.YSize=411\r\n");
  // Writing everything again changes nothing.
  Defaults.Write(*NewIni());
  // 20 keys, 4 headers and 3 blank lines make 27. Rewriting the same values adds no line.
  EXPECT_EQ(SplitLines(GetFile(File)).size(), 27u);
}

TEST_F(MainWindowSettingsTest, HandEditedFileKeepsItsOtherLines) {
  // LF line endings, a lower-case section, blanks around '=', a comment and unknown keys.
  PutFile(File,
          "; my settings\n[bool]\nbool2 = 0\nBOOL4=1\nmine=keep\n\n[Other]\nx=1\n"
          "[MOJI]\nMOJISUU=0x1F\n");
  TMainWindowSettings S;
  S.Read(*NewIni());
  // bool2 = 0 in "[bool]" matches BOOL2 and reads as false, and MOJISUU=0x1F reads as 31.
  EXPECT_FALSE(S.WrapAtEdge);
  EXPECT_TRUE(S.StayOnTop);
  EXPECT_EQ(S.WrapWidth, 31);
  S.Write(*NewIni());
  const std::string Text = GetFile(File);
  // rfind from position 0 tests that the text starts with this prefix. Existing lines keep their
  // place and the case of their keys, and come out with CRLF. The new BOOL3 goes at the end of its
  // section. MOJISUU is rewritten as decimal 31.
  EXPECT_EQ(Text.rfind("; my settings\r\n[bool]\r\nbool2=0\r\nBOOL4=1\r\nmine=keep\r\nBOOL3=0\r\n"
                       "\r\n[Other]\r\nx=1\r\n[MOJI]\r\nMOJISUU=31\r\n",
                       0),
            0u)
      << Text;
}

}  // namespace
