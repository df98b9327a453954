// The file and clipboard commands: what each does with the editor, the page store and files.
#include "app/file_commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/page_store.h"
#include "app/title_list.h"
#include "editor/editor.h"
#include "editor/editor_strings.h"
#include "platform/exception.h"
#include "platform/message_box.h"
#include "platform/text_file_encoding.h"

const char* const kFileDialogFilter =
    "ＴＸＴファイル(*.TXT)|*.TXT|ＤＯＣファイル(*.DOC)|*.DOC|BASファイル(*.BAS)|*.BAS|"
    "PASファイル(*.PAS)|*.PAS|HTMファイル(*.HTM)|*.HTM|すべてのファイル(*.*)|*.*";

namespace {

const char* const kAcceptedPieces[] = {
    ".TXT", ".INI", ".DOC", ".HTM", ".txt", ".ini", ".doc", ".htm", ".csv", ".CSV", ".PAS", ".pas",
    ".bas", ".BAS", ".dof", ".DOF", ".DPR", ".dpr", ".CPP", ".cpp", ".asm", ".ASM", ".INC", ".inc"};

}  // namespace

bool IsAcceptedFileName(const std::string& Name) {
  // After a hit the test goes on four bytes later; any hit accepts, so the first one answers.
  for (size_t I = 0; I + 4 <= Name.size(); ++I)
    for (const char* P : kAcceptedPieces)
      if (Name.compare(I, 4, P) == 0) return true;
  return false;
}

std::string NotAcceptedMessage(const std::string& Name) {
  std::string Pieces;
  for (const char* P : kAcceptedPieces) Pieces += std::string(Pieces.empty() ? "" : " ") + P;
  return "ファイル " + Name +
         " は開けません。\n開くのは名前に次のどれかを含むファイルです"
         "（大文字と小文字は区別します）:\n" +
         Pieces;
}

void CheckRegularFile(const std::string& Name) {
  struct stat St {};
  if (stat(Name.c_str(), &St) != 0) return;  // reading reports what is wrong
  if (!S_ISREG(St.st_mode))
    throw EFileError("ファイル " + Name + " は普通のファイルではありません");
}

std::string LinkTarget(const std::string& Name) {
  std::string Path = Name;
  for (int Hops = 0; Hops < 40; ++Hops) {
    struct stat St {};
    if (lstat(Path.c_str(), &St) != 0 || !S_ISLNK(St.st_mode)) return Path;
    std::string Target(static_cast<size_t>(St.st_size > 0 ? St.st_size : 4096) + 1, '\0');
    const ssize_t N = readlink(Path.c_str(), &Target[0], Target.size());
    if (N < 0 || static_cast<size_t>(N) >= Target.size())
      throw EFileError("ファイル " + Name + " のリンクを読めません: " + std::strerror(errno));
    Target.resize(static_cast<size_t>(N));
    if (Target.empty() || Target[0] != '/') {
      const size_t Slash = Path.rfind('/');
      if (Slash != std::string::npos) Target = Path.substr(0, Slash + 1) + Target;
    }
    Path = Target;
  }
  throw EFileError("ファイル " + Name + " のリンクが多すぎます");
}

TFileCommands::TFileCommands(TEditor& Editor, TPageStore& Store, TTitleList& Titles)
    : FEditor(Editor), FStore(Store), FTitles(Titles) {
  OpenDialog1.Filter = kFileDialogFilter;
  SaveDialog1.Filter = kFileDialogFilter;
  SaveDialog1.DefaultExt = "txt";
}

bool TFileCommands::PageEmpty() const { return FEditor.GetTextLen() == 0; }

std::optional<std::string> TFileCommands::ReadOpenFile() const {
  if (!IsAcceptedFileName(OpenFileName)) {
    ShowMessageBox(NotAcceptedMessage(OpenFileName));
    return std::nullopt;
  }
  // a FIFO would block the reader forever, a directory means nothing as a page
  CheckRegularFile(OpenFileName);
  // UTF-8, as most text files here are, comes in as the clipboard's text does
  return TextFileToCp932(ReadFileBytes(OpenFileName));
}

void TFileCommands::LoadOpenFile(const std::string& Text) {
  FEditor.Lines().LoadFromText(Text);
  FEditor.SetFocus();
  FEditor.SetSelStart(0);
  for (int I; (I = FTitles.IndexOf("")) >= 0;) FTitles.Delete(I);
  FStore.SaveChanges();  // the opened text is a page now: on disk before the next command
}

void TFileCommands::Button2Click() {
  FEditor.SelectAll();
  FEditor.CopyToClipboard();
}

void TFileCommands::Button3Click() {
  // one edit, so a click too many is taken back by one undo
  FEditor.SelectAll();
  FEditor.ClearSelection();
}

void TFileCommands::Button4Click() {
  // the page as it is now: whatever happens while the dialog is open is not what was saved
  const std::string Text = FEditor.Lines().GetTextStr();
  SaveDialog1.OverwritePrompt = true;
  if (!SaveDialog1.Execute()) return;
  SaveFileName = SaveDialog1.FileName;
  // written whole or not at all; a link keeps pointing at the file that gets the text
  const std::string Target = LinkTarget(SaveFileName);
  // the new file would take the place of a FIFO or a device node
  CheckRegularFile(Target);
  WriteFileAtomic(Target, Text);
}

// Open and drop read the file whole before the page is stored: a file that is refused or
// cannot be read leaves the page, the titles and the index as they were.
void TFileCommands::Button5Click() {
  if (!OpenDialog1.Execute()) return;
  OpenFileName = OpenDialog1.FileName;
  const std::optional<std::string> Text = ReadOpenFile();
  if (!Text) return;
  FStore.Button1Click();
  if (!PageEmpty()) return;  // the title check refused: the page stays
  LoadOpenFile(*Text);
}

void TFileCommands::WMDropFiles(const std::vector<std::string>& Names) {
  if (Names.empty()) return;
  // only the last file is opened; a refused one changes nothing, not even the page's title
  OpenFileName = Names.back();
  const std::optional<std::string> Text = ReadOpenFile();
  if (!Text) return;
  if (!PageEmpty() && !FStore.CheckTitle()) return;
  if (!PageEmpty()) FStore.StoreCurrentPage(FStore.NewPageFileName(), true);
  LoadOpenFile(*Text);
}

void TFileCommands::Button7Click() {
  FStore.Button1Click();
  FEditor.PasteFromClipboard();
}

void TFileCommands::Button8Click() { FEditor.PasteFromClipboard(); }
void TFileCommands::K5Click() { FEditor.CopyToClipboard(); }
void TFileCommands::Cut1Click() { FEditor.CutToClipboard(); }
void TFileCommands::Paste2Click() { FEditor.PasteFromClipboard(); }
void TFileCommands::Delete2Click() { FEditor.ClearSelection(); }
