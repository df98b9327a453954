// QClipboard behind the clipboard service: CP932 inside, Unicode with LF line ends outside.
#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/codepage.h"

namespace {
const char* const kPasswordHint = "x-kde-passwordManagerHint";
const char* const kUnresponsive = "The clipboard's owner does not answer.";
}  // namespace

TQtClipboard::TQtClipboard() : FReceiver(new QObject) {
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, FReceiver, [this] {
    if (FOwnChange) return;
    FUnresponsive = false;  // a new owner gets a fresh chance
    if (OnChange) OnChange();
  });
}

TQtClipboard::~TQtClipboard() { delete FReceiver; }

template <typename F>
auto TQtClipboard::Read(F&& Reader) -> decltype(Reader()) {
  // Qt waits several seconds for an owner that never answers and then reports nothing; one
  // such wait per owner is enough, so later reads fail at once until the owner changes.
  if (FUnresponsive) throw EClipboardError(kUnresponsive);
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
  FOwnChange = true;
  QGuiApplication::clipboard()->clear();
  FOwnChange = false;
  FUnresponsive = false;
}

bool TQtClipboard::IsSecret() {
  return Read([] {
    const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
    return Data && Data->hasFormat(kPasswordHint) && Data->data(kPasswordHint) == "secret";
  });
}
