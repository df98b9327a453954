// Shows escaped exceptions in a QMessageBox while the program goes on.
#include "platform/qt/qt_error_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include "platform/codepage.h"
#include "platform/error_box.h"

QString ErrorMessageToQString(const std::string& Message) {
  const QByteArray Bytes(Message.data(), static_cast<qsizetype>(Message.size()));
  const QString Text = QString::fromUtf8(Bytes);
  // Undecodable bytes come out as U+FFFD; then the message carries CP932 text.
  if (!Text.contains(QChar(QChar::ReplacementCharacter))) return Text;
  return QString::fromStdString(Cp932ToUtf8(Message));
}

void InstallQtErrorBox() {
  SetErrorBoxHandler([](const std::string& Caption, const std::string& Message) {
    QMessageBox Box(QMessageBox::Critical, QString::fromStdString(Caption),
                    ErrorMessageToQString(Message), QMessageBox::Ok, QApplication::activeWindow());
    Box.exec();
  });
}
