// The pattern scanner: turns a pattern into tokens, in normal mode and inside a class.
#pragma once

#include <cstdint>
#include <string>

#include "regexp/re_chars.h"

// The token kinds, in this order.
enum TREToken {
  retk_Char,       // an ordinary character or an escape; FSymbol holds its code
  retk_CharRange,  // a range such as a-z (inside a class only); FSymbol..FSymbol2
  retk_Union,      // |
  retk_LPar,       // (
  retk_RPar,       // )
  retk_Star,       // *
  retk_Plus,       // +
  retk_QMark,      // ?
  retk_LBra,       // [
  retk_NegLBra,    // [^
  retk_RBra,       // ] (inside a class it closes the class)
  retk_Dot,        // .
  retk_LHead,      // ^
  retk_LTail,      // $
  retk_End,        // end of the pattern
};

// The token's name, for dumps and test messages ("retk_Char", ...).
const char* TRETokenName(TREToken Token);

class TREScanner {
 public:
  explicit TREScanner(const std::string& Text);
  virtual ~TREScanner() = default;
  // A scanner walks one text; copying it makes no sense.
  TREScanner(const TREScanner&) = delete;
  TREScanner& operator=(const TREScanner&) = delete;

  // Restarts on Text at position 1 in normal mode.
  void SetText(const std::string& Text);

  // Read the next token in normal mode and in class mode; both set FToken, FSymbol, FSymbol2.
  virtual TREToken GetToken();
  virtual TREToken GetClassToken();
  // Reads the next token in the current mode and keeps the class mode up to date.
  TREToken NextToken();

  const std::string& Text() const { return FText; }
  int Index() const { return FIndex; }  // 1-based position of the next unread byte
  TREToken Token() const { return FToken; }
  uint16_t Symbol() const { return FSymbol; }    // the token's code (a range's lower end)
  uint16_t Symbol2() const { return FSymbol2; }  // a range's upper end; 0 for other tokens
  bool InClass() const { return FInClass; }

 protected:
  std::string FText;
  int FIndex = 1;
  TREToken FToken = retk_End;
  uint16_t FSymbol = 0;
  uint16_t FSymbol2 = 0;
  bool FInClass = false;
};
