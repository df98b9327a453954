// The crash sweep: the real page store and clipboard watch over a line-list editor run a
// script of captures, New, switches, a drop, backups and the page written after typing; the
// process is killed at every write, sync, rename and delete of a file, or that call fails
// with ENOSPC, EIO or EACCES, and a fresh start must still reach every page (after a kill,
// every listed title leading to its page without an error).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/clipboard_watch.h"
#include "app/option_controls.h"
#include "app/stale_temp_files.h"
#include "page_store_test_support.h"
#include "platform/clipboard.h"
#include "platform/exception.h"
#include "platform/message_box.h"

namespace fs = std::filesystem;

namespace {

using V = std::vector<std::string>;

// One run of the program on the current directory: the store and the watch as the main
// window wires them, without a display.
struct TSession {
  TLineEditor Editor;
  TTitleList Titles;
  TRichTextLines Index;
  TStringList Scratch, Memo3;
  TCheckBox CheckBox1{nullptr, true};
  TMemoryClipboard Board;
  TPageStore Store{Editor, Titles, Index, Scratch};
  TClipboardWatch Watch{Store, CheckBox1, Memo3};
  TSession() : FPrevious(SetClipboard(&Board)) {}
  ~TSession() { SetClipboard(FPrevious); }
  TSession(const TSession&) = delete;
  TSession& operator=(const TSession&) = delete;

  void Capture(const std::string& Text) {
    SetClipboard(&Board);  // a fresh start looked at meanwhile had its own
    Board.PutFromOutside(Text);
    Watch.Timer2Timer();
  }
  void Choose(const std::string& Title) { Store.ListBox1Click(Titles.IndexOf(Title)); }
  // What a drop of a file holding Text does to the store.
  void Drop(const std::string& Text) {
    if (!Store.CheckTitle()) return;
    Store.StoreCurrentPage(Store.NewPageFileName(), true);
    Editor.SetText(Text);
    Store.SaveChanges();
  }

 private:
  TClipboard* FPrevious;
};

const std::string A = "alpha\r\none\r\n", B = "bravo\r\n", C = "charlie\r\n",
                  C2 = "charlie\r\ntyped\r\n", D = "delta\r\nfour\r\n",
                  D2 = "delta\r\nfour\r\ntyped\r\n", E = "echo\r\n";

struct TStep {
  const char* Name;
  std::function<void(TSession&)> Run;
  V Pages;  // every page there is once the step is done, sorted
  // Pages the user changes or deletes in the step: an old version may give way to the new
  // one ("" for a page deleted), so a crash in the step may find either.
  std::map<std::string, std::string> Becomes = {};
};

// Empties the page being edited (the user deleted it), then chooses Title.
std::function<void(TSession&)> ClearAndChoose(const std::string& Title) {
  return [Title](TSession& S) {
    S.Editor.SetText("");
    S.Choose(Title);
  };
}

const std::vector<TStep>& Script() {
  static const std::vector<TStep> Steps = {
      {"capture alpha", [](TSession& S) { S.Capture("alpha\none\n"); }, {A}},
      {"capture bravo", [](TSession& S) { S.Capture("bravo\n"); }, {A, B}},
      {"new", [](TSession& S) { S.Store.Button1Click(); }, {A, B}},
      {"capture charlie", [](TSession& S) { S.Capture("charlie\n"); }, {A, B, C}},
      {"type and back up",
       [](TSession& S) {
         S.Editor.Lines().Add("typed");
         S.Store.Timer1Timer();
       },
       {A, B, C2},
       {{C, C2}}},
      {"switch to alpha", [](TSession& S) { S.Choose("alpha"); }, {A, B, C2}},
      {"drop delta", [](TSession& S) { S.Drop(D); }, {A, B, C2, D}},
      {"switch to bravo", [](TSession& S) { S.Choose("bravo"); }, {A, B, C2, D}},
      {"capture echo", [](TSession& S) { S.Capture("echo\n"); }, {A, B, C2, D, E}},
      {"new again", [](TSession& S) { S.Store.Button1Click(); }, {A, B, C2, D, E}},
      {"switch on an empty page", [](TSession& S) { S.Choose("echo"); }, {A, B, C2, D, E}},
      {"delete echo, switch to charlie", ClearAndChoose("charlie"), {A, B, C2, D}, {{E, ""}}},
      {"delete charlie, switch to alpha", ClearAndChoose("alpha"), {A, B, D}, {{C2, ""}}},
      {"delete alpha, switch to bravo", ClearAndChoose("bravo"), {B, D}, {{A, ""}}},
      {"delete bravo, the only title", ClearAndChoose("delta"), {D}, {{B, ""}}},
      {"back up", [](TSession& S) { S.Store.Timer1Timer(); }, {D}},
      // what the window does a second after typing stops, or when it loses the focus
      {"type, written a second later",
       [](TSession& S) {
         S.Editor.Lines().Add("typed");
         S.Store.SaveChanges();
       },
       {D2},
       {{D, D2}}},
      {"clear, written a second later",
       [](TSession& S) {
         S.Editor.SetText("");
         S.Store.SaveChanges();
       },
       {},
       {{D2, ""}}},
  };
  return Steps;
}

// The file calls, counted; at call number At the process dies, or the call fails with Error.
struct TInjection {
  int At = 0;
  int Error = 0;  // 0: SIGKILL
  int Calls = 0;
  bool HitUnlink = false;
} Inject;

bool Strike(bool Unlink) {
  if (++Inject.Calls != Inject.At) return false;
  if (Inject.Error == 0) raise(SIGKILL);
  Inject.HitUnlink = Unlink;
  errno = Inject.Error;
  return true;
}

void InstallCountingCalls() {
  FileCalls().Write = [](int Fd, const void* Buf, size_t N) -> ssize_t {
    return Strike(false) ? -1 : ::write(Fd, Buf, N);
  };
  FileCalls().Fsync = [](int Fd) { return Strike(false) ? -1 : ::fsync(Fd); };
  FileCalls().Rename = [](const char* From, const char* To) {
    return Strike(false) ? -1 : ::rename(From, To);
  };
  FileCalls().Unlink = [](const char* Path) { return Strike(true) ? -1 : ::unlink(Path); };
}

class CrashSweepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Saved = FileCalls();
    Home = fs::current_path();
    // tmpfs when there is one: the sweep syncs thousands of times, and what it checks is the
    // order of the calls, not the disk
    std::string Base = fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string Tmpl = Base + "/zorvane-sweepXXXXXX";
    ASSERT_NE(mkdtemp(Tmpl.data()), nullptr);
    Root = Tmpl;
    OldBox = SetMessageBoxHandler([this](const std::string& T) { Messages.push_back(T); });
  }
  void TearDown() override {
    FileCalls() = Saved;
    SetMessageBoxHandler(OldBox);
    fs::current_path(Home);
    fs::remove_all(Root);
  }

  // A fresh directory to run in, entered.
  fs::path Fresh(const std::string& Name) {
    fs::path Dir = Root / Name;
    fs::remove_all(Dir);
    fs::create_directory(Dir);
    fs::current_path(Dir);
    return Dir;
  }

  // A fresh start in Dir, as the user finds the pages: the current page, then every title
  // chosen in turn with the editor emptied before each. Sorted. What stood in the way (a
  // message box, an error raised) goes to Troubles.
  V Reachable(const fs::path& Dir, V* Troubles = nullptr) {
    const size_t Told = Messages.size();
    fs::current_path(Dir);
    const TFileCalls Counting = FileCalls();
    FileCalls() = Saved;
    V Pages;
    RemoveStaleTempFiles();  // as the program does once it holds the lock
    {
      TSession S;
      try {
        S.Store.ReadStateFiles();
      } catch (const EFileError& E) {
        if (Troubles) Troubles->push_back(E.what());
      }
      if (!S.Editor.Text().empty()) Pages.push_back(S.Editor.Text());
      for (int Left = S.Titles.Count(); Left > 0; --Left) {
        S.Editor.SetText("");
        try {
          S.Store.ListBox1Click(0);
        } catch (const EFileError& E) {
          if (Troubles) Troubles->push_back(E.what());
          break;  // the only title could not be read: nothing more to find
        }
        if (!S.Editor.Text().empty()) Pages.push_back(S.Editor.Text());
        if (S.Titles.Count() == 0) break;
      }
    }
    FileCalls() = Counting;
    if (Troubles) Troubles->insert(Troubles->end(), Messages.begin() + Told, Messages.end());
    std::sort(Pages.begin(), Pages.end());
    return Pages;
  }

  // The names in Dir, sorted; with Stale false only those that are no stale temporary file.
  static V Names(const fs::path& Dir, bool Stale) {
    V Out;
    for (const auto& F : fs::directory_iterator(Dir)) {
      const std::string N = F.path().filename();
      if (Stale || !IsStaleTempFileName(N)) Out.push_back(N);
    }
    std::sort(Out.begin(), Out.end());
    return Out;
  }

  // Pages found after step I was cut short: every page that was there before it at least
  // once, at most twice, and nothing that is neither from before nor from after it.
  void ExpectReachableAcross(const V& Found, size_t I) {
    const V Before = I > 0 ? Script()[I - 1].Pages : V{};
    const V& After = Script()[I].Pages;
    std::map<std::string, int> Count;
    for (auto& P : Found) ++Count[P];
    const auto& Becomes = Script()[I].Becomes;
    for (auto& P : Before) {
      auto It = Becomes.find(P);
      const bool Gone = It != Becomes.end() && (It->second.empty() || Count[It->second] > 0);
      EXPECT_TRUE(Count[P] > 0 || Gone) << "lost: " << P;
    }
    for (auto& [P, N] : Count) {
      EXPECT_LE(N, 2) << P;
      const bool Known =
          std::count(Before.begin(), Before.end(), P) + std::count(After.begin(), After.end(), P) >
          0;
      EXPECT_TRUE(Known) << "a page that never was: " << P;
    }
  }

  // Runs the script in the current directory, counting file calls; Ends gets the count
  // after each step. Stops at the first step that raises and answers its number.
  size_t RunScript(std::vector<int>* Ends, const std::function<void(size_t)>& AfterStep = {}) {
    InstallCountingCalls();
    TSession S;
    for (size_t I = 0; I < Script().size(); ++I) {
      try {
        Script()[I].Run(S);
      } catch (const EFileError& E) {
        LastError = E.ErrorCode();
        if (OnFault) OnFault();
        // the next backup, once the disk is well again: what the program holds in memory
        // then reaches disk whole
        FileCalls() = Saved;
        try {
          S.Store.Timer1Timer();
        } catch (const EFileError& Again) {
          ADD_FAILURE() << "backup after the fault: " << Again.what();
        }
        return I;
      }
      if (Ends) Ends->push_back(Inject.Calls);
      if (AfterStep) AfterStep(I);
    }
    return Script().size();
  }

  TFileCalls Saved;
  fs::path Home, Root;
  TMessageBoxHandler OldBox;
  V Messages;
  int LastError = 0;
  std::function<void()> OnFault;
};

// The script itself, between its steps: the files hold every page exactly once, as memory
// does.
TEST_F(CrashSweepTest, BetweenStepsEveryPageOnceOnDisk) {
  const fs::path Dir = Fresh("plain");
  Inject = {};
  std::vector<int> Ends;
  ASSERT_EQ(RunScript(&Ends,
                      [&](size_t I) {
                        SCOPED_TRACE(Script()[I].Name);
                        // looked at in a copy, as choosing titles changes the files
                        fs::remove_all(Root / "copy");
                        fs::copy(Dir, Root / "copy", fs::copy_options::recursive);
                        V Troubles;
                        EXPECT_EQ(Reachable(Root / "copy", &Troubles), Script()[I].Pages);
                        EXPECT_EQ(Troubles, V{});
                        fs::current_path(Dir);
                      }),
            Script().size());
  EXPECT_TRUE(Messages.empty());
  for (size_t I = 1; I < Ends.size(); ++I) EXPECT_GE(Ends[I], Ends[I - 1]);
}

// Killed at every counted file call, in a child process; each time a fresh start removes the
// temporary file the kill left, and only that (a page file no title names yet stays), and
// reaches every page that was there before the step that was cut short; every title it lists
// leads to its page, with no box and no error on the way.
TEST_F(CrashSweepTest, KilledAtEveryFileCall) {
  Fresh("count");
  Inject = {};
  std::vector<int> Ends;
  ASSERT_EQ(RunScript(&Ends), Script().size());
  const int Total = Ends.back();
  ASSERT_GT(Total, 40);
  RecordProperty("FileCalls", Total);
  int LeftTemp = 0;
  for (int At = 1; At <= Total; ++At) {
    const fs::path Dir = Fresh("kill");
    pid_t Child = fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
      Inject = {};
      Inject.At = At;
      RunScript(nullptr);
      _exit(0);  // not reached: the call At lies within the script
    }
    int Status = 0;
    ASSERT_EQ(waitpid(Child, &Status, 0), Child);
    ASSERT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL) << "call " << At;
    size_t Step = 0;
    while (Ends[Step] < At) ++Step;
    SCOPED_TRACE(std::string("killed at call ") + std::to_string(At) + " in " +
                 Script()[Step].Name);
    const V Kept = Names(Dir, false);
    if (Names(Dir, true) != Kept) ++LeftTemp;
    RemoveStaleTempFiles();
    EXPECT_EQ(Names(Dir, true), Kept);
    V Troubles;
    ExpectReachableAcross(Reachable(Dir, &Troubles), Step);
    EXPECT_EQ(Troubles, V{}) << "a listed title that leads nowhere";
    if (HasFailure()) return;  // one broken point tells enough
  }
  EXPECT_GT(LeftTemp, 0) << "no kill fell between a write and its rename";
}

// Every counted file call fails once, with each error: the step reports it, the files as
// they are then reach every page, and the next backup leaves each page exactly once.
TEST_F(CrashSweepTest, FailingFileCalls) {
  Fresh("count");
  Inject = {};
  std::vector<int> Ends;
  ASSERT_EQ(RunScript(&Ends), Script().size());
  const int Total = Ends.back();
  for (int Error : {ENOSPC, EIO, EACCES}) {
    for (int At = 1; At <= Total; ++At) {
      const fs::path Dir = Fresh("fail");
      Inject = {};
      Inject.At = At;
      Inject.Error = Error;
      LastError = 0;
      size_t Step = 0;
      while (Ends[Step] < At) ++Step;
      SCOPED_TRACE(std::string(std::strerror(Error)) + " at call " + std::to_string(At) + " in " +
                   Script()[Step].Name);
      // the files as the fault left them, looked at in a copy before the next backup
      OnFault = [&] {
        fs::copy(Dir, Root / "fault", fs::copy_options::recursive);
        ExpectReachableAcross(Reachable(Root / "fault"), Step);
        fs::current_path(Dir);
      };
      const size_t Stopped = RunScript(nullptr);
      if (Inject.HitUnlink) {
        // a page file that could not be deleted is left over, unreachable; nothing is lost
        EXPECT_EQ(Stopped, Script().size());
        EXPECT_EQ(Reachable(Dir), Script().back().Pages);
      } else {
        ASSERT_EQ(Stopped, Step) << "the failure was not reported";
        EXPECT_EQ(LastError, Error);
        const V Found = Reachable(Dir);
        ExpectReachableAcross(Found, Step);
        for (size_t K = 1; K < Found.size(); ++K)
          EXPECT_NE(Found[K], Found[K - 1]) << "twice after the backup";
      }
      fs::remove_all(Root / "fault");
      if (HasFailure()) return;
    }
  }
}

}  // namespace
