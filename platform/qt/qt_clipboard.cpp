// QClipboard behind the clipboard service: CP932 inside, Unicode with LF line ends outside.
#include "platform/qt/qt_clipboard.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <cstdlib>
#include <memory>

#include "platform/codepage.h"
#include "platform/qt/x11_selection_probe.h"

namespace {
const char* const kPasswordHint = "x-kde-passwordManagerHint";
const char* const kUnresponsive = "クリップボードの持ち主が応答しません";
const char* const kNotEmptied = "クリップボードを空にできませんでした";

// The X connection when Qt runs on X11, else nullptr.
xcb_connection_t* XConnection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* X = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return X ? X->connection() : nullptr;
}

xcb_atom_t ClipboardAtom(xcb_connection_t* C) {
  static xcb_atom_t Atom = XCB_ATOM_NONE;
  if (Atom == XCB_ATOM_NONE) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> Reply(
        xcb_intern_atom_reply(C, xcb_intern_atom(C, 0, 9, "CLIPBOARD"), nullptr), &std::free);
    if (Reply) Atom = Reply->atom;
  }
  return Atom;
}

xcb_window_t SelectionOwner(xcb_connection_t* C, xcb_atom_t Selection) {
  std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> Reply(
      xcb_get_selection_owner_reply(C, xcb_get_selection_owner(C, Selection), nullptr), &std::free);
  return Reply ? Reply->owner : XCB_NONE;
}
}  // namespace

TQtClipboard::TQtClipboard() : FReceiver(new QObject) {
  if (XConnection()) FProbe = std::make_unique<TX11SelectionProbe>();
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, FReceiver, [this] {
    ++FChanges;
    if (FOwnChange) return;
    FUnresponsive = false;  // a new owner gets a fresh chance
    // The report of an emptying (ours among them) may come late, when a clipboard manager
    // has already put text back; what counts is whether anybody owns the clipboard now.
    if (xcb_connection_t* X = XConnection()) {
      const xcb_atom_t Selection = ClipboardAtom(X);
      if (Selection != XCB_ATOM_NONE && SelectionOwner(X, Selection) == XCB_NONE) return;
    }
    if (OnChange) OnChange();
  });
}

TQtClipboard::~TQtClipboard() { delete FReceiver; }

template <typename F>
auto TQtClipboard::Read(F&& Reader) -> decltype(Reader()) {
  // Qt waits several seconds for an owner that never answers and then reports nothing; one
  // such wait per owner is enough, so later reads fail at once until the owner changes.
  if (FUnresponsive) throw EClipboardError(kUnresponsive);
  xcb_connection_t* X = FProbe ? XConnection() : nullptr;
  if (X && !QGuiApplication::clipboard()->ownsClipboard()) {
    // An empty clipboard, the usual state while the watch is on, needs no more questions.
    if (SelectionOwner(X, ClipboardAtom(X)) == XCB_NONE) return decltype(Reader())();
    // Asked every time: a window id says little, as the X server hands the ids of programs
    // that ended to new ones, and a tick may come before the report of a new owner.
    if (!FProbe->OwnerAnswers(kAnswerMs)) {
      FUnresponsive = true;
      throw EClipboardError(kUnresponsive);
    }
  }
  QElapsedTimer Clock;
  Clock.start();
  auto Result = Reader();
  if (Clock.elapsed() >= kStallMs && Result == decltype(Result)()) {
    FUnresponsive = true;
    throw EClipboardError(kUnresponsive);
  }
  return Result;
}

void TQtClipboard::SetText(const std::string& Text) {
  FOwnChange = true;
  QGuiApplication::clipboard()->setText(QString::fromStdString(Cp932ToUtf8(CrLfToLf(Text))));
  FOwnChange = false;
  ++FChanges;
  FUnresponsive = false;
}

bool TQtClipboard::HasText() {
  return Read([] {
    const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
    return Data && Data->hasText();
  });
}

std::string TQtClipboard::GetText() {
  return Read([] { return Utf8ToCp932Ref(QGuiApplication::clipboard()->text().toStdString()); });
}

void TQtClipboard::Clear() {
  QClipboard* Board = QGuiApplication::clipboard();
  xcb_connection_t* X = XConnection();
  xcb_atom_t Selection = XCB_ATOM_NONE;
  if (X) Selection = ClipboardAtom(X);
  if (Selection != XCB_ATOM_NONE && !Board->ownsClipboard()) {
    // Qt would give the X server the time of the last event we received, and the server
    // ignores an emptying dated before the current owner's copy, which in the background is
    // the usual case. The server's own time always wins.
    const xcb_window_t Owner = SelectionOwner(X, Selection);
    if (Owner == XCB_NONE) return;
    xcb_set_selection_owner(X, XCB_NONE, Selection, XCB_CURRENT_TIME);
    if (SelectionOwner(X, Selection) == Owner) throw EClipboardError(kNotEmptied);
  } else {
    FOwnChange = true;
    Board->clear();
    FOwnChange = false;
  }
  ++FChanges;
  FUnresponsive = false;
}

uint64_t TQtClipboard::CopyId() {
  if (FProbe && FProbe->CountsChanges()) return FProbe->Changes();
  return FChanges;
}

bool TQtClipboard::ClearCopy(uint64_t Id) {
  if (FProbe && FProbe->CountsChanges()) {
    // Never Qt's emptying nor the server's present time: either would displace a copy
    // another program (or the same one again) made after the one that was read.
    const bool Cleared = FProbe->ClearIfUnchanged(Id);
    if (Cleared) FUnresponsive = false;
    return Cleared;
  }
  if (Id != FChanges) return false;
  Clear();
  return true;
}

bool TQtClipboard::IsSecret() {
  return Read([] {
    const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
    return Data && Data->hasFormat(kPasswordHint) && Data->data(kPasswordHint) == "secret";
  });
}

bool TQtClipboard::IsOwn() { return QGuiApplication::clipboard()->ownsClipboard(); }
