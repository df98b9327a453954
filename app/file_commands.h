// The file and clipboard commands of the main menu and the editor's context menu: copy all,
// clear, save as, open, new page and paste, paste, file drops, copy, cut and delete.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

class TEditor;
class TPageStore;
class TTitleList;

// The file-name test of opening and dropping: true when some four consecutive bytes of the
// whole name, compared with letter case, are one of the accepted pieces (".TXT", ".txt",
// ".htm", ...). The bytes are those the file system gives.
bool IsAcceptedFileName(const std::string& Name);

// What opening or dropping a file whose name IsAcceptedFileName refuses tells the user: the
// name and which names are opened.
std::string NotAcceptedMessage(const std::string& Name);

// The filter of the open and save dialogs.
extern const char* const kFileDialogFilter;

// Raises EFileError naming Name when it exists but is no regular file (a FIFO, a device, a
// directory): reading one could block or means nothing as a page, and saving would put a
// file in its place.
void CheckRegularFile(const std::string& Name);

// Where a save to Name has to write so that a symbolic link stays a link: the end of its
// chain of links (Name itself when it is none).
std::string LinkTarget(const std::string& Name);

class TFileCommands {
 public:
  TFileCommands(TEditor& Editor, TPageStore& Store, TTitleList& Titles);
  TFileCommands(const TFileCommands&) = delete;
  TFileCommands& operator=(const TFileCommands&) = delete;

  void Button2Click();  // copy all
  void Button3Click();  // clear
  void Button4Click();  // save as
  void Button5Click();  // open
  void Button7Click();  // new page, then paste
  void Button8Click();  // paste
  void K5Click();       // context menu: copy
  void Cut1Click();     // context menu: cut
  void Paste2Click();   // context menu: paste
  void Delete2Click();  // context menu: delete
  // Files dropped on the main window, in the order the desktop gives them.
  void WMDropFiles(const std::vector<std::string>& Names);

  TOpenDialog OpenDialog1;
  TSaveDialog SaveDialog1;
  std::string OpenFileName;  // chosen last in the open dialog or dropped
  std::string SaveFileName;  // saved to last

 private:
  bool PageEmpty() const;
  // The page OpenFileName gives, read before anything changes: a name that is not accepted
  // is told in a message (no text), a file that cannot be read raises with its name.
  std::optional<std::string> ReadOpenFile() const;
  // Steps shared by open and drop once the page is out of the way: the file's text into the
  // editor, the focus and the caret to the start, empty titles out of the list.
  void LoadOpenFile(const std::string& Text);

  TEditor& FEditor;
  TPageStore& FStore;
  TTitleList& FTitles;
};
