// The error box on Qt: a message box for an exception that escaped a handler.
#pragma once

#include <string>

class QString;

// An error message in Unicode: messages are UTF-8, but a file name in one may be CP932.
QString ErrorMessageToQString(const std::string& Message);

// Makes the error box a modal message box: the application title as caption, the message,
// a stop icon and OK. Call once a QApplication exists.
void InstallQtErrorBox();
