// The file commands: the file-name test, open, drop, save as and clear, on the real editor
// with dialogs answered by a script (no display).
#include "app/file_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "app/clipboard_watch.h"
#include "app/editor_page.h"
#include "page_store_test_support.h"
#include "platform/clipboard.h"
#include "platform/codepage.h"
#include "platform/error_box.h"
#include "platform/exception.h"
#include "platform/recording_backend.h"
#include "scripted_dialogs.h"

namespace {

// M is the marker line the index uses between records, so expected index contents below read as
// short vectors such as {M, "Notes", "qe", M, M}.
const std::string M = kRecordMarker;
using V = std::vector<std::string>;

// The table shows a name is accepted when a listed extension, spelled all in lower or all in upper
// case, occurs anywhere in the whole string. "C:\\my.docs\\a.exe" passes through the ".doc" inside
// ".docs". "notes.Txt" and "a.TxT" fail because mixed case matches neither spelling.
TEST(IsAcceptedFileNameTest, Table) {
  const struct {
    const char* Name;
    bool Accepted;
  } Cases[] = {
      {"readme.TXT", true},
      {"notes.Txt", false},
      {"page.html", true},  // holds ".htm"
      {"C:\\my.docs\\a.exe", true},
      {"/home/u/dir.cpp/notes", true},  // anywhere in the whole path
      {".txt", true},
      {"txt", false},
      {"a.t", false},
      {"", false},
      {"a.tx", false},
      {"a.TxT", false},
      {"a.Doc", false},
      {"\x82\xa0.txt", true},
      {"a.text", false},
      {"..txt", true},  // the piece starts one byte after a mismatch
  };
  for (const auto& C : Cases) EXPECT_EQ(IsAcceptedFileName(C.Name), C.Accepted) << C.Name;
  // Twelve extensions, each in both spellings, are checked behind a one-letter stem. That gives 24
  // names, all of which must be accepted.
  for (const char* P : {".TXT", ".INI", ".DOC", ".HTM", ".txt", ".ini", ".doc", ".htm",
                        ".csv", ".CSV", ".PAS", ".pas", ".bas", ".BAS", ".dof", ".DOF",
                        ".DPR", ".dpr", ".CPP", ".cpp", ".asm", ".ASM", ".INC", ".inc"})
    EXPECT_TRUE(IsAcceptedFileName(std::string("x") + P)) << P;
}

// The fixture runs the real editor with a recording backend, a page, a page store and the file
// commands on top of them. Dialogs are answered from Dialogs.Answers, and error boxes land in
// Errors instead of being shown.
class FileCommandsTest : public PageStoreTest {
 protected:
  void SetUp() override {
    PageStoreTest::SetUp();
    // The raw pointer is taken before ownership moves into E, so B stays usable for as long as E
    // holds the backend; B never owns it.
    auto Backend = std::make_unique<TRecordingBackend>(&E);
    B = Backend.get();
    E.SetBackend(std::move(Backend));
    E.SetBounds(601, 281);
    E.SetWordWrap(true);
    E.SetWrapByte(63);
    Page = std::make_unique<TEditorPage>(E);
    EStore = std::make_unique<TPageStore>(*Page, Titles, Index, Scratch);
    // The callback reads the fixture's Auto at every call, so a table case switches automatic
    // titles just by assigning Auto before it runs a command.
    EStore->AutoTitle = [this] { return Auto; };
    Commands = std::make_unique<TFileCommands>(E, *EStore, Titles);
    // TearDown puts the handler back to nullptr, so a later test's error cannot reach this
    // fixture's Errors after the fixture is gone.
    SetErrorBoxHandler(
        [this](const std::string&, const std::string& Msg) { Errors.push_back(Msg); });
  }
  void TearDown() override {
    SetErrorBoxHandler(nullptr);
    PageStoreTest::TearDown();
  }
  std::string Text() { return E.Lines().GetTextStr(); }
  // The command is passed as a member-function pointer, so tables can list commands. It is invoked
  // through Dispatch, the same way Drop sends WMDropFiles.
  void Run(void (TFileCommands::*Command)()) {
    Dispatch([&] { (Commands.get()->*Command)(); });
  }
  void Drop(const V& Names) {
    Dispatch([&] { Commands->WMDropFiles(Names); });
  }
  // A case of a table: no messages, the titles Listed, an empty index, Page in the editor.
  void StartCase(const std::string& Page, const V& Listed = {}) {
    Messages.clear();
    Titles.Clear();
    Index.Clear();
    for (const auto& T : Listed) Titles.Add(T);
    E.Lines().SetTextStr(Page);
  }

  // Members are destroyed in reverse order, so Commands, EStore and Page go before the editor E
  // they refer to.
  TEditor E;
  TRecordingBackend* B = nullptr;
  std::unique_ptr<TEditorPage> Page;
  std::unique_ptr<TPageStore> EStore;
  std::unique_ptr<TFileCommands> Commands;
  // Each entry in Answers is {accepted, name} and is used in order, one per dialog. Shown records
  // how every dialog was set up when it opened.
  TScriptedDialogs Dialogs;
  std::vector<std::string> Errors;
};

// Both dialogs share one filter. Only the save dialog adds "txt" as a default extension, and no
// name is remembered before the first command.
TEST_F(FileCommandsTest, DialogsAreSetUpAsTheMenuShowsThem) {
  EXPECT_EQ(Commands->OpenDialog1.Filter, kFileDialogFilter);
  EXPECT_EQ(Commands->SaveDialog1.Filter, kFileDialogFilter);
  EXPECT_EQ(Commands->OpenDialog1.FilterIndex, 1);
  EXPECT_EQ(Commands->OpenDialog1.DefaultExt, "");
  EXPECT_EQ(Commands->SaveDialog1.DefaultExt, "txt");
  EXPECT_TRUE(Commands->OpenFileName.empty() && Commands->SaveFileName.empty());
}

struct TOpenCase {
  const char* Name;
  std::string Page;  // the current page before
  V Listed;          // titles before
  bool Auto;
  std::string File;  // the name chosen ("" = cancel)
  std::optional<std::string> Message;
  // A stored page adds four index lines; the drop table shows a drop adds five, because of its
  // extra marker.
  bool Stored;        // the page went into the store
  std::string After;  // the editor afterwards
};

TEST_F(FileCommandsTest, OpenTable) {
  const std::string Body = "file line\r\nsecond\r\n";
  // The in-use check ignores case: page "Notes" is refused when "notes" is listed. With automatic
  // titles on, the same clash stores the page and opens the file instead of refusing.
  const TOpenCase Cases[] = {
      {"empty page", "", {}, false, "readme.TXT", std::nullopt, false, Body},
      {"titled page is stored first",
       "Notes\r\nx\r\n",
       {},
       false,
       "readme.TXT",
       std::nullopt,
       true,
       Body},
      {"name not accepted: told, with the name",
       "Notes\r\n",
       {},
       false,
       "notes.Txt",
       NotAcceptedMessage("notes.Txt"),
       false,
       "Notes\r\n"},
      {"name not accepted, automatic title: the page keeps its title",
       "\r\nx\r\n",
       {},
       true,
       "notes.Txt",
       NotAcceptedMessage("notes.Txt"),
       false,
       "\r\nx\r\n"},
      {"title in use",
       "Notes\r\n",
       {"notes"},
       false,
       "readme.TXT",
       kMsgTitleInUse,
       false,
       "Notes\r\n"},
      {"empty first line",
       "\r\nx\r\n",
       {},
       false,
       "readme.TXT",
       kMsgEmptyFirstLine,
       false,
       "\r\nx\r\n"},
      {"title in use, automatic title",
       "Notes\r\n",
       {"Notes"},
       true,
       "readme.TXT",
       std::nullopt,
       true,
       Body},
      {"cancel", "Notes\r\n", {}, false, "", std::nullopt, false, "Notes\r\n"},
  };
  WriteFile("readme.TXT", Body);
  WriteFile("notes.Txt", "other\r\n");
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    StartCase(C.Page, C.Listed);
    Auto = C.Auto;
    // An empty File stands for a cancelled dialog: the answer is then not accepted.
    Dialogs.Answers.push_back({!C.File.empty(), C.File});
    Run(&TFileCommands::Button5Click);
    EXPECT_EQ(Text(), C.After);
    EXPECT_EQ(Messages, C.Message ? V{*C.Message} : V{});
    // Refused, cancelled and empty pages store nothing, so the index stays at 0; a stored page
    // leaves exactly 4 lines.
    EXPECT_EQ(Index.Count(), C.Stored ? 4 : 0);
    // These checks apply only when the file's body replaced the page. In that case the page file
    // is already written, the caret is at row 0, column 0, and the editor holds the focus.
    if (C.After == Body) {
      EXPECT_EQ(ReadFile(kCurrentPageFile), Body) << "on disk before the next command";
      EXPECT_EQ(E.CaretRow(), 0);
      EXPECT_EQ(E.CaretCol(), 0);
      EXPECT_TRUE(B->Focused());
    }
    // The name is kept even when it is refused or the title is in use, so the next dialog opens on
    // it.
    if (!C.File.empty()) {
      EXPECT_EQ(Commands->OpenFileName, C.File);
    }
  }
  // Every refusal here is a message box, recorded in Messages; no case may raise an error box.
  EXPECT_TRUE(Errors.empty());
}

// The first open replaces an empty page, so nothing is stored. The cancelled second dialog still
// starts on "a.txt", and the text typed in between stays.
TEST_F(FileCommandsTest, CancelAfterAnOpenChangesNothingAndTheDialogShowsTheLastName) {
  WriteFile("a.txt", "A\r\n");
  Dialogs.Answers = {{true, "a.txt"}, {false, ""}};
  Run(&TFileCommands::Button5Click);
  E.Lines().SetTextStr("changed\r\n");
  Run(&TFileCommands::Button5Click);
  EXPECT_EQ(Text(), "changed\r\n");
  EXPECT_EQ(Commands->OpenFileName, "a.txt");
  ASSERT_EQ(Dialogs.Shown.size(), 2u);
  EXPECT_EQ(Dialogs.Shown[1].FileName, "a.txt");
  EXPECT_FALSE(Dialogs.Shown[1].Save);
  EXPECT_EQ(Titles.Count(), 0);
}

// Before opening, empty titles are removed from the list; only "kept" remains.
TEST_F(FileCommandsTest, OpenDeletesEmptyTitles) {
  WriteFile("a.txt", "A\r\n");
  Titles.Add("");
  Titles.Add("");
  Titles.Add("kept");
  Dialogs.Answers = {{true, "a.txt"}};
  Run(&TFileCommands::Button5Click);
  EXPECT_EQ(All(Titles), V{"kept"});
}

// Names that cannot be read as a page (a FIFO would block the reader forever, a missing
// file): refused with the name before anything is stored.
TEST_F(FileCommandsTest, OpenAndDropRefuseWhatIsNoRegularFile) {
  ASSERT_EQ(mkfifo("pipe.txt", 0600), 0);
  ASSERT_EQ(mkdir("dir.txt", 0700), 0);
  // "/dev/null.txt" is tried only on systems that have /dev/null.
  for (const char* Name : {"pipe.txt", "dir.txt", "/dev/null.txt"}) {
    if (std::string(Name) == "/dev/null.txt" && !Exists("/dev/null")) continue;
    // Each name is tried both by the open dialog and by a drop. Both paths must leave the page,
    // the index and the titles untouched and raise one error that names the file.
    for (bool ByDrop : {false, true}) {
      SCOPED_TRACE(std::string(Name) + (ByDrop ? " dropped" : " opened"));
      Errors.clear();
      Index.Clear();
      E.Lines().SetTextStr("Notes\r\n");
      if (ByDrop) {
        Drop({Name});
      } else {
        Dialogs.Answers = {{true, Name}};
        Run(&TFileCommands::Button5Click);
      }
      EXPECT_EQ(Text(), "Notes\r\n");
      EXPECT_EQ(Index.Count(), 0);
      EXPECT_EQ(Titles.Count(), 0);
      ASSERT_EQ(Errors.size(), 1u);
      EXPECT_NE(Errors[0].find(Name), std::string::npos) << Errors[0];
      Titles.Clear();
    }
  }
}

// Only the last dropped name counts. With one.txt then three.exe nothing is opened, and a refused
// name is reported instead of the empty first line.
TEST_F(FileCommandsTest, DropTable) {
  WriteFile("one.txt", "One\r\n");
  WriteFile("two.txt", "Two\r\n");
  WriteFile("three.txt", "Three\r\n");
  WriteFile("three.exe", "Binary\r\n");
  const std::string Refused = NotAcceptedMessage("three.exe");
  const struct {
    const char* Name;
    std::string Page;
    bool Auto;
    V Files;
    std::optional<std::string> Message;
    std::string After;
    V IndexAfter;  // "qe" stands for the page-file name
  } Cases[] = {
      {"three files: the last one",
       "",
       false,
       {"one.txt", "two.txt", "three.txt"},
       std::nullopt,
       "Three\r\n",
       {}},
      {"titled page stored with an extra marker",
       "Notes\r\n",
       false,
       {"one.txt"},
       std::nullopt,
       "One\r\n",
       {M, "Notes", "qe", M, M}},
      {"empty first line", "\r\nx\r\n", false, {"one.txt"}, kMsgEmptyFirstLine, "\r\nx\r\n", {}},
      {"empty first line, name not accepted: the name is what is told",
       "\r\nx\r\n",
       false,
       {"three.exe"},
       Refused,
       "\r\nx\r\n",
       {}},
      {"name not accepted, automatic title: no date line either",
       "\r\nx\r\n",
       true,
       {"three.exe"},
       Refused,
       "\r\nx\r\n",
       {}},
      {"title in use, automatic title, name not accepted",
       "Notes\r\n",
       true,
       {"three.exe"},
       Refused,
       "Notes\r\n",
       {}},
      {"last name not accepted", "", false, {"one.txt", "three.exe"}, Refused, "", {}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    // With automatic titles on, "Notes" is listed beforehand, so a page titled "Notes" clashes.
    StartCase(C.Page, C.Auto ? V{"Notes"} : V{});
    Auto = C.Auto;
    Drop(C.Files);
    EXPECT_EQ(Text(), C.After);
    EXPECT_EQ(Messages, C.Message ? V{*C.Message} : V{});
    V Got = All(Index);
    // The third index line is the generated page-file name. Its contents must be the page before
    // the drop, and it is then replaced by "qe" so the table does not depend on the generated
    // name.
    if (Got.size() > 2 && IsPageFileName(Got[2])) {
      EXPECT_EQ(ReadFile(Got[2]), C.Page);
      Got[2] = "qe";
    }
    EXPECT_EQ(Got, C.IndexAfter);
    // These checks apply only when the last file's body reached the editor: the current-page file
    // must already hold it.
    if (C.After == ReadFile(C.Files.back())) {
      EXPECT_EQ(ReadFile(kCurrentPageFile), C.After) << "on disk before the next command";
    }
    // Even a refused last name becomes OpenFileName.
    EXPECT_EQ(Commands->OpenFileName, C.Files.back());
  }
  EXPECT_TRUE(Errors.empty());
}

// A file in UTF-8 becomes the page the clipboard would make of its text; any other file comes
// in byte for byte; saving writes the page's CP932 bytes either way.
TEST_F(FileCommandsTest, Utf8FilesOpenAndDropAsCp932Pages) {
  const struct {
    const char* Name;
    std::string File;
    std::string Page;
  } Cases[] = {
      {"CP932", "\x93\xfa\x96\x7b\r\n", "\x93\xfa\x96\x7b\r\n"},
      {"UTF-8", "\xe6\x97\xa5\xe6\x9c\xac\r\n", "\x93\xfa\x96\x7b\r\n"},
      {"UTF-8 with a byte-order mark", "\xef\xbb\xbf\xe6\x97\xa5\xe6\x9c\xac\r\nabc",
       "\x93\xfa\x96\x7b\r\nabc"},
      {"ASCII", "abc\r\n", "abc\r\n"},
      {"CP932 half-width kana, no UTF-8", "\xb1\xb2\xb3\r\n", "\xb1\xb2\xb3\r\n"},
      {"a character CP932 lacks", "x\xf0\x9f\x98\x80\r\n", "x&#128512;\r\n"},
  };
  for (const auto& C : Cases) {
    for (bool ByDrop : {false, true}) {
      SCOPED_TRACE(std::string(C.Name) + (ByDrop ? " dropped" : " opened"));
      // An empty page is stored by neither command, so each pass starts from the same state.
      StartCase("");
      WriteFile("f.txt", C.File);
      if (ByDrop) {
        Drop({"f.txt"});
      } else {
        Dialogs.Answers = {{true, "f.txt"}};
        Run(&TFileCommands::Button5Click);
      }
      EXPECT_EQ(Text(), C.Page);
      // The page file gets the converted bytes, not the file's original ones.
      EXPECT_EQ(ReadFile(kCurrentPageFile), C.Page);
      // Saving writes the page's bytes. For the UTF-8 cases the saved file therefore differs from
      // the one opened, and matches C.Page.
      Dialogs.Answers = {{true, "saved.txt"}};
      Run(&TFileCommands::Button4Click);
      EXPECT_EQ(ReadFile("saved.txt"), C.Page);
    }
  }
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(FileCommandsTest, SaveAsWritesThePageAndAsksBeforeReplacing) {
  E.Lines().SetTextStr("memo\r\n\x82\xa0\r\nlast\r\n");
  const std::string Page = Text();
  // Three dialogs are answered in order: a first save, a save over the same name, then a cancel.
  Dialogs.Answers = {{true, "memo.txt"}, {true, "memo.txt"}, {false, ""}};
  Run(&TFileCommands::Button4Click);
  EXPECT_EQ(ReadFile("memo.txt"), Page);
  EXPECT_EQ(Commands->SaveFileName, "memo.txt");
  E.Lines().SetTextStr("second\r\n");
  Run(&TFileCommands::Button4Click);
  EXPECT_EQ(ReadFile("memo.txt"), "second\r\n");
  Run(&TFileCommands::Button4Click);  // cancelled: nothing written
  EXPECT_EQ(ReadFile("memo.txt"), "second\r\n");
  ASSERT_EQ(Dialogs.Shown.size(), 3u);
  for (const auto& S : Dialogs.Shown) {
    EXPECT_TRUE(S.Save);
    // Every save dialog asks before replacing and adds "txt"; the second save replaced "memo.txt"
    // because the script accepted it.
    EXPECT_TRUE(S.OverwritePrompt);
    EXPECT_EQ(S.DefaultExt, "txt");
  }
  // The second dialog starts on the name saved last.
  EXPECT_EQ(Dialogs.Shown[1].FileName, "memo.txt");
  // the page is neither stored nor changed
  EXPECT_EQ(Text(), "second\r\n");
  // Saving neither stores the page nor lists a title.
  EXPECT_EQ(Index.Count(), 0);
  EXPECT_EQ(Titles.Count(), 0);
  EXPECT_TRUE(Errors.empty());
}

// A name copied in another program while the dialog is open becomes a page (the watch is
// on); the file still gets the page the command was given.
TEST_F(FileCommandsTest, SaveAsWritesThePageItWasChosenForWhateverIsCopiedMeanwhile) {
  TMemoryClipboard Board;
  TClipboard* Old = SetClipboard(&Board);
  // The checkbox starts checked, so the watch acts on what is copied.
  TCheckBox CheckBox1(nullptr, true);
  TStringList Memo3;
  TClipboardWatch Watch(*EStore, CheckBox1, Memo3);
  E.Lines().SetTextStr("page to save\r\nbody\r\n");
  // WhileOpen runs while the save dialog is up. It puts outside text on the clipboard and fires
  // one watch tick, so the page could change under the open dialog.
  Dialogs.WhileOpen = [&] {
    Board.PutFromOutside("a name to paste");
    Watch.Timer2Timer();
  };
  Dialogs.Answers = {{true, "saved.txt"}};
  Run(&TFileCommands::Button4Click);
  // The hook is cleared and the global clipboard restored before the checks, so no later dialog or
  // clipboard user in this test reaches Board.
  Dialogs.WhileOpen = nullptr;
  SetClipboard(Old);
  EXPECT_EQ(ReadFile("saved.txt"), "page to save\r\nbody\r\n");
  EXPECT_TRUE(Errors.empty());
}

// Saving through a link writes the file it points to and keeps the link itself. This covers a
// direct link, a link to a link, and a relative link in "sub" that resolves from its own
// directory.
TEST_F(FileCommandsTest, SaveAsKeepsLinksAndOldFilesWhole) {
  WriteFile("target.txt", "old");
  ASSERT_EQ(symlink("target.txt", "link.txt"), 0);
  ASSERT_EQ(symlink("link.txt", "link2.txt"), 0);
  ASSERT_EQ(mkdir("sub", 0700), 0);
  ASSERT_EQ(symlink("../target.txt", "sub/up.txt"), 0);
  E.Lines().SetTextStr("new text\r\n");
  for (const char* Name : {"link.txt", "link2.txt", "sub/up.txt"}) {
    SCOPED_TRACE(Name);
    WriteFile("target.txt", "old");
    Dialogs.Answers = {{true, Name}};
    Run(&TFileCommands::Button4Click);
    struct stat St {};
    ASSERT_EQ(lstat(Name, &St), 0);
    EXPECT_TRUE(S_ISLNK(St.st_mode));
    EXPECT_EQ(ReadFile("target.txt"), "new text\r\n");
  }
  // a name that cannot be written: an error naming it, the old file whole, no leftovers
  ASSERT_EQ(mkdir("taken.txt", 0700), 0);
  WriteFile("taken.txt/inside", "keep");
  ASSERT_EQ(mkfifo("pipe.txt", 0600), 0);
  ASSERT_EQ(symlink("pipe.txt", "to_pipe.txt"), 0);
  // The failing names are a directory, a name in a missing directory, a FIFO and a link to that
  // FIFO. Answers are queued first, then one save runs per name.
  const V Bad = {"taken.txt", "nodir/x.txt", "pipe.txt", "to_pipe.txt"};
  for (const auto& Name : Bad) Dialogs.Answers.push_back({true, Name});
  for (size_t I = 0; I < Bad.size(); ++I) Run(&TFileCommands::Button4Click);
  ASSERT_EQ(Errors.size(), Bad.size());
  for (size_t I = 0; I < Bad.size(); ++I)
    EXPECT_NE(Errors[I].find(I == 3 ? "pipe.txt" : Bad[I]), std::string::npos) << Errors[I];
  EXPECT_EQ(ReadFile("taken.txt/inside"), "keep");
  struct stat Pipe {};
  ASSERT_EQ(lstat("pipe.txt", &Pipe), 0);
  EXPECT_TRUE(S_ISFIFO(Pipe.st_mode)) << "a FIFO is not replaced by a file";
  // No file whose name contains ".tmp" may be left in the directory after the failed saves.
  for (const auto& F : std::filesystem::directory_iterator("."))
    EXPECT_EQ(F.path().filename().string().find(".tmp"), std::string::npos) << F.path();
}

// Clearing drops the page outright: nothing goes to the index and no box is shown.
TEST_F(FileCommandsTest, ClearEmptiesThePageWithoutStoringIt) {
  E.Lines().SetTextStr("Notes\r\nbody\r\n");
  Run(&TFileCommands::Button3Click);
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(Index.Count(), 0);
  EXPECT_TRUE(Messages.empty());
}

// The base fixture is extended with an in-memory clipboard. It is installed after the base SetUp
// and the old one restored before the base TearDown, so the base fixture never sees it.
class ClipboardCommandsTest : public FileCommandsTest {
 protected:
  void SetUp() override {
    FileCommandsTest::SetUp();
    OldBoard = SetClipboard(&Board);
  }
  void TearDown() override {
    SetClipboard(OldBoard);
    FileCommandsTest::TearDown();
  }
  TMemoryClipboard Board;
  TClipboard* OldBoard = nullptr;
};

// The clipboard gets the page with CR LF turned into LF, while the editor keeps the whole page
// selected.
TEST_F(ClipboardCommandsTest, CopyAllLeavesThePageSelected) {
  E.Lines().SetTextStr("Notes\r\n\x82\xa0 two\r\n");
  Run(&TFileCommands::Button2Click);
  EXPECT_EQ(Board.GetText(), CrLfToLf(Text()));  // the desktop's line ends
  EXPECT_TRUE(E.Selected());
  EXPECT_EQ(E.GetSelText(), Text());
}

// New page and paste stores a titled page (4 index lines) and leaves only the pasted text. When
// the title is in use it falls back to a plain paste at the caret, giving "pastedNotes\r\n".
TEST_F(ClipboardCommandsTest, PasteAndNewPageAndPasteTable) {
  const struct {
    const char* Name;
    void (TFileCommands::*Command)();
    std::string Page;
    V Listed;
    const char* Message;
    std::string After;
    bool Stored;
  } Cases[] = {
      {"paste into an empty page", &TFileCommands::Button8Click, "", {}, nullptr, "pasted", false},
      {"paste at the caret",
       &TFileCommands::Button8Click,
       "Notes\r\n",
       {},
       nullptr,
       "pastedNotes\r\n",
       false},
      {"new page and paste on an empty page",
       &TFileCommands::Button7Click,
       "",
       {},
       nullptr,
       "pasted",
       false},
      {"new page and paste on a titled page",
       &TFileCommands::Button7Click,
       "Notes\r\n",
       {},
       nullptr,
       "pasted",
       true},
      {"new page refused: pasted into the page",
       &TFileCommands::Button7Click,
       "Notes\r\n",
       {"notes"},
       kMsgTitleInUse,
       "pastedNotes\r\n",
       false},
      {"context menu paste", &TFileCommands::Paste2Click, "", {}, nullptr, "pasted", false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    StartCase(C.Page, C.Listed);
    // The caret goes to 0, so a plain paste lands before any existing text.
    E.SetSelStart(0);
    Board.PutFromOutside("pasted");
    Run(C.Command);
    EXPECT_EQ(Text(), C.After);
    EXPECT_EQ(Messages, C.Message ? V{C.Message} : V{});
    EXPECT_EQ(Index.Count(), C.Stored ? 4 : 0);
  }
}

// The selection is "bc" (start 1, length 2). Copy leaves the text alone, and cut gives "adef". The
// same range then selects "de", so delete gives "af" and leaves the clipboard holding "bc".
TEST_F(ClipboardCommandsTest, ContextMenuCopyCutAndDeleteWorkOnTheSelection) {
  E.Lines().SetTextStr("abcdef\r\n");
  E.SetSelStart(1);
  E.SetSelLength(2);
  Run(&TFileCommands::K5Click);
  EXPECT_EQ(Board.GetText(), "bc");
  EXPECT_EQ(Text(), "abcdef\r\n");
  Run(&TFileCommands::Cut1Click);
  EXPECT_EQ(Board.GetText(), "bc");
  EXPECT_EQ(Text(), "adef\r\n");
  E.SetSelStart(1);
  E.SetSelLength(2);
  Run(&TFileCommands::Delete2Click);
  EXPECT_EQ(Text(), "af\r\n");
  EXPECT_EQ(Board.GetText(), "bc") << "delete leaves the clipboard alone";
}

}  // namespace
