// Loading Qt's translations: one catalogue, "qt_<language>.qm" from Qt's translations
// directory, which brings the catalogues of the Qt modules with it.
#include "platform/qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

bool InstallQtTranslations(const QLocale& Locale) {
  static QPointer<QTranslator> Installed;
  if (Installed) {
    QCoreApplication::removeTranslator(Installed);
    delete Installed.data();
  }
  auto* Catalogue = new QTranslator(QCoreApplication::instance());
  if (!Catalogue->load(Locale, "qt", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete Catalogue;
    return false;
  }
  QCoreApplication::installTranslator(Catalogue);
  Installed = Catalogue;
  return true;
}
