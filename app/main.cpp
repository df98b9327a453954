// Program entry: the application object, its title "Zorvane", the main window and the message
// loop; or a plain word when there is no display to open a window on.
#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/display_choice.h"
#include "app/form1.h"
#include "app/instance_lock.h"
#include "app/settings_location.h"
#include "app/stale_temp_files.h"
#include "app/termination_signals.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/error_box.h"
#include "platform/graphics.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_error_box.h"
#include "platform/qt/qt_translations.h"

namespace {

const char* const kTitle = "Zorvane";

// A second Zorvane in a directory says so and leaves; a box when there is a screen to show
// it on, standard error always, as a start from a terminal or a script sees no box.
int TellAlreadyRunning(int argc, char** argv) {
  std::fprintf(stderr, "%s\n", kMsgAlreadyRunning);
  if (!DisplayAvailable()) return 1;
  QApplication App(argc, argv);
  QApplication::setApplicationName(kTitle);
  const QString Platform = QGuiApplication::platformName();
  if (Platform == "offscreen" || Platform == "minimal") return 1;
  // the program's own kind of box: no icon, no caption of its own, one OK button
  QMessageBox Box(QMessageBox::NoIcon, QString(), QString::fromUtf8(kMsgAlreadyRunning),
                  QMessageBox::Ok);
  Box.exec();
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(ZORVANE_NEEDS_POPCNT)
  // the editor is built for processors with the popcount instruction: say so rather than die
  // on it
  if (!__builtin_cpu_supports("popcnt")) {
    std::fprintf(stderr, "Zorvane: this build needs a processor with the popcount instruction.\n");
    return 1;
  }
#endif
  // before anything is read: two of us would overwrite each other's state files
  TInstanceLock Lock;
  if (!Lock.Acquired()) return TellAlreadyRunning(argc, argv);
  if (!Lock.Problem().empty())
    std::fprintf(stderr, "Zorvane: %s; nothing keeps a second Zorvane out of this directory.\n",
                 Lock.Problem().c_str());
  if (!DisplayAvailable()) {
    std::fprintf(stderr,
                 "Zorvane needs a graphical display and none was found.\n"
                 "To run it without one, start it under a virtual display:\n"
                 "  xvfb-run -a %s\n",
                 argv[0]);
    return 2;
  }
  // A kill between writing and renaming a state or page file left its temporary file behind.
  // Only with the lock held: no other Zorvane can be in the middle of such a write here.
  if (Lock.Problem().empty()) RemoveStaleTempFiles();
  if (!PreferX11ForTheClipboard())
    std::fprintf(stderr,
                 "Zorvane: no X display beside Wayland; the clipboard watch cannot see what "
                 "other programs copy.\n");
  QApplication App(argc, argv);  // the command line is not read
  QApplication::setApplicationName(kTitle);
  // Qt's dialogs speak the user's language as the program's own texts do
  InstallQtTranslations(QLocale::system());
  SetApplicationTitle(kTitle);
  InstallQtErrorBox();
  TQtClipboard DesktopClipboard;
  SetClipboard(&DesktopClipboard);

  const double Dpi = QApplication::primaryScreen()->logicalDotsPerInch();
  SetScreenPixelsPerInch(static_cast<int>(std::lround(Dpi)));

  auto Form1 = std::make_unique<TForm1>(Dpi, SettingsFileLocation());
  TQtDialogService Dialogs(Form1.get());
  SetDialogService(&Dialogs);
  CloseOnTerminationSignals(Form1.get());
  Form1->ShowWindow();
  const int Result = App.exec();
  Form1.reset();  // FormDestroy writes the settings and the state files
  SetDialogService(nullptr);
  SetClipboard(nullptr);
  return Result;
}
