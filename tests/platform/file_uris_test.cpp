// Dropped files' uri-lists decoded to the file system's bytes.
#include "platform/file_uris.h"

#include <gtest/gtest.h>

namespace {

using V = std::vector<std::string>;

TEST(FileUrisTest, Table) {
  // Lines may end in CRLF or LF, and surrounding spaces are trimmed. Percent escapes decode to raw
  // bytes even when they are not UTF-8. An entry whose decoding yields NUL is skipped.
  const struct {
    const char* Name;
    std::string List;
    V Files;
  } Cases[] = {
      {"three files in order",
       "file:///a/one.txt\r\nfile:///a/two.txt\r\nfile:///b/3.txt\r\n",
       {"/a/one.txt", "/a/two.txt", "/b/3.txt"}},
      {"percent escapes are bytes, also ones that are not UTF-8",
       "file:///tmp/a%20b.txt\r\nfile:///tmp/%82%A0.txt\r\nfile:///tmp/%E3%81%82",
       {"/tmp/a b.txt", "/tmp/\x82\xa0.txt", "/tmp/\xe3\x81\x82"}},
      {"local hosts",
       "file://localhost/x.txt\nfile://here/y.txt\nfile://elsewhere/z.txt\n",
       {"/x.txt", "/y.txt"}},
      {"comments, other schemes, blanks",
       "# comment\r\nhttp://a/b.txt\r\n\r\n  file:/c.txt  \r\n",
       {"/c.txt"}},
      {"a NUL byte is no name", "file:///a%00b.txt\r\nfile:///ok.txt", {"/ok.txt"}},
      {"a broken escape stays as it is", "file:///a%zz%4.txt", {"/a%zz%4.txt"}},
      {"a fragment is no part of the name", "file:///a.txt#frag", {"/a.txt"}},
      {"nothing", "", {}},
  };
  for (const auto& C : Cases) EXPECT_EQ(LocalFilesFromUriList(C.List, "here"), C.Files) << C.Name;
}

}  // namespace
