// Qt's own texts (the buttons and labels of the file, print and font dialogs) in the user's
// language, like everything else the program shows.
#pragma once

class QLocale;

// Loads Qt's translation catalogue for Locale from where Qt keeps its translations and puts it
// in place of one loaded before. Answers false (and Qt stays in English) when there is none.
// Call once a QApplication exists.
bool InstallQtTranslations(const QLocale& Locale);
