// File names between Qt and the program: the program keeps the file system's bytes, Qt shows
// Unicode; a name whose bytes are not UTF-8 is found again by its shown form.
#pragma once

#include <QString>
#include <string>

// The name's bytes as Qt shows them (bytes that are not UTF-8 appear as U+FFFD).
QString FileNameToQt(const std::string& Name);

// The file system's bytes of a name Qt gives. Where a part of the path does not exist as
// encoded (its real bytes are not UTF-8), the directory is searched for the one entry that
// Qt shows the same way.
std::string FileNameFromQt(const QString& Name);
