// Typed characters and input-method results through the window's messages: the byte classes,
// the ReadOnly, WantTabs and SoftTab gates, typing over a selection, and the per-byte echo
// of an input-method result, which must not insert the text a second time.
#include "editor_test_support.h"
#include "platform/exception.h"

namespace {

class TypingTest : public EditorTest {
 protected:
  TypingTest() { Focus(); }

  // One key as the window delivers it: the key, then its character byte.
  void Type(const std::string& S, int Shift = 0) {
    for (char C : S) E.WMChar(static_cast<unsigned char>(C), Shift);
  }
  // An input-method result followed by the per-byte echo the window sends when it is passed on.
  void Ime(const std::string& S) {
    if (E.WMImeResult(S)) Type(S);
  }
  std::string Text() { return E.Lines().GetTextStr(); }
};

TEST_F(TypingTest, CharacterBytesByClass) {
  struct Case {
    const char* What;
    std::string Bytes;
    std::string Want;  // the text after typing the bytes into "ab|cd"
  } Cases[] = {
      {"printable ASCII", "x~ ", "abx~ cd\r\n"},
      {"half-width katakana", "\xb1\xdf",
       "ab\xb1\xdf"
       "cd\r\n"},
      {"Backspace (Ctrl+H)", "\x08", "acd\r\n"},
      {"Return (Ctrl+M)", "\r", "ab\r\ncd\r\n"},
      {"lone lead and other high bytes", "\x82\xa0\x80\xa0\xe0\xff", "abcd\r\n"},
      {"Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z, Escape, DEL", "\x03\x16\x18\x1a\x1b\x7f", "abcd\r\n"},
      {"Tab without WantTabs is swallowed", "\t", "abcd\r\n"},
  };
  for (const Case& C : Cases) {
    SetText("abcd\r\n");
    E.SetCaretRow(0);
    E.SetCaretCol(2);
    Type(C.Bytes);
    EXPECT_EQ(Text(), C.Want) << C.What;
  }
}

TEST_F(TypingTest, TabGates) {
  struct Case {
    bool WantTabs, SoftTab;
    int Shift;
    std::string Want;
  } Cases[] = {
      {true, false, 0, "abc\tx\r\n"},
      {true, true, 0, "abc     x\r\n"},  // up to the next multiple of 8 bytes
      {true, false, ssShift, "abcx\r\n"},
      {true, false, ssCtrl, "abcx\r\n"},
      {false, false, 0, "abcx\r\n"},
  };
  for (const Case& C : Cases) {
    E.SetWantTabs(C.WantTabs);
    E.SetSoftTab(C.SoftTab);
    SetText("abcx\r\n");
    E.SetCaretRow(0);
    E.SetCaretCol(3);
    Type("\t", C.Shift);
    EXPECT_EQ(Text(), C.Want) << C.WantTabs << C.SoftTab << C.Shift;
  }
}

TEST_F(TypingTest, ReadOnlyBlocksEveryEditButNotTheCaret) {
  SetText("abcd\r\n");
  E.SetReadOnly(true);
  E.SetWantTabs(true);
  E.SetCaretCol(2);
  Type("x\x08\r\t");
  E.WMKeyDown(VK_DELETE, 0, false);
  EXPECT_FALSE(E.WMImeResult(DB));  // dropped, and so never echoed
  E.WMKeyDown(VK_RIGHT, ssShift, false);
  EXPECT_EQ(Text(), "abcd\r\n");
  EXPECT_EQ(E.GetSelText(), "c");
  EXPECT_FALSE(E.CanUndo());
}

TEST_F(TypingTest, TypingReplacesASelectionAndTabStretchesIt) {
  SetText("abcdef\r\n");
  E.SetCaretCol(1);
  for (int I = 0; I < 3; ++I) E.WMKeyDown(VK_RIGHT, ssShift, false);
  Type("X");
  EXPECT_EQ(Text(), "aXef\r\n");
  EXPECT_FALSE(E.Selected());

  E.SetWantTabs(true);
  E.SetSoftTab(true);
  E.SetCaretCol(0);
  E.WMKeyDown(VK_RIGHT, ssShift, false);
  E.WMKeyDown(VK_RIGHT, ssShift, false);
  Type("\t");  // the selection stays, stretched to the new caret place
  EXPECT_EQ(Text(), "aX      ef\r\n");
  EXPECT_TRUE(E.Selected());
  EXPECT_EQ(E.GetSelText(), "aX      ");
  Type("\x08");  // Backspace deletes the selection
  EXPECT_EQ(Text(), "ef\r\n");
  E.WMKeyDown(VK_RIGHT, ssShift, false);
  E.WMKeyDown(VK_DELETE, 0, false);  // so does Delete
  EXPECT_EQ(Text(), "f\r\n");
  E.WMKeyDown(VK_DELETE, ssShift | ssCtrl, false);
  EXPECT_EQ(Text(), "\r\n");
}

TEST_F(TypingTest, InputMethodResultIsInsertedOnceAndUndoneInOneStep) {
  SetText("ab\r\n");
  E.SetCaretCol(1);
  int Presses = 0;
  E.OnKeyPress = [&](TObject*, unsigned char&) { ++Presses; };
  const std::string Word = "\x93\xfa\x96\x7b\x8c\xea";  // three kanji; 0x7b is '{' on its own
  Ime(Word);
  EXPECT_EQ(Text(), "a" + Word + "b\r\n");
  EXPECT_EQ(Presses, 0);  // the echo neither inserts nor reaches the host
  EXPECT_EQ(E.CaretCol(), 7);
  Type("z");  // the count is used up: the next character is typed again
  EXPECT_EQ(Text(), "a" + Word + "zb\r\n");
  EXPECT_EQ(Presses, 1);
  E.Undo();
  EXPECT_EQ(Text(), "a" + Word + "b\r\n");
  E.Undo();
  EXPECT_EQ(Text(), "ab\r\n");
  // over a selection, the result replaces it
  E.SetCaretCol(0);
  E.WMKeyDown(VK_RIGHT, ssShift, false);
  Ime(DB);
  EXPECT_EQ(Text(), DB + "b\r\n");
}

TEST_F(TypingTest, AFailedInsertLeavesNoEchoToSwallow) {
  SetText("ab\r\n");
  E.OnChange = [](TObject*) { throw Exception("disk full"); };
  EXPECT_THROW(E.WMImeResult(DB), Exception);  // the window then passes nothing on
  E.OnChange = nullptr;
  Type("q");
  EXPECT_NE(Text().find('q'), std::string::npos);
}

TEST_F(TypingTest, OnKeyPressMayChangeOrCancelTheCharacter) {
  SetText("\r\n");
  E.OnKeyPress = [](TObject*, unsigned char& K) {
    if (K == 'a') K = 'A';
    if (K == 'x') K = 0;
  };
  Type("abx");
  EXPECT_EQ(Text(), "Ab\r\n");
}

}  // namespace
