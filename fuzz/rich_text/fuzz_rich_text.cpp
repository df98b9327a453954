// libFuzzer target: the page index's rich-text reader on arbitrary files, and the writer and
// reader as a round trip on arbitrary lines.
//
// Input: the whole input is read as an index file (rich or plain text); it is also cut at
// 0x01 bytes into lines, which written and read back must come back as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/rich_text_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string Bytes(reinterpret_cast<const char*>(Data), Size);
  LinesFromRichOrPlainText(Bytes);

  // a line of the index never holds a line break: the reader of "PROXX" could not tell
  std::vector<std::string> Lines(1);
  for (char C : Bytes) {
    if (C == '\x01')
      Lines.emplace_back();
    else if (C != '\r' && C != '\n')
      Lines.back() += C;
  }
  const std::string Rich = RichTextFromLines(Lines);
  if (!LooksLikeRichText(Rich)) std::abort();
  if (LinesFromRichOrPlainText(Rich) != Lines) std::abort();
  return 0;
}
