// Temporary files that an atomic write left behind when the process was killed between
// making and renaming them, removed at start while the instance lock keeps other writers out.
#pragma once

#include <string>
#include <vector>

// True for the name of such a temporary file: a state-file or page-file name, ".tmp", then
// exactly six of the letters and digits mkstemp puts there.
bool IsStaleTempFileName(const std::string& Name);

// Removes every regular file of the current directory whose name IsStaleTempFileName takes.
// A symbolic link, a directory or anything else of such a name stays, and so does every
// other file: page files that no title leads to yet are kept. A file that cannot be removed
// is left where it is; it holds nothing the state files need. Answers the names removed.
std::vector<std::string> RemoveStaleTempFiles();
