// Tokenizing patterns: metacharacters outside a class, members and ranges inside one.
#include "regexp/re_scanner.h"

const char* TRETokenName(TREToken Token) {
  static const char* const Names[] = {"retk_Char",  "retk_CharRange", "retk_Union", "retk_LPar",
                                      "retk_RPar",  "retk_Star",      "retk_Plus",  "retk_QMark",
                                      "retk_LBra",  "retk_NegLBra",   "retk_RBra",  "retk_Dot",
                                      "retk_LHead", "retk_LTail",     "retk_End"};
  const int I = static_cast<int>(Token);
  // Names follows the enum order; a value outside it gives "retk_?" rather than reading past the
  // array.
  return (I >= 0 && I <= static_cast<int>(retk_End)) ? Names[I] : "retk_?";
}

TREScanner::TREScanner(const std::string& Text) { SetText(Text); }

void TREScanner::SetText(const std::string& Text) {
  FText = Text;
  FIndex = 1;
  FInClass = false;
}

TREToken TREScanner::GetToken() {
  FSymbol = GetChar(FText, FIndex);
  FSymbol2 = 0;
  switch (FSymbol) {
    case 0: FToken = retk_End; break;
    case '$': FToken = retk_LTail; break;
    case '(': FToken = retk_LPar; break;
    case ')': FToken = retk_RPar; break;
    case '*': FToken = retk_Star; break;
    case '+': FToken = retk_Plus; break;
    case '.': FToken = retk_Dot; break;
    case '?': FToken = retk_QMark; break;
    case '|': FToken = retk_Union; break;
    case ']': FToken = retk_RBra; break;
    case '^': FToken = retk_LHead; break;
    // The byte after '[' is read ahead: "[^" becomes retk_NegLBra, otherwise that byte is put
    // back. A '[' at the very end throws with the current index.
    case '[': {
      const uint16_t Next = GetChar(FText, FIndex);
      if (Next == 0) throw ERegExpParser(REMsgNeedRBracket, FIndex);
      if (Next == '^') {
        FToken = retk_NegLBra;
      } else {
        UnGetChar(FText, FIndex);
        FToken = retk_LBra;
      }
      break;
    }
    case '\\':
      // An escape always yields retk_Char, so an escaped metacharacter is taken literally.
      FSymbol = ParseEscape(FText, FIndex);
      FToken = retk_Char;
      break;
    default: FToken = retk_Char; break;
  }
  return FToken;
}

// Up to three characters are read to recognise A-C. "a-z" gives a range 'a'..'z'. With "a]", ']'
// is put back and 'a' is returned. With "a-]", both ']' and '-' are put back, so the next calls
// give '-' and then retk_RBra.
TREToken TREScanner::GetClassToken() {
  FSymbol2 = 0;
  uint16_t A = GetChar(FText, FIndex);
  FSymbol = A;
  if (A == 0) throw ERegExpParser(REMsgNeedRBracket, FIndex);
  if (A == ']') return FToken = retk_RBra;
  if (A == '\\') FSymbol = A = ParseEscape(FText, FIndex);

  const uint16_t B = GetChar(FText, FIndex);
  if (B != '-') {
    // The text ending right after a member means the class was never closed.
    if (B == 0) throw ERegExpParser(REMsgNeedRBracket, FIndex);
    UnGetChar(FText, FIndex);
    return FToken = retk_Char;
  }

  uint16_t C = GetChar(FText, FIndex);
  if (C == 0) throw ERegExpParser(REMsgNeedRBracket, FIndex);
  if (C == ']') {
    // A hyphen just before the closing bracket is an ordinary member: leave both for later.
    UnGetChar(FText, FIndex);
    UnGetChar(FText, FIndex);
    return FToken = retk_Char;
  }
  if (C == '\\') C = ParseEscape(FText, FIndex);
  FToken = retk_CharRange;
  // A reversed range such as "z-a" throws; equal ends are allowed.
  if (C < A) throw ERegExpParser(REMsgBadCharRange, FIndex);
  FSymbol = A;
  FSymbol2 = C;
  return FToken;
}

TREToken TREScanner::NextToken() {
  // After retk_LBra or retk_NegLBra every read is in class mode until class mode returns
  // retk_RBra.
  if (FInClass) {
    if (GetClassToken() == retk_RBra) FInClass = false;
  } else {
    const TREToken T = GetToken();
    if (T == retk_LBra || T == retk_NegLBra) FInClass = true;
  }
  return FToken;
}
