// A line list kept on disk as a Rich Text Format document, one paragraph per line.
#pragma once

#include <string>
#include <vector>

#include "platform/strings.h"

// The document for Lines: a small header with a Japanese font, then every line as one
// paragraph, CP932 bytes escaped as \'hh so the file itself stays 7-bit.
std::string RichTextFromLines(const std::vector<std::string>& Lines);
// The same for the lines of a list, read in place.
std::string RichTextFromLines(const TStringList& Lines);

// True when Bytes open like a Rich Text Format document ("{\rtf").
bool LooksLikeRichText(const std::string& Bytes);

// The paragraphs of a document as lines of CP932 bytes. Written to take whatever other
// programs produce: destinations it does not know are skipped, \uN becomes the CP932
// character, nesting is tracked on the heap so any depth is safe, and unbalanced braces are
// tolerated. A document that ends before its outer group closes loses the unfinished last
// paragraph, so a cut-off file never yields a cut-off line.
std::vector<std::string> LinesFromRichText(const std::string& Bytes);

// Lines of a file that may be rich text or plain text: rich text is read as above, anything
// else as plain text lines up to the first NUL byte.
std::vector<std::string> LinesFromRichOrPlainText(const std::string& Bytes);

// A TStringList that loads and saves itself as rich text; saving replaces the file
// atomically.
class TRichTextLines : public TStringList {
 public:
  TRichTextLines() = default;

  void LoadFromFile(const std::string& FileName) override;
  void SaveToFile(const std::string& FileName) const override;
};
