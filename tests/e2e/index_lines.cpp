// Prints the lines of a page index file (rich or plain text), one per output line.
#include <cstdio>
#include <string>

#include "platform/rich_text_lines.h"
#include "platform/strings.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PROXX\n", argv[0]);
    return 2;
  }
  try {
    std::string Bytes = ReadFileBytes(argv[1]);
    std::printf("%s\n", LooksLikeRichText(Bytes) ? "rich" : "plain");
    for (const auto& L : LinesFromRichOrPlainText(Bytes)) std::printf("%s\n", L.c_str());
  } catch (const std::exception& E) {
    std::fprintf(stderr, "%s\n", E.what());
    return 1;
  }
  return 0;
}
