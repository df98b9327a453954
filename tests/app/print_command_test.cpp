// The print command: the editor's lines (not its rows) to the printer, cancel, and the output
// closed when printing fails.
#include "app/print_command.h"

#include <gtest/gtest.h>

#include "editor/editor.h"
#include "editor/editor_strings.h"
#include "platform/recording_backend.h"
#include "scripted_dialogs.h"

namespace {

using V = std::vector<std::string>;

class PrintCommandTest : public ::testing::Test {
 protected:
  PrintCommandTest() {
    auto Backend = std::make_unique<TRecordingBackend>(&E);
    E.SetBackend(std::move(Backend));
    E.SetBounds(601, 281);
  }
  TEditor E;
  TScriptedDialogs Dialogs;
  TPrintDialog PrintDialog1;
};

TEST_F(PrintCommandTest, LinesWalkedOnceAreTheLineViewsEntries) {
  const std::string Long(70, 'w');
  for (const std::string& Text :
       {std::string(), std::string("one"), std::string("a\r\n\r\nb\r\n"),
        Long + "\r\nshort\r\n" + Long, std::string(130, 'x') + "\x82\xa0\x82\xa0\tend\r\n",
        std::string("\r\n\r\n")}) {
    for (bool Wrap : {true, false}) {
      SCOPED_TRACE(Text + (Wrap ? " wrapped" : " unwrapped"));
      E.SetWordWrap(Wrap);
      E.SetWrapByte(20);
      E.Lines().SetTextStr(Text);
      V Walked, Entries;
      ForEachEditorLine(E, [&](std::string_view L) { Walked.emplace_back(L); });
      for (int I = 0; I < E.Lines().Count(); ++I) Entries.push_back(E.Lines().Get(I));
      EXPECT_EQ(Walked, Entries);
    }
  }
}

TEST_F(PrintCommandTest, PrintsEachLineOnANewPrintedLine) {
  E.SetWordWrap(true);
  E.SetWrapByte(20);
  E.Lines().SetTextStr(std::string(30, 'a') + "\r\nb\r\n");  // shown as three rows
  Print1Click(PrintDialog1, E);
  // the recording sheet is 80 wide and 10 high
  EXPECT_EQ(Dialogs.PrintLog,
            (V{"text 0 0 " + std::string(30, 'a'), "text 0 1 b", "end", "closed"}));
}

// The page may change while the dialog is open (the clipboard watch takes a copy): what
// is printed is the page the command was given.
TEST_F(PrintCommandTest, PrintsThePageAsItWasWhenTheDialogOpened) {
  E.Lines().SetTextStr("to print\r\n");
  Dialogs.WhileOpen = [&] { E.Lines().SetTextStr("copied meanwhile\r\n"); };
  Print1Click(PrintDialog1, E);
  EXPECT_EQ(Dialogs.PrintLog, (V{"text 0 0 to print", "end", "closed"}));
}

TEST_F(PrintCommandTest, CancelPrintsNothingAndFailuresCloseTheOutput) {
  E.Lines().SetTextStr("x\r\n");
  Dialogs.PrintOk = false;
  Print1Click(PrintDialog1, E);
  EXPECT_EQ(Dialogs.PrintDialogs, 1);
  EXPECT_TRUE(Dialogs.PrintLog.empty());

  Dialogs.PrintOk = true;
  Dialogs.FailOnText = true;
  EXPECT_THROW(Print1Click(PrintDialog1, E), std::runtime_error);
  EXPECT_EQ(Dialogs.PrintLog, V{"closed"}) << "aborted, not ended";

  Dialogs.PrintLog.clear();
  Dialogs.FailOnText = false;
  Dialogs.FailBegin = true;
  EXPECT_THROW(Print1Click(PrintDialog1, E), std::runtime_error);
  EXPECT_TRUE(Dialogs.PrintLog.empty());
}

}  // namespace
