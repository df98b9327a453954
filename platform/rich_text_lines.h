// A line list kept on disk as a Rich Text Format document, one paragraph per line.
#pragma once

#include <string>
#include <vector>

#include "platform/kept_document.h"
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
// atomically. It keeps its document: a line added, put, inserted or deleted changes only that
// line's paragraph, so a list of 400,000 lines is not written out anew for every record.
class TRichTextLines : public TStringList {
 public:
  TRichTextLines();

  void LoadFromFile(const std::string& FileName) override;
  void SaveToFile(const std::string& FileName) const override;

  // The document of the lines as they are now (RichTextFromLines of them).
  const std::string& Document() const;

  void Put(int Index, const std::string& S) override;
  void InsertObject(int Index, const std::string& S, intptr_t AObject) override;
  int AddObject(const std::string& S, intptr_t AObject) override;
  void Delete(int Index) override;

 protected:
  void SetUpdateState(bool Updating) override;

 private:
  mutable TKeptDocument FDocument;
};
