// Times single edits, their undo and their redo on a large wrapped CP932 text, beside the same
// edits on QPlainTextEdit (QTextCursor and the document's undo stack) on the same text.
//
// edit_bench [megabytes [lines]]    (default 100 MB in 2,000,000 lines, wrap at 63)
// edit_bench --child ours|qt FILE   one contender (used by the run itself)
// Each contender runs in a child process of its own; every figure is the median of its runs.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench_text.h"
#include "editor/editor.h"
#include "editor/editor_strings.h"
#include "platform/codepage.h"
#include "platform/strings.h"

#if ZORVANE_BENCH_QT
#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#endif

namespace {

using bench::Clock;
using bench::RunChild;
using bench::Seconds;

// Runs Place (untimed), then Edit, Undo and Redo one after the other, Runs times; prints the
// median of each in microseconds as "<name>_edit", "<name>_undo", "<name>_redo".
void Measure(const std::string& Name, int Runs, const std::function<void()>& Place,
             const std::function<void()>& Edit, const std::function<void()>& Undo,
             const std::function<void()>& Redo) {
  std::vector<double> E, U, R;
  auto Time = [](const std::function<void()>& Fn, std::vector<double>& Into) {
    auto T = Clock::now();
    Fn();
    Into.push_back(Seconds(T) * 1e6);
  };
  for (int I = 0; I < Runs; ++I) {
    Place();
    Time(Edit, E);
    Time(Undo, U);
    Time(Redo, R);
  }
  auto Median = [](std::vector<double>& V) {
    std::sort(V.begin(), V.end());
    return V[V.size() / 2];
  };
  std::printf("%s_edit %.3f\n%s_undo %.3f\n%s_redo %.3f\n", Name.c_str(), Median(E), Name.c_str(),
              Median(U), Name.c_str(), Median(R));
  std::fflush(stdout);
}

// About a megabyte of the same kind of text, CP932 with CR LF.
std::string Megabyte(const std::string& Dir) {
  const std::string Path = Dir + "/paste.txt";
  bench::Generate(Path, 1024 * 1024, 20000);
  std::string S = ReadFileBytes(Path);
  std::remove(Path.c_str());
  return S;
}

std::string DirOf(const std::string& Path) { return Path.substr(0, Path.rfind('/')); }

constexpr int Keys = 101, Pastes = 5;

int RunOurs(const std::string& Path) {
  TEditor E;
  E.SetBounds(601, 281);
  E.SetWrapByte(63);
  E.SetWordWrap(true);
  E.SetUndoListMax(1000);
  auto Typing = [&](const std::string& Name, int Row, int Col) {
    Measure(
        Name, Keys,
        [&] {
          E.SetCaretRow(Row);
          E.SetCaretCol(Col);
        },
        [&] { E.InsertText("a"); }, [&] { E.Undo(); }, [&] { E.Redo(); });
  };

  // a keystroke in a text of ten lines, for the figure that must not depend on the size
  std::string Small;
  for (int I = 0; I < 10; ++I) Small += "line " + std::to_string(I) + " of a short text\r\n";
  E.Lines().SetText(Small);
  Typing("small_type", 5, 6);

  E.Lines().LoadFromFile(Path);
  const int Rows = E.RowCount();
  // the middle row that starts a line, so that Backspace there joins two lines
  int Mid = Rows / 2;
  while (Mid > 1 && E.RowAttribute(Mid - 1) != raHardBreak) --Mid;
  Typing("start_type", 0, 0);
  Typing("middle_type", Mid, 3);
  Typing("end_type", Rows - 1, 1000);
  Measure(
      "middle_return", Keys,
      [&] {
        E.SetCaretRow(Mid);
        E.SetCaretCol(3);
      },
      [&] { E.InsertLineBreak(); }, [&] { E.Undo(); }, [&] { E.Redo(); });
  // each edit a quarter and three quarters into the text in turn: far from the last edit
  int Far = 0;
  Measure(
      "far_type", Keys,
      [&] {
        E.SetCaretRow((Far++ % 2 ? 3 : 1) * (Rows / 4));
        E.SetCaretCol(3);
      },
      [&] { E.InsertText("a"); }, [&] { E.Undo(); }, [&] { E.Redo(); });
  Measure(
      "far_return", Keys,
      [&] {
        E.SetCaretRow((Far++ % 2 ? 3 : 1) * (Rows / 4));
        E.SetCaretCol(3);
      },
      [&] { E.InsertLineBreak(); }, [&] { E.Undo(); }, [&] { E.Redo(); });
  Measure(
      "middle_join", Keys,
      [&] {
        E.SetCaretRow(Mid);
        E.SetCaretCol(0);
      },
      [&] { E.DeleteLeft(); }, [&] { E.Undo(); }, [&] { E.Redo(); });
  const std::string Paste = Megabyte(DirOf(Path));
  Measure(
      "middle_paste", Pastes,
      [&] {
        E.SetCaretRow(Mid);
        E.SetCaretCol(3);
      },
      [&] { E.SetSelTextBuf(Paste.c_str()); }, [&] { E.Undo(); }, [&] { E.Redo(); });
  return 0;
}

#if ZORVANE_BENCH_QT
int RunQt(const std::string& Path, int argc, char** argv) {
  QApplication App(argc, argv);
  QPlainTextEdit Edit;
  Edit.resize(601, 281);
  // QPlainTextEdit wraps at the widget's width; 601 pixels hold about 63 columns
  Edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QTextDocument* Doc = Edit.document();
  QTextCursor C(Doc);
  auto Typing = [&](const std::string& Name, std::function<int()> Pos) {
    Measure(
        Name, Keys, [&] { C.setPosition(Pos()); }, [&] { C.insertText("a"); }, [&] { Doc->undo(); },
        [&] { Doc->redo(); });
  };
  std::string Small;
  for (int I = 0; I < 10; ++I) Small += "line " + std::to_string(I) + " of a short text\n";
  Edit.setPlainText(QString::fromStdString(Small));
  Typing("small_type", [&] { return Doc->findBlockByNumber(5).position() + 6; });

  Edit.setPlainText(QString::fromUtf8(Cp932ToUtf8(ReadFileBytes(Path)).c_str()));
  const int Mid = Doc->blockCount() / 2;
  auto MidPos = [&](int Col) { return Doc->findBlockByNumber(Mid).position() + Col; };
  Typing("start_type", [] { return 0; });
  Typing("middle_type", [&] { return MidPos(3); });
  Typing("end_type", [&] { return Doc->characterCount() - 1; });
  Measure(
      "middle_return", Keys, [&] { C.setPosition(MidPos(3)); }, [&] { C.insertBlock(); },
      [&] { Doc->undo(); }, [&] { Doc->redo(); });
  int Far = 0;
  Measure(
      "far_type", Keys,
      [&] {
        const int Block = (Far++ % 2 ? 3 : 1) * (Doc->blockCount() / 4);
        C.setPosition(Doc->findBlockByNumber(Block).position() + 3);
      },
      [&] { C.insertText("a"); }, [&] { Doc->undo(); }, [&] { Doc->redo(); });
  Measure(
      "far_return", Keys,
      [&] {
        const int Block = (Far++ % 2 ? 3 : 1) * (Doc->blockCount() / 4);
        C.setPosition(Doc->findBlockByNumber(Block).position() + 3);
      },
      [&] { C.insertBlock(); }, [&] { Doc->undo(); }, [&] { Doc->redo(); });
  Measure(
      "middle_join", Keys, [&] { C.setPosition(MidPos(0)); }, [&] { C.deletePreviousChar(); },
      [&] { Doc->undo(); }, [&] { Doc->redo(); });
  const QString Paste = QString::fromUtf8(Cp932ToUtf8(Megabyte(DirOf(Path))).c_str());
  Measure(
      "middle_paste", Pastes, [&] { C.setPosition(MidPos(3)); }, [&] { C.insertText(Paste); },
      [&] { Doc->undo(); }, [&] { Doc->redo(); });
  return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
    if (std::strcmp(argv[2], "ours") == 0) return RunOurs(argv[3]);
#if ZORVANE_BENCH_QT
    if (std::strcmp(argv[2], "qt") == 0) return RunQt(argv[3], argc, argv);
#endif
    return 2;
  }
  const long long Megabytes = argc > 1 ? std::atoll(argv[1]) : 100;
  const long long Lines = argc > 2 ? std::atoll(argv[2]) : 2000000;
  char Dir[] = "/tmp/zorvane-edit-bench-XXXXXX";
  if (!mkdtemp(Dir)) return 1;
  const std::string Path = std::string(Dir) + "/text.txt";
  bench::Generate(Path, Megabytes * 1024 * 1024, Lines);
  std::printf("text: %lld MB, %lld lines, wrap at 63\n", Megabytes, Lines);

  const std::string Exe = bench::SelfPath();
  auto Ours = RunChild("'" + Exe + "' --child ours '" + Path + "'");
  std::map<std::string, double> Qt;
#if ZORVANE_BENCH_QT
  Qt = RunChild("QT_QPA_PLATFORM=offscreen '" + Exe + "' --child qt '" + Path + "'");
#endif
  std::system(("rm -rf '" + std::string(Dir) + "'").c_str());

  std::printf("%-40s %12s %12s %10s\n", "median microseconds", "TEditor", "QPlainText",
              "Qt / ours");
  const char* Names[][2] = {{"small_type", "keystroke, 10-line text"},
                            {"start_type", "keystroke at the start"},
                            {"middle_type", "keystroke in the middle"},
                            {"end_type", "keystroke at the end"},
                            {"middle_return", "Return in the middle"},
                            {"far_type", "keystroke far from the last edit"},
                            {"far_return", "Return far from the last edit"},
                            {"middle_join", "Backspace join in the middle"},
                            {"middle_paste", "paste 1 MB in the middle"}};
  for (auto& Name : Names)
    for (const char* Part : {"_edit", "_undo", "_redo"}) {
      const std::string K = std::string(Name[0]) + Part;
      const std::string What =
          std::string(Name[1]) + (std::strcmp(Part, "_edit") ? std::string(", ") + (Part + 1) : "");
      std::printf("%-40s %12.1f", What.c_str(), Ours[K]);
      if (Qt.count(K)) std::printf(" %12.1f %10.2f", Qt[K], Qt[K] / Ours[K]);
      std::printf("\n");
    }
  if (Ours["small_type_edit"] > 0)
    std::printf("keystroke in the middle of the large text / in the 10-line text: %.2f\n",
                Ours["middle_type_edit"] / Ours["small_type_edit"]);
  return 0;
}
