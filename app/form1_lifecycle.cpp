// FormCreate and FormDestroy: settings and state files in at creation, out at the end.
#include <QEvent>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <functional>
#include <vector>

#include "app/form1.h"
#include "app/termination_signals.h"
#include "app/watch_tray.h"
#include "editor/editor.h"
#include "editor/editor_strings.h"
#include "platform/error_box.h"
#include "platform/exception.h"
#include "platform/profile.h"
#include "platform/qt/window_placement_qt.h"
#include "settings/inigt.h"

void TForm1::FormCreate() {
  // A settings file that is there but cannot be read gives the defaults, like a missing
  // one, but is not written over at the end: it may hold what the user set.
  std::string SettingsUnreadable;
  try {
    if (!IniGT1->Path().empty()) CheckReadableFile(ProfileFilePath(IniGT1->Path()));
  } catch (const EFileError& E) {
    if (E.ErrorCode() != ENOENT) {
      FSettingsUnreadable = true;
      SettingsUnreadable = E.what();
    }
  }
  CheckBox2.SetChecked(IniGT1->ReadBool("BOOL", "BOOL2", true));
  CheckBox3.SetChecked(IniGT1->ReadBool("BOOL", "BOOL3", false));
  CheckBox4.SetChecked(IniGT1->ReadBool("BOOL", "BOOL4", false));
  // the tray's two options came later: files from before lack them, and both start off
  CheckBox7.SetChecked(IniGT1->ReadBool("BOOL", kKeepInTrayKey, false));
  CheckBox8.SetChecked(IniGT1->ReadBool("BOOL", kCaptureNoticeKey, false));
  SpinEdit1.SetValue(IniGT1->ReadInteger("MOJI", "MOJISUU", 0));
  // A width never set (no key, or the 0 an earlier run kept) is no width: the field shows the
  // one the editor wraps at, not a 0 beside an editor wrapping at 63.
  if (SpinEdit1.Value() == 0) SpinEdit1.SetValue(memo1->WrapByte());
  IniGT1->ReadFont("belaro", "belarofont", memo1->Font());
  IniGT1->ReadFont("belaro", "belarofont2", Memo2Font);
  const TWindowPlacement Before = FPlacement->GetWindowPlacement();
  IniGT1->ReadPlacement("velk", "velkfirm", *FPlacement);
  ApplyTitleBarButtons();
  // Nothing stored: the window keeps its first place, whose top-left is the frame's (the
  // stored rectangle is the client area's); it is put there once the frame is known.
  FFirstPlace = FPlacement->GetWindowPlacement() == Before;
  memo1->Lines().SetTextStr("");
  RegisterDropTarget();
  // every file that cannot be read is told in one box, once everything else is read
  try {
    FPageStore->ReadStateFiles();
  } catch (const EFileError& E) {
    if (SettingsUnreadable.empty()) throw;
    throw EFileError(std::string(E.what()) + "\n" + SettingsUnreadable);
  }
  if (!SettingsUnreadable.empty())
    throw EFileError(std::string(kMsgUnreadableFiles) + "\n" + SettingsUnreadable);
}

void TForm1::Timer4Timer() {
  Timer4->stop();
  if (FDestroyed) return;
  // Whatever else lags behind after a failed write goes first, in the order that keeps every
  // page reachable; normally only the current page has changed.
  try {
    FPageStore->SaveChanges();
  } catch (const EFileError&) {
    // a full disk would otherwise answer every pause in the typing with a box
    if (FPageWriteFailed) return;
    FPageWriteFailed = true;
    throw;
  }
  FPageWriteFailed = false;
}

void TForm1::changeEvent(QEvent* E) {
  QMainWindow::changeEvent(E);
  // another window took the focus: what was typed goes to disk now
  // (after this event: a box it may show must not open inside the activation change)
  if (E->type() == QEvent::ActivationChange && !isActiveWindow() && !FDestroyed)
    QTimer::singleShot(0, this, [this] { Dispatch([this] { Timer4Timer(); }); });
}

void TForm1::FormDestroy() {
  if (FDestroyed) return;
  FDestroyed = true;
  // no backup or clipboard tick may change the pages once they are written, not even
  // while an error box below waits
  Timer1->stop();
  Timer2->stop();
  Timer4->stop();
  // Every step runs before any error is shown: a box waiting for OK must not hold back the
  // state files, or a logout kills us with every page since the last backup untitled.
  std::vector<std::exception_ptr> Errors;
  auto Step = [&Errors](const std::function<void()>& Run) {
    try {
      Run();
    } catch (const std::exception&) {
      Errors.push_back(std::current_exception());
    }
  };
  const bool Settings = !FSettingsUnreadable;
  Step([&] {
    if (!Settings) return;
    IniGT1->WriteBool("BOOL", "BOOL2", CheckBox2.Checked());
    IniGT1->WriteBool("BOOL", "BOOL3", CheckBox3.Checked());
    IniGT1->WriteBool("BOOL", "BOOL4", CheckBox4.Checked());
    IniGT1->WriteBool("BOOL", kKeepInTrayKey, CheckBox7.Checked());
    IniGT1->WriteBool("BOOL", kCaptureNoticeKey, CheckBox8.Checked());
    IniGT1->WriteInteger("MOJI", "MOJISUU", SpinEdit1.Value());
  });
  TPageStore& Store = *FPageStore;
  Step([&] {
    if (!Store.MayReplace(kIndexFile)) return;
    Store.CompactIndex(RichEdit2);
    RichEdit2.SaveToFile(kIndexFile);
  });
  Step([&] {
    if (Store.MayReplace(kCurrentPageFile))
      WriteFileAtomic(kCurrentPageFile, memo1->Lines().GetTextStr());
  });
  Step([&] {
    if (Store.MayReplace(kTitleFile)) WriteFileAtomic(kTitleFile, ListBox1Items.Text());
  });
  Step([&] {
    if (!Settings) return;
    IniGT1->WriteFont("belaro", "belarofont", memo1->Font());
    IniGT1->WriteFont("belaro", "belarofont2", Memo2Font);
  });
  Step([&] {
    if (Settings) IniGT1->WritePlacement("velk", "velkfirm", *FPlacement);
  });

  const bool OnSignal = ClosingOnTerminationSignal(this);
  for (const auto& E : Errors) {
    try {
      std::rethrow_exception(E);
    } catch (const std::exception& Error) {
      // closed by a signal: standard error, as no box may wait
      if (OnSignal)
        std::fprintf(stderr, "%s: %s\n", ApplicationTitle().c_str(), Error.what());
      else
        ShowErrorBox(Error);
    }
  }
}
