// Line lists: the abstract TStrings and the stored TStringList with objects and sorting.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"

// Splits text into lines at CR LF, a lone CR or a lone LF; a final line break adds no line.
std::vector<std::string> SplitLines(std::string_view Text);

// How often the byte B occurs in Text.
size_t CountByte(std::string_view Text, char B);

// Case-insensitive comparison of CP932 bytes: ASCII letters fold, double-byte characters
// compare as they are.
int CompareTextCp932(const std::string& A, const std::string& B);

// The system calls the file helpers open, write, sync, rename and delete through; a test swaps
// them to make them fail, or to count them and stop the process at any one of them.
struct TFileCalls {
  int (*Open)(const char* Path, int Flags);
  int (*Fsync)(int Fd);
  ssize_t (*Write)(int Fd, const void* Buf, size_t Count);
  int (*Rename)(const char* From, const char* To);
  int (*Unlink)(const char* Path);
};
TFileCalls& FileCalls();

// Opens FileName for reading without reading it, to learn whether it can be read at all.
// Only a regular file is accepted, and the open never blocks, so a FIFO or a device under
// the name cannot hang us. Raises EFileError naming the file, with the error number (ENOENT
// for a missing file).
void CheckReadableFile(const std::string& FileName, bool FollowLinks = true);

// Reads a whole regular file, opened as CheckReadableFile does; without FollowLinks a
// symbolic link is refused rather than followed. Raises EFileError naming the file.
std::string ReadFileBytes(const std::string& FileName, bool FollowLinks = true);

// Writes a whole file through a temporary file in the same directory that is flushed,
// synced and renamed over the old one, so the old file stays whole when writing fails. A
// new file is made readable and writable by its owner only; a replaced one keeps its
// permissions. A name that is a symbolic link stays one: the file it points to gets the new
// contents, as long as MayFollowLink allows each link on the way; otherwise nothing is
// written. Raises EFileError naming the file.
void WriteFileAtomic(const std::string& FileName, const std::string& Bytes);

// The kernel's rule for links in shared directories (protected_symlinks): a link is followed
// when the user owns it, when its directory is not both world-writable and sticky, or when
// the link's owner owns the directory too. A link planted in /tmp by another user is not.
bool MayFollowLink(uid_t LinkOwner, uid_t DirOwner, mode_t DirMode, uid_t User);

class TStrings : public TObject {
 public:
  ~TStrings() override = default;

  virtual int Count() const = 0;
  virtual std::string Get(int Index) const = 0;
  virtual void Put(int Index, const std::string& S);
  virtual intptr_t GetObject(int Index) const;
  virtual void PutObject(int Index, intptr_t AObject);
  virtual void Insert(int Index, const std::string& S) = 0;
  virtual void InsertObject(int Index, const std::string& S, intptr_t AObject);
  virtual void Delete(int Index) = 0;
  virtual void Clear() = 0;
  virtual int Add(const std::string& S);
  virtual int AddObject(const std::string& S, intptr_t AObject);
  // Index of the first string equal to S ignoring letter case, or -1.
  virtual int IndexOf(const std::string& S) const;
  // Every line followed by CR LF.
  virtual std::string GetTextStr() const;
  // Replaces the lines with those of S (split by SplitLines).
  virtual void SetTextStr(const std::string& S);
  virtual void Assign(const TStrings& Source);
  virtual void LoadFromFile(const std::string& FileName);
  virtual void SaveToFile(const std::string& FileName) const;

  std::string Strings(int Index) const { return Get(Index); }
  std::string Text() const { return GetTextStr(); }
  void SetText(const std::string& S) { SetTextStr(S); }
  void AddStrings(const TStrings& Source);
  void Exchange(int Index1, int Index2);
  void Move(int CurIndex, int NewIndex);

  // Update brackets: the first BeginUpdate and the last EndUpdate call SetUpdateState.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

 protected:
  virtual void SetUpdateState(bool /*Updating*/) {}
  [[noreturn]] static void IndexError(int Index);

 private:
  int FUpdateCount = 0;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
 public:
  TStringList() = default;

  int Count() const override { return static_cast<int>(FItems.size()); }
  std::string Get(int Index) const override;
  // Reference access for hot paths that read rows without copying.
  const std::string& Ref(int Index) const {
    if (static_cast<size_t>(Index) >= FItems.size()) CheckIndex(Index);  // raises
    return FItems[static_cast<size_t>(Index)].S;
  }
  void Put(int Index, const std::string& S) override;
  intptr_t GetObject(int Index) const override;
  void PutObject(int Index, intptr_t AObject) override;
  void Insert(int Index, const std::string& S) override;
  void InsertObject(int Index, const std::string& S, intptr_t AObject) override;
  void Delete(int Index) override;
  void Clear() override;
  int Add(const std::string& S) override;
  int AddObject(const std::string& S, intptr_t AObject) override;
  int IndexOf(const std::string& S) const override;
  void SetTextStr(const std::string& S) override;
  std::string GetTextStr() const override;

  // Sorted lists keep their strings in CompareTextCp932 order and insert at the sorted place.
  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
  // In a sorted list: true and the index when found, else false and the insertion point.
  bool Find(const std::string& S, int& Index) const;
  void Sort();

  // Appends Count empty items at once (for loaders that fill them afterwards).
  void AppendEmpty(int N);
  // Replaces the lines with Lines, taken over without a copy (a sorted list places each),
  // with one change notification, as SetTextStr does. Lines is left empty.
  void SetLines(std::vector<std::string>&& Lines);
  // The same for the lines that Produce hands, one by one, to the function it is given, each
  // copied once into the list (a loader's own buffer is reused for the next line); room for
  // Expected lines is made first.
  template <class TProduce>
  void SetLinesFrom(size_t Expected, TProduce Produce);
  // Deletes every line Drop answers true for in one pass, the others keeping their order and
  // objects, with one change notification when any goes. Answers how many went.
  template <class TDrop>
  int DeleteLinesIf(TDrop Drop);

  // Counts every change of the lines (also inside update brackets): a copy taken at one count
  // is still true as long as the count stays.
  uint64_t ChangeCount() const { return FChangeCount; }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  void SetUpdateState(bool Updating) override;
  void Changing();
  void Changed();

 private:
  struct TItem {
    std::string S;
    intptr_t Object = 0;
  };
  int Compare(const std::string& A, const std::string& B) const;
  void InsertItem(int Index, const std::string& S, intptr_t AObject);
  void CheckIndex(int Index) const;

  std::vector<TItem> FItems;
  uint64_t FChangeCount = 0;
  bool FSorted = false;
  TDuplicates FDuplicates = dupIgnore;
};

template <class TProduce>
void TStringList::SetLinesFrom(size_t Expected, TProduce Produce) {
  BeginUpdate();
  try {
    Clear();
    if (FSorted) {
      Produce([this](const std::string& L) { Add(L); });
    } else {
      Changing();
      FItems.reserve(Expected);
      Produce([this](const std::string& L) { FItems.push_back(TItem{L, 0}); });
      Changed();
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

template <class TDrop>
int TStringList::DeleteLinesIf(TDrop Drop) {
  size_t Kept = 0;
  const size_t N = FItems.size();
  while (Kept < N && !Drop(static_cast<const std::string&>(FItems[Kept].S))) ++Kept;
  if (Kept == N) return 0;
  Changing();
  for (size_t I = Kept + 1; I < N; ++I)
    if (!Drop(static_cast<const std::string&>(FItems[I].S))) FItems[Kept++] = std::move(FItems[I]);
  FItems.resize(Kept);
  Changed();
  return static_cast<int>(N - Kept);
}
