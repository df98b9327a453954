// Cutting a row into words for reserve-word colouring and the word event, and cutting whole
// characters out of a word that a part edge clips.
#include <algorithm>

#include "editor/editor.h"
#include "platform/codepage.h"

void TEditor::SplitWords(const std::string& S) {
  FWords->Clear();
  if (S.empty()) {
    FWords->AddObject(std::string(), 0);
    return;
  }
  FindWordStarts(S);
  // The reserve-word list is sorted without regard to letter case, so Find matches "Begin"
  // to "BEGIN".
  for (size_t I = 0; I + 1 < FWordStarts.size(); ++I) {
    const size_t From = static_cast<size_t>(FWordStarts[I] - 1);
    const size_t Len = static_cast<size_t>(FWordStarts[I + 1] - FWordStarts[I]);
    std::string W = S.substr(From, Len);
    int Found = 0;
    const bool Reserved = FReserveWordList->Count() > 0 && FReserveWordList->Find(W, Found);
    FWords->AddObject(W, Reserved ? 1 : 0);
  }
}

int TEditor::DeleteChars(std::string& S, int Pos, int Count) {
  const int Len = static_cast<int>(S.size());
  if (Pos < 1 || Pos > Len || Count < 1) return 0;
  auto IsLead = [&S](int P) { return IsDBCSLeadByte(static_cast<unsigned char>(S[P - 1])); };
  // Character starts, walked from the first byte: a trail byte may look like a lead byte.
  // A lead byte with nothing after it is a character of its own.
  auto Next = [&](int P) { return IsLead(P) && P < Len ? P + 2 : P + 1; };
  int Last = std::min(Len, Pos + Count - 1);  // 1-based, inclusive
  int From = 1;
  while (From < Pos) From = Next(From);
  // The range's last byte starts a double-byte character that runs past the range: it stays.
  int Start = From;
  while (Start < Last) Start = Next(Start);
  if (Start == Last && Next(Last) == Last + 2) --Last;
  if (Last < From) return 0;
  S.erase(static_cast<size_t>(From - 1), static_cast<size_t>(Last - From + 1));
  return Last - From + 1;
}
