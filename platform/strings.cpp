// Line list operations shared by every list of lines in the program.
#include "platform/strings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/codepage.h"
#include "platform/exception.h"

namespace {

// The first CR or LF in [P, End), or End. Sixteen bytes are looked at in one step: lines of
// titles and index entries are short, and a state file holds hundreds of thousands of them.
const char* FindLineBreak(const char* P, const char* End) {
#if defined(__SSE2__)
  const __m128i Cr = _mm_set1_epi8('\r'), Lf = _mm_set1_epi8('\n');
  while (End - P >= 16) {
    const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P));
    const int Mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(V, Cr), _mm_cmpeq_epi8(V, Lf)));
    if (Mask != 0) return P + __builtin_ctz(static_cast<unsigned>(Mask));
    P += 16;
  }
#endif
  while (P < End && *P != '\r' && *P != '\n') ++P;
  return P;
}

}  // namespace

size_t CountByte(std::string_view Text, char B) {
  const char* P = Text.data();
  const char* const End = P + Text.size();
  size_t Count = 0;
#if defined(__SSE2__)
  // each match takes one from a byte lane, and the lanes are added up before any can wrap
  const __m128i Want = _mm_set1_epi8(B), Zero = _mm_setzero_si128();
  while (End - P >= 16) {
    __m128i Lanes = Zero;
    for (int Round = 0; Round < 255 && End - P >= 16; ++Round, P += 16) {
      const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P));
      Lanes = _mm_sub_epi8(Lanes, _mm_cmpeq_epi8(V, Want));
    }
    const __m128i Sums = _mm_sad_epu8(Lanes, Zero);
    Count += static_cast<size_t>(_mm_cvtsi128_si32(Sums)) +
             static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(Sums, 8)));
  }
#endif
  for (; P < End; ++P) Count += *P == B;
  return Count;
}

std::vector<std::string> SplitLines(std::string_view Text) {
  std::vector<std::string> Lines;
  const char* P = Text.data();
  const char* const End = P + Text.size();
  while (P < End) {
    const char* Break = FindLineBreak(P, End);
    Lines.emplace_back(P, static_cast<size_t>(Break - P));
    if (Break < End) Break += (*Break == '\r' && Break + 1 < End && Break[1] == '\n') ? 2 : 1;
    P = Break;
  }
  return Lines;
}

int CompareTextCp932(const std::string& A, const std::string& B) {
  const size_t N = std::min(A.size(), B.size());
  bool Trail = false;
  for (size_t I = 0; I < N; ++I) {
    auto X = static_cast<unsigned char>(A[I]);
    auto Y = static_cast<unsigned char>(B[I]);
    if (!Trail) {
      if (X >= 'A' && X <= 'Z') X = static_cast<unsigned char>(X + 32);
      if (Y >= 'A' && Y <= 'Z') Y = static_cast<unsigned char>(Y + 32);
    }
    if (X != Y) return X < Y ? -1 : 1;
    Trail = !Trail && IsDBCSLeadByte(static_cast<unsigned char>(A[I]));
  }
  if (A.size() == B.size()) return 0;
  return A.size() < B.size() ? -1 : 1;
}

TFileCalls& FileCalls() {
  static TFileCalls Calls{
      [](const char* Path, int Flags) { return ::open(Path, Flags); },
      [](int Fd) { return ::fsync(Fd); },
      [](int Fd, const void* Buf, size_t Count) { return ::write(Fd, Buf, Count); },
      [](const char* From, const char* To) { return ::rename(From, To); },
      [](const char* Path) { return ::unlink(Path); }};
  return Calls;
}

namespace {

// The descriptor of a regular file opened for reading, closed on every way out.
class TReadFd {
 public:
  TReadFd(const std::string& FileName, bool FollowLinks) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever
    int Flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (FollowLinks ? 0 : O_NOFOLLOW);
    Fd = FileCalls().Open(FileName.c_str(), Flags);
    if (Fd < 0) {
      int E = errno;
      throw EFileError("ファイル " + FileName + " を開けません: " + std::strerror(E), E);
    }
    struct stat St {};
    if (fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode)) {
      close(Fd);
      throw EFileError("ファイル " + FileName + " は通常のファイルではありません");
    }
    Size = St.st_size > 0 ? static_cast<size_t>(St.st_size) : 0;
  }
  TReadFd(const TReadFd&) = delete;
  TReadFd& operator=(const TReadFd&) = delete;
  ~TReadFd() { close(Fd); }

  int Fd;
  size_t Size = 0;  // as the file was when opened
};

}  // namespace

void CheckReadableFile(const std::string& FileName, bool FollowLinks) {
  TReadFd File(FileName, FollowLinks);
}

std::string ReadFileBytes(const std::string& FileName, bool FollowLinks) {
  TReadFd File(FileName, FollowLinks);
  // Read straight into room made once for the size the file has; a file that grows or
  // shrinks meanwhile is still read to its end, whatever that turns out to be.
  std::string Data;
  Data.resize(File.Size + 1);
  size_t Have = 0;
  for (;;) {
    if (Have == Data.size()) Data.resize(Data.size() + 65536);
    ssize_t Got = read(File.Fd, &Data[Have], Data.size() - Have);
    if (Got < 0 && errno == EINTR) continue;
    if (Got < 0) {
      int E = errno;
      throw EFileError("ファイル " + FileName + " を読めません: " + std::strerror(E), E);
    }
    if (Got == 0) break;
    Have += static_cast<size_t>(Got);
  }
  Data.resize(Have);
  return Data;
}

namespace {

std::string DirectoryOf(const std::string& Path) {
  auto Slash = Path.rfind('/');
  if (Slash == std::string::npos) return ".";
  return Slash == 0 ? "/" : Path.substr(0, Slash);
}

// The file a rename must replace: a name that is a symbolic link stays one, and its target
// gets the new contents (a dangling link is replaced). Renaming over the target never lets
// the kernel look at the link, so its guard for shared directories is applied here, to every
// link on the way: another user's link in a world-writable sticky directory is refused.
std::string ReplaceablePath(const std::string& FileName) {
  std::string Path = FileName;
  for (int Hop = 0; Hop < 40; ++Hop) {
    struct stat Link {};
    if (lstat(Path.c_str(), &Link) != 0 || !S_ISLNK(Link.st_mode)) break;
    const std::string Dir = DirectoryOf(Path);
    struct stat Parent {};
    if (stat(Dir.c_str(), &Parent) != 0 ||
        !MayFollowLink(Link.st_uid, Parent.st_uid, Parent.st_mode, geteuid()))
      throw EFileError("ファイル " + FileName + " に書き込めません: " + Path +
                           " は共有ディレクトリに置かれた他のユーザーのシンボリックリンクです",
                       EACCES);
    std::vector<char> Target(static_cast<size_t>(Link.st_size > 0 ? Link.st_size : 255) + 2);
    ssize_t N = readlink(Path.c_str(), Target.data(), Target.size());
    if (N < 0 || static_cast<size_t>(N) >= Target.size()) break;  // changed under us
    std::string Next(Target.data(), static_cast<size_t>(N));
    Path = Next[0] == '/' ? Next : Dir + "/" + Next;
  }
  if (Path == FileName) return FileName;
  // the end of the links as checked, not the name walked again: a link swapped meanwhile is
  // not followed unchecked
  char* Resolved = realpath(Path.c_str(), nullptr);
  if (!Resolved) return FileName;
  std::string Target = Resolved;
  std::free(Resolved);
  return Target;
}

}  // namespace

bool MayFollowLink(uid_t LinkOwner, uid_t DirOwner, mode_t DirMode, uid_t User) {
  if (LinkOwner == User) return true;
  if ((DirMode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
  return LinkOwner == DirOwner;
}

void WriteFileAtomic(const std::string& FileName, const std::string& Bytes) {
  auto Fail = [&](int E) {
    throw EFileError("ファイル " + FileName + " に書き込めません: " + std::strerror(E), E);
  };
  const std::string Path = ReplaceablePath(FileName);
  const std::string Dir = DirectoryOf(Path);
  std::string Temp = Path + ".tmpXXXXXX";
  std::vector<char> TempName(Temp.begin(), Temp.end());
  TempName.push_back('\0');
  int Fd = mkstemp(TempName.data());
  if (Fd < 0) Fail(errno);
  // pages are private: a new file is the user's alone (mkstemp makes it 0600 whatever the
  // umask), and a file we replace keeps the permissions it had
  struct stat Old {};
  if (stat(Path.c_str(), &Old) == 0) fchmod(Fd, Old.st_mode & 07777);
  size_t Done = 0;
  while (Done < Bytes.size()) {
    ssize_t W = FileCalls().Write(Fd, Bytes.data() + Done, Bytes.size() - Done);
    if (W < 0) {
      if (errno == EINTR) continue;
      int E = errno;
      close(Fd);
      FileCalls().Unlink(TempName.data());
      Fail(E);
    }
    Done += static_cast<size_t>(W);
  }
  // the descriptor is closed whatever fsync answers: a disk that keeps failing must not
  // use up the descriptors too
  int E = FileCalls().Fsync(Fd) != 0 ? errno : 0;
  if (close(Fd) != 0 && E == 0) E = errno;
  if (E != 0) {
    FileCalls().Unlink(TempName.data());
    Fail(E);
  }
  if (FileCalls().Rename(TempName.data(), Path.c_str()) != 0) {
    E = errno;
    FileCalls().Unlink(TempName.data());
    Fail(E);
  }
  // the rename is only kept once the directory is synced; a file system that cannot sync a
  // directory at all says EINVAL, which is no failure of this write
  int DirFd = open(Dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (DirFd >= 0) {
    E = FileCalls().Fsync(DirFd) != 0 ? errno : 0;
    close(DirFd);
    if (E != 0 && E != EINVAL) Fail(E);
  }
}

// ---- TStrings ----

void TStrings::IndexError(int Index) {
  throw EStringListError("List index out of bounds (" + std::to_string(Index) + ")");
}

void TStrings::Put(int Index, const std::string& S) {
  intptr_t Obj = GetObject(Index);
  Delete(Index);
  InsertObject(Index, S, Obj);
}

intptr_t TStrings::GetObject(int /*Index*/) const { return 0; }
void TStrings::PutObject(int /*Index*/, intptr_t /*AObject*/) {}

void TStrings::InsertObject(int Index, const std::string& S, intptr_t AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

int TStrings::Add(const std::string& S) {
  int Result = Count();
  Insert(Result, S);
  return Result;
}

int TStrings::AddObject(const std::string& S, intptr_t AObject) {
  int Result = Add(S);
  PutObject(Result, AObject);
  return Result;
}

int TStrings::IndexOf(const std::string& S) const {
  for (int I = 0, N = Count(); I < N; ++I)
    if (CompareTextCp932(Get(I), S) == 0) return I;
  return -1;
}

std::string TStrings::GetTextStr() const {
  std::string Out;
  for (int I = 0, N = Count(); I < N; ++I) {
    Out += Get(I);
    Out += "\r\n";
  }
  return Out;
}

void TStrings::SetTextStr(const std::string& S) {
  BeginUpdate();
  try {
    Clear();
    for (auto& Line : SplitLines(S)) Add(Line);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::Assign(const TStrings& Source) {
  if (&Source == this) return;
  BeginUpdate();
  try {
    Clear();
    AddStrings(Source);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::AddStrings(const TStrings& Source) {
  BeginUpdate();
  try {
    for (int I = 0, N = Source.Count(); I < N; ++I) AddObject(Source.Get(I), Source.GetObject(I));
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::LoadFromFile(const std::string& FileName) { SetTextStr(ReadFileBytes(FileName)); }

void TStrings::SaveToFile(const std::string& FileName) const {
  WriteFileAtomic(FileName, GetTextStr());
}

void TStrings::Exchange(int Index1, int Index2) {
  std::string S1 = Get(Index1), S2 = Get(Index2);
  intptr_t O1 = GetObject(Index1), O2 = GetObject(Index2);
  Put(Index1, S2);
  PutObject(Index1, O2);
  Put(Index2, S1);
  PutObject(Index2, O1);
}

void TStrings::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  std::string S = Get(CurIndex);
  intptr_t O = GetObject(CurIndex);
  Delete(CurIndex);
  InsertObject(NewIndex, S, O);
}

void TStrings::BeginUpdate() {
  if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0) SetUpdateState(false);
}

// ---- TStringList ----

void TStringList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
}

std::string TStringList::Get(int Index) const { return Ref(Index); }

void TStringList::Put(int Index, const std::string& S) {
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  CheckIndex(Index);
  Changing();
  FItems[static_cast<size_t>(Index)].S = S;
  Changed();
}

intptr_t TStringList::GetObject(int Index) const {
  CheckIndex(Index);
  return FItems[static_cast<size_t>(Index)].Object;
}

void TStringList::PutObject(int Index, intptr_t AObject) {
  CheckIndex(Index);
  Changing();
  FItems[static_cast<size_t>(Index)].Object = AObject;
  Changed();
}

void TStringList::Insert(int Index, const std::string& S) { InsertObject(Index, S, 0); }

void TStringList::InsertObject(int Index, const std::string& S, intptr_t AObject) {
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  if (Index < 0 || Index > Count()) IndexError(Index);
  InsertItem(Index, S, AObject);
}

void TStringList::InsertItem(int Index, const std::string& S, intptr_t AObject) {
  Changing();
  FItems.insert(FItems.begin() + Index, TItem{S, AObject});
  Changed();
}

void TStringList::Delete(int Index) {
  CheckIndex(Index);
  Changing();
  FItems.erase(FItems.begin() + Index);
  Changed();
}

void TStringList::Clear() {
  if (FItems.empty()) return;
  Changing();
  FItems.clear();
  Changed();
}

int TStringList::Add(const std::string& S) { return AddObject(S, 0); }

int TStringList::AddObject(const std::string& S, intptr_t AObject) {
  int Index = Count();
  if (FSorted) {
    if (Find(S, Index)) {
      if (FDuplicates == dupIgnore) return Index;
      if (FDuplicates == dupError) throw EStringListError("String list does not allow duplicates");
      // place a duplicate after its equals, so equal titles keep their order of arrival
      while (Index < Count() && Compare(FItems[static_cast<size_t>(Index)].S, S) == 0) ++Index;
    }
  }
  InsertItem(Index, S, AObject);
  return Index;
}

int TStringList::IndexOf(const std::string& S) const {
  if (!FSorted) return TStrings::IndexOf(S);
  int Index;
  return Find(S, Index) ? Index : -1;
}

std::string TStringList::GetTextStr() const {
  size_t Len = 0;
  for (auto& It : FItems) Len += It.S.size() + 2;
  std::string Out;
  Out.reserve(Len);
  for (auto& It : FItems) {
    Out += It.S;
    Out += "\r\n";
  }
  return Out;
}

void TStringList::SetTextStr(const std::string& S) { SetLines(SplitLines(S)); }

void TStringList::SetLines(std::vector<std::string>&& Lines) {
  BeginUpdate();
  try {
    Clear();
    if (FSorted) {
      for (auto& L : Lines) Add(L);
    } else {
      Changing();
      FItems.reserve(Lines.size());
      for (auto& L : Lines) FItems.push_back(TItem{std::move(L), 0});
      Changed();
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  Lines.clear();
}

void TStringList::SetSorted(bool Value) {
  if (FSorted == Value) return;
  if (Value) Sort();
  FSorted = Value;
}

int TStringList::Compare(const std::string& A, const std::string& B) const {
  return CompareTextCp932(A, B);
}

bool TStringList::Find(const std::string& S, int& Index) const {
  int Lo = 0, Hi = Count() - 1;
  bool Found = false;
  while (Lo <= Hi) {
    int Mid = (Lo + Hi) / 2;
    int C = Compare(FItems[static_cast<size_t>(Mid)].S, S);
    if (C < 0) {
      Lo = Mid + 1;
    } else {
      Hi = Mid - 1;
      if (C == 0) Found = true;
    }
  }
  Index = Lo;
  return Found;
}

void TStringList::Sort() {
  Changing();
  std::stable_sort(FItems.begin(), FItems.end(),
                   [this](const TItem& A, const TItem& B) { return Compare(A.S, B.S) < 0; });
  Changed();
}

void TStringList::AppendEmpty(int N) {
  if (N <= 0) return;
  Changing();
  FItems.resize(FItems.size() + static_cast<size_t>(N));
  Changed();
}

void TStringList::SetUpdateState(bool Updating) {
  if (Updating)
    Changing();
  else
    Changed();
}

void TStringList::Changing() {
  ++FChangeCount;
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::Changed() {
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}
