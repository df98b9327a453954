// Mapping file names to and from Qt without losing names that are not UTF-8.
#include "platform/qt/qt_file_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QFile>
#include <QStringList>

namespace {

bool Exists(const std::string& Path) {
  struct stat St {};
  return lstat(Path.c_str(), &St) == 0;
}

// The one entry of Dir that Qt shows as Shown; empty when none or several do.
std::string FindShownEntry(const std::string& Dir, const QString& Shown) {
  DIR* D = opendir(Dir.empty() ? "/" : Dir.c_str());
  if (!D) return "";
  std::string Found;
  int Hits = 0;
  while (dirent* E = readdir(D)) {
    if (QFile::decodeName(E->d_name) == Shown) {
      Found = E->d_name;
      ++Hits;
    }
  }
  closedir(D);
  return Hits == 1 ? Found : "";
}

}  // namespace

QString FileNameToQt(const std::string& Name) {
  return QFile::decodeName(QByteArray(Name.data(), static_cast<qsizetype>(Name.size())));
}

std::string FileNameFromQt(const QString& Name) {
  const QByteArray Encoded = QFile::encodeName(Name);
  std::string Bytes(Encoded.constData(), static_cast<size_t>(Encoded.size()));
  if (!Name.contains(QChar(QChar::ReplacementCharacter)) || Exists(Bytes)) return Bytes;
  // Rebuild the path part by part; parts that exist as encoded are taken as they are.
  const QStringList Parts = Name.split('/');
  std::string Path;
  for (int I = 0; I < Parts.size(); ++I) {
    const QString& Part = Parts[I];
    if (I == 0 && Part.isEmpty()) continue;  // the root
    const QByteArray P = QFile::encodeName(Part);
    std::string Next = (I == 0 ? "" : Path + "/") + std::string(P.constData(), P.size());
    if (Part.contains(QChar(QChar::ReplacementCharacter)) && !Exists(Next)) {
      const std::string Entry = FindShownEntry(I == 0 ? "." : Path, Part);
      if (Entry.empty()) return Bytes;  // not found again: the name as Qt gave it
      Next = (I == 0 ? "" : Path + "/") + Entry;
    }
    Path = Next;
  }
  return Path;
}
