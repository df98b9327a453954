// Program entry: the Zorvane window with its editor, or a plain word when there is no display.
#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "editor/editor.h"
#include "editor/editor_strings.h"
#include "platform/error_box.h"
#include "platform/qt/qt_error_box.h"
#include "platform/qt/qt_window.h"

namespace {

const char* const kTitle = "Zorvane";

// Whether Qt can open a window here. Checked before QApplication, which would abort.
bool DisplayAvailable() {
  const char* Platform = std::getenv("QT_QPA_PLATFORM");
  if (Platform && *Platform) return true;
  const char* Wayland = std::getenv("WAYLAND_DISPLAY");
  if (Wayland && *Wayland) return true;
  const char* X = std::getenv("DISPLAY");
  if (!X || !*X) return false;
  // A local X display (":N" or ":N.S") has its socket in /tmp/.X11-unix.
  const std::string D = X;
  if (D[0] != ':') return true;
  const std::string Number =
      D.substr(1, D.find('.') == std::string::npos ? std::string::npos : D.find('.') - 1);
  return QFileInfo::exists(QString::fromStdString("/tmp/.X11-unix/X" + Number));
}

// A length laid out at 120 pixels per inch, on this screen.
int Scaled(int Pixels, double Dpi) { return static_cast<int>(std::lround(Pixels * Dpi / 120.0)); }

}  // namespace

int main(int argc, char** argv) {
  if (!DisplayAvailable()) {
    std::fprintf(stderr,
                 "Zorvane needs a graphical display and none was found.\n"
                 "To run it without one, start it under a virtual display:\n"
                 "  xvfb-run -a %s\n",
                 argv[0]);
    return 2;
  }
  QApplication App(argc, argv);
  QApplication::setApplicationName(kTitle);
  SetApplicationTitle(kTitle);
  InstallQtErrorBox();

  const double Dpi = QApplication::primaryScreen()->logicalDotsPerInch();
  SetScreenPixelsPerInch(static_cast<int>(std::lround(Dpi)));

  QWidget Window;
  Window.setWindowTitle(kTitle);
  auto* Layout = new QVBoxLayout(&Window);
  Layout->setContentsMargins(0, 0, 0, 0);

  // Declared after the window, so it goes first and takes its widget along.
  auto Memo = std::make_unique<TEditor>();
  QWidget* MemoWidget = AttachQtWindow(*Memo, &Window);
  Layout->addWidget(MemoWidget);
  Dispatch([&] {
    TFont F = Memo->Font();
    F.SetName("FixedSys");
    F.SetHeight(-15);
    F.SetColor(clBlack);
    Memo->SetFont(F);
    Memo->SetScrollBars(ssVertical);
    Memo->SetWordWrap(true);
    Memo->SetWrapByte(63);
    Memo->Loaded();
  });
  Window.resize(Scaled(601, Dpi), Scaled(281, Dpi));
  if (QFileInfo::exists("PRO[-1]")) Dispatch([&] { Memo->Lines().LoadFromFile("PRO[-1]"); });
  Window.show();
  Memo->SetFocus();
  const int Result = App.exec();
  Memo.reset();
  return Result;
}
