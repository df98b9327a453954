// HTML tag stripping: the page reduced to the runs of text that stand, within one line,
// between a ">" and the next "<", one run a line.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class TAWKStr;
class TStrings;

// The pattern of the stripping matcher.
extern const char* const kTagGapPattern;  // ">[^>]+<"

// Sets Matcher up as the window's AWKStr1: the pattern above, lines ending at CR, no
// fuzzy-character or synonym dictionary.
void SetUpTagMatcher(TAWKStr& Matcher);

// Calls Piece for every gap between tags in Page, in order, then once with an empty piece.
// Matcher must be set up by SetUpTagMatcher. One pass over the page: a match replaced by a
// text without ">" and "<" hides nothing before it and joins nothing after it, so searching
// on after each match finds what searching the replaced page from its start would.
void ForEachTagGap(TAWKStr& Matcher, const std::string& Page,
                   const std::function<void(std::string_view)>& Piece);

// The same result as the command's loop is written down: match from the start of the page,
// keep the match without its ">" and "<" (an empty piece when there is none), replace the match
// by "hhhu", until nothing is replaced. Quadratic in the number of tags; the one-pass form is
// held to it by tests and benchmarks.
std::string StripHtmlTagsByLoop(TAWKStr& Matcher, std::string Page);

// The new page: every piece followed by CR LF.
std::string StripHtmlTags(const std::string& Page);

// The command on a page: Pieces emptied and filled with the pieces; answers the new text.
std::string KHTML1Click(TAWKStr& Matcher, const std::string& Page, TStrings& Pieces);
