// QClipboard behind the clipboard service: CP932 inside, Unicode with LF line ends outside.
#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/codepage.h"

namespace {
const char* const kPasswordHint = "x-kde-passwordManagerHint";
}

TQtClipboard::TQtClipboard() : FReceiver(new QObject) {
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, FReceiver, [this] {
    if (!FOwnChange && OnChange) OnChange();
  });
}

TQtClipboard::~TQtClipboard() { delete FReceiver; }

void TQtClipboard::SetText(const std::string& Text) {
  FOwnChange = true;
  QGuiApplication::clipboard()->setText(QString::fromStdString(Cp932ToUtf8(CrLfToLf(Text))));
  FOwnChange = false;
}

bool TQtClipboard::HasText() {
  const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
  return Data && Data->hasText();
}

std::string TQtClipboard::GetText() {
  return Utf8ToCp932Ref(QGuiApplication::clipboard()->text().toStdString());
}

void TQtClipboard::Clear() {
  FOwnChange = true;
  QGuiApplication::clipboard()->clear();
  FOwnChange = false;
}

bool TQtClipboard::IsSecret() {
  const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
  return Data && Data->hasFormat(kPasswordHint) && Data->data(kPasswordHint) == "secret";
}
