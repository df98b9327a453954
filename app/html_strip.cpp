// HTML tag stripping in one pass of the matcher over the page.
#include "app/html_strip.h"

#include "platform/strings.h"
#include "regexp/awkstr.h"

const char* const kTagGapPattern = ">[^>]+<";

void SetUpTagMatcher(TAWKStr& Matcher) {
  Matcher.SetLineSeparator(mcls_CRLF);
  Matcher.SetUseFuzzyCharDic(false);
  Matcher.SetUseSynonymDic(false);
  Matcher.SetRegExp(kTagGapPattern);
}

void ForEachTagGap(TAWKStr& Matcher, const std::string& Page,
                   const std::function<void(std::string_view)>& Piece) {
  // The pattern has no line marks, so a search from the middle of the page (always at a
  // character boundary: the end of a match) answers what a search of the whole page would.
  const char* P = Page.c_str();
  for (;;) {
    const char* Start = nullptr;
    const char* End = nullptr;
    Matcher.SearchPlain(P, Start, End);
    if (!Start) break;
    Piece(std::string_view(Start + 1, static_cast<size_t>(End - Start) - 2));
    P = End;
  }
  Piece(std::string_view());
}

std::string StripHtmlTags(const std::string& Page) {
  TAWKStr Matcher;
  SetUpTagMatcher(Matcher);
  std::string Out;
  // a piece and its line break are never longer than the match they come from
  Out.reserve(Page.size() + 2);
  ForEachTagGap(Matcher, Page, [&](std::string_view S) {
    Out += S;
    Out += "\r\n";
  });
  return Out;
}

std::string StripHtmlTagsByLoop(TAWKStr& Matcher, std::string Page) {
  std::string Out;
  for (;;) {
    int P = 0, L = 0;
    Matcher.Match(Page, P, L);
    if (P > 0) Out.append(Page, static_cast<size_t>(P), static_cast<size_t>(L - 2));
    Out += "\r\n";
    if (!Matcher.Sub("hhhu", Page)) break;
  }
  return Out;
}

std::string KHTML1Click(TAWKStr& Matcher, const std::string& Page, TStrings& Pieces) {
  std::string Out;  // the pieces' text, made along (a piece holds no line break)
  Out.reserve(Page.size() + 2);
  Pieces.BeginUpdate();
  try {
    Pieces.Clear();
    ForEachTagGap(Matcher, Page, [&](std::string_view S) {
      Pieces.Add(std::string(S));
      Out += S;
      Out += "\r\n";
    });
  } catch (...) {
    Pieces.EndUpdate();
    throw;
  }
  Pieces.EndUpdate();
  return Out;
}
