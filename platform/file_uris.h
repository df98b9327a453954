// Dropped files as the desktop hands them over: a "text/uri-list" turned into local file
// names, byte for byte as the file system spells them.
#pragma once

#include <string>
#include <vector>

// The local files of a uri-list, in its order: each "file:" URI of this machine (no host,
// "localhost", or ThisHost) percent-decoded to the name's bytes. Comment lines, other
// schemes, other hosts and names holding a NUL byte are left out.
std::vector<std::string> LocalFilesFromUriList(const std::string& UriList,
                                               const std::string& ThisHost = "");
