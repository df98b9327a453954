// The searching component: walks the current DFA over zero-terminated CP932 text,
// leftmost-longest, honouring the line-head and line-tail marks.
#pragma once

#include "regexp/regular_expression.h"

enum TMatchCORE_LineSeparator {
  mcls_CRLF,  // a line ends at CR
  mcls_LF,    // a line ends at LF
};

class TMatchCORE : public TRegularExpression {
 public:
  explicit TMatchCORE(TComponent* AOwner = nullptr);

  TMatchCORE_LineSeparator LineSeparator() const { return FLineSeparator; }
  void SetLineSeparator(TMatchCORE_LineSeparator Value) { FLineSeparator = Value; }

  // The DFA step: the target of State's transition covering Code, or nullptr.
  TREDFAState* NextState(const TREDFAState* State, uint16_t Code) const;
  bool IsLineSeparator(uint16_t Code) const;
  // End of the longest match from P with the DFA in State, or nullptr. A walk stops at the
  // terminator; a line tail counts at a separator or at the terminator.
  const char* MatchLongest(const char* P, const TREDFAState* State) const;
  // The same for a match that starts at a line head.
  const char* MatchAtLineHead(const char* P, const TREDFAState* State) const;

  // Leftmost-longest searches. Start and End are set to the match (End just after its last
  // byte) or both to nullptr. They never raise.
  void SearchPlain(const char* Text, const char*& Start, const char*& End) const;
  void SearchAnchored(const char* Text, const char*& Start, const char*& End) const;
  void SearchLines(const char* Text, const char*& Start, const char*& End) const;

  // For a pattern matched on demand (no DFA built in advance) the three searches above, and
  // the two below, all run on the on-demand tables; SearchLines then tries the head of the
  // text too.
  // The per-start walks exactly as described above, without the prefilter and tables that
  // make the searches fast; the tests hold the fast searches to these.
  void SearchPlainReference(const char* Text, const char*& Start, const char*& End) const;
  void SearchAnchoredReference(const char* Text, const char*& Start, const char*& End) const;

  // On by default; off makes SearchPlain and SearchAnchored use the reference walks.
  bool Accelerated() const { return FAccelerated; }
  void SetAccelerated(bool Value) { FAccelerated = Value; }
  // States of the fast search's forward-pass automaton made so far for the current pattern.
  int SearchAutomatonStates() const;
  // Times the caches of the on-demand DFAs were dropped for the current pattern (0 for a
  // DFA built in advance).
  int OnDemandCacheResets() const;

 private:
  void SearchLinesReference(const char* Text, const char*& Start, const char*& End) const;

  TMatchCORE_LineSeparator FLineSeparator = mcls_CRLF;
  bool FAccelerated = true;
};
