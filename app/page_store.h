// The page store: the current page, the title list, the page index, page files and the
// three state files, with the steps every page-storing command shares.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/title_list.h"
#include "platform/rich_text_lines.h"
#include "platform/strings.h"

// The words that frame and strike out index records.
extern const char* const kRecordMarker;   // "HYSBLUEXXENENE"
extern const char* const kDeletedMarker;  // "hyshyshysxxx"

// The state files, in the current directory.
extern const char* const kCurrentPageFile;  // "PRO[-1]"
extern const char* const kIndexFile;        // "PROXX"
extern const char* const kTitleFile;        // "PROZZ"

// The messages the store shows.
extern const char* const kMsgEmptyFirstLine;
extern const char* const kMsgTitleInUse;
extern const char* const kMsgSwitchFailed;
// Heads the list of files that are there but could not be read at start.
extern const char* const kMsgUnreadableFiles;
// Said at start when the index or the title list cannot be read, and heads the refusal of a
// command that would store or take out a page then.
extern const char* const kMsgPagesHeld;

// What the store needs of the editor that holds the current page.
class TPageEditor {
 public:
  virtual ~TPageEditor() = default;
  virtual TStrings& Lines() = 0;
  // The whole text, as the line view gives it in one piece.
  virtual std::string Text() { return Lines().GetTextStr(); }
  virtual void SetText(const std::string& S) { Lines().SetTextStr(S); }
  // Caret to a byte offset of the whole text (0 = start).
  virtual void SetSelStart(int Pos) = 0;
  virtual void SetFocus() = 0;
};

// True for a page-file name the store is willing to open or delete: "qe", an optional
// "-", then one to ten ASCII digits. Anything else may name a file that is not ours.
bool IsPageFileName(const std::string& Name);

// Reads a page file named by the index. Only a valid page-file name that is a regular file
// in the current directory is read, and a symbolic link is not followed; anything else
// raises EFileError without reading it.
std::string ReadPageFile(const std::string& Name);

class TPageStore {
 public:
  TPageStore(TPageEditor& Editor, TTitleList& Titles, TRichTextLines& Index, TStrings& Scratch);
  TPageStore(const TPageStore&) = delete;
  TPageStore& operator=(const TPageStore&) = delete;

  // Whether pages get an automatic title (the automatic-title check box).
  std::function<bool()> AutoTitle;
  // Told of every page file the store writes (name and bytes) and of every one it removes,
  // so that a copy of the pages kept in memory stays true without reading them again.
  std::function<void(const std::string& FileName, const std::string& Bytes)> OnPageFileWritten;
  std::function<void(const std::string& FileName)> OnPageFileRemoved;

  // The page-file name generator's seed; 0 at start and never taken from the clock.
  uint32_t RandSeed() const { return FRandSeed; }
  void SetRandSeed(uint32_t Seed) { FRandSeed = Seed; }

  // Makes sure the current (non-empty) page has a title not yet in use, inserting the
  // automatic title when that is on; false after a refusing message.
  bool CheckTitle();
  // The local date and time as a title.
  std::string AutomaticTitle() const;
  // A page-file name no file uses yet.
  std::string NewPageFileName();
  // Stores the current page under FileName; ExtraMarker for a store caused by a file drop.
  // Answers where its title went in the title list. The page file, the index, the title
  // list and the (now empty) current page are on disk when it returns.
  // Raises EFileError (kMsgPagesHeld) while the index or the title list is held.
  int StoreCurrentPage(const std::string& FileName, bool ExtraMarker);
  // Writes the state files whose contents differ from what was last written or read, in
  // the order that keeps every page reachable if the process dies between two writes: the
  // index, then the title list, then the current page. A command that changes the store
  // ends with it (a capture, open and drop call it once the new page is in the editor). A
  // failing write raises EFileError and stops there; the next call writes the rest.
  void SaveChanges();

  // The New command.
  void Button1Click();
  // The title list's selection moved to Chosen (by mouse or keyboard). With PageFile, of the
  // records of a title listed more than once the one of that page file is taken out (a
  // search found that very page); without it, or when it has no record, the first one.
  void ListBox1Click(int Chosen, const std::string& PageFile = std::string());
  // The backup: the three state files as they are (those that may be replaced).
  void Timer1Timer();

  // The index rebuilt from the title list: for each title a record marker followed by the
  // title and file-name lines of every record of that title (compared with letter case), in
  // index order; then one closing marker. Linear in the sizes of both lists.
  void CompactIndex(TStrings& Out) const;

  // Start: the current page, the index and the title list from the state files, then the
  // deleted markers purged and the title of a record the list lost listed again. A missing
  // file leaves its part empty without a word. A file that is there but cannot be read (no
  // right to, an I/O error, not a regular file) leaves its part empty too, is never replaced
  // in this run, and is named, with the reason, in one EFileError raised once everything else
  // is read. The index and the title list are held together: when either cannot be read,
  // neither is replaced and no page is stored or taken out in this run (see MayStore), since
  // a page stored then could not be found again.
  void ReadStateFiles();
  // Whether pages may be stored and taken out: not while the index or the title list is held.
  bool MayStore() const { return FHeld.empty(); }
  // Raises EFileError naming the held file unless MayStore().
  void CheckMayStore() const;
  // Whether the state file Name may be written: not when it was there but unreadable at
  // start, since replacing it would throw away what it holds.
  bool MayReplace(const std::string& Name) const;
  // Removes every index line equal to the deleted marker ignoring letter case.
  void PurgeDeletedMarkers();

  TPageEditor& Editor() { return FEditor; }
  TTitleList& Titles() { return FTitles; }
  TRichTextLines& Index() { return FIndex; }

 private:
  // The index line of T's record: the first line equal to T (ignoring letter case) that
  // follows a record marker, else the first line equal to T at all; -1 when there is none.
  // A PageFile given picks the line equal to T that the file's name follows, when there is one.
  int FindTitleLine(const std::string& T, const std::string& PageFile = std::string()) const;
  bool TitleInUse(const std::string& T) const;
  // The records of a title the list holds several times, given the marker lines that lead
  // to it: each page file once, as the marker line before the record's title.
  std::vector<int> RecordsOfRepeatedTitle(const std::vector<int>& Markers) const;
  void DeleteEmptyFirstTitle();
  // A kill after a page was stored but before the emptied (or next) current page was
  // written leaves that page twice: under its title and still current. The current copy
  // goes when it equals a page file of its own title byte for byte, so the page is found
  // once and the next store is not refused for a title in use.
  void DropCurrentPageStoredTwice();

  // The three state files, by number: the current page, the index, the title list.
  enum TStateFile { sfPage, sfIndex, sfTitles, sfCount };
  uint64_t ListChangeCount(TStateFile Which) const;
  bool Changed(TStateFile Which) const;
  // A page being taken out becomes the current page, in the editor and on disk, before its
  // title and record go; when that write fails the editor is put back and the page stays
  // stored, so it is not there twice.
  void TakeIntoEditor(const std::string& Bytes);
  // Writes one state file when it changed (or always), unless it may not be replaced.
  void SaveStateFile(TStateFile Which, bool Always = false);
  // The writes of a page taken out (or of a title dropped): the title list before the index,
  // so that a listed title always leads to its record on disk; a record left without its
  // title is listed again at the next start. The current page is on disk already.
  void SaveTakenOut();
  // Start: a record whose title the list does not hold (more records of a title than entries)
  // gets its title listed again, when its page file is there. A kill between the two writes
  // of a store (the index first) or of a take-out (the title list first) leaves such a
  // record; its page may be current too, and then the current copy goes (see
  // DropCurrentPageStoredTwice), as if the take-out had not begun.
  void ListUnlistedRecords();

  TPageEditor& FEditor;
  TTitleList& FTitles;
  TRichTextLines& FIndex;
  TStrings& FScratch;
  uint32_t FRandSeed = 0;
  std::vector<std::string> FUnreadable;  // state files kept as they are in this run
  std::string FHeld;  // the unreadable index or title list, by name: no page is stored
  // What each state file holds as far as we know: written or read by us; unknown at first.
  // The current page by its bytes, the index and the title list by the change count of the
  // list they were written or read at.
  std::optional<std::string> FPageOnDisk;
  std::optional<uint64_t> FListOnDisk[sfCount];
};
