// Rich Text Format for line lists: a plain writer and a forgiving, non-recursive reader.
#include "platform/rich_text_lines.h"

#include <cstddef>
#include <cstring>

#include "platform/codepage.h"

namespace {

const char kHex[] = "0123456789abcdef";

void AppendHexByte(std::string& Out, unsigned char B) {
  Out += "\\'";
  Out += kHex[B >> 4];
  Out += kHex[B & 15];
}

int HexValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

// The bytes that end a run of document text: group braces, control words and line breaks.
bool IsRichTextSpecial(char C) {
  return C == '\\' || C == '{' || C == '}' || C == '\r' || C == '\n';
}

bool IsLetter(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// Groups whose text is not part of the document body.
bool IsSkippedDestination(const std::string& Word) {
  static const char* const kWords[] = {"fonttbl",
                                       "colortbl",
                                       "stylesheet",
                                       "info",
                                       "pict",
                                       "object",
                                       "header",
                                       "headerl",
                                       "headerr",
                                       "headerf",
                                       "footer",
                                       "footerl",
                                       "footerr",
                                       "footerf",
                                       "footnote",
                                       "fldinst",
                                       "listtable",
                                       "listoverridetable",
                                       "revtbl",
                                       "rsidtbl",
                                       "filetbl",
                                       "themedata",
                                       "colorschememapping",
                                       "latentstyles",
                                       "datastore",
                                       "xmlnstbl",
                                       "generator",
                                       "pgdsctbl",
                                       "nonshppict",
                                       "bkmkstart",
                                       "bkmkend",
                                       "annotation",
                                       "atnid",
                                       "atnauthor"};
  for (const char* W : kWords)
    if (Word == W) return true;
  return false;
}

struct TGroupState {
  bool Skip = false;
  int UnicodeSkip = 1;  // \ucN: fallback characters that follow a \uN
};

// A byte the document holds as it is: printable ASCII other than the three RTF specials. No
// such byte is a lead byte, so a run of them is copied in one piece.
bool IsPlainRichTextByte(unsigned char B) {
  return B >= 0x20 && B < 0x7F && B != '\\' && B != '{' && B != '}';
}

const char kDocumentHead[] =
    "{\\rtf1\\ansi\\ansicpg932\\deff0\\deflang1041"
    "{\\fonttbl{\\f0\\fmodern\\fcharset128 MS Gothic;}}\r\n"
    "\\viewkind4\\uc1\\pard\\f0\\fs20 ";
const char kDocumentTail[] = "}\r\n";

// One line as its paragraph: plain runs appended at once.
void AppendParagraph(std::string& Out, const std::string& Text) {
  const char* const P = Text.data();
  const size_t N = Text.size();
  for (size_t I = 0; I < N; ++I) {
    size_t J = I;
    while (J < N && IsPlainRichTextByte(static_cast<unsigned char>(P[J]))) ++J;
    if (J > I) {
      Out.append(P + I, J - I);
      I = J;
      if (I == N) break;
    }
    auto B = static_cast<unsigned char>(P[I]);
    if (IsDBCSLeadByte(B) && I + 1 < N) {
      // both bytes escaped: a trail byte may look like '\\', '{' or '}'
      AppendHexByte(Out, B);
      AppendHexByte(Out, static_cast<unsigned char>(P[++I]));
    } else if (B == '\t') {
      Out += "\\tab ";
    } else if (B == '\\' || B == '{' || B == '}') {
      Out += '\\';
      Out += static_cast<char>(B);
    } else if (B < 0x20 || B >= 0x7F) {
      AppendHexByte(Out, B);
    } else {
      Out += static_cast<char>(B);
    }
  }
  Out += "\\par\r\n";
}

// The document over Count lines that Line(I) gives, the output reserved once for the usual
// case (every byte of a line escaped as two).
template <class TLineAt>
std::string RichTextOf(size_t Count, TLineAt Line) {
  size_t Bytes = 0;
  for (size_t K = 0; K < Count; ++K) Bytes += Line(K).size();
  std::string Out = kDocumentHead;
  Out.reserve(Out.size() + 2 * Bytes + 6 * Count + 3);
  for (size_t K = 0; K < Count; ++K) AppendParagraph(Out, Line(K));
  Out += kDocumentTail;
  return Out;
}

}  // namespace

std::string RichTextFromLines(const std::vector<std::string>& Lines) {
  return RichTextOf(Lines.size(), [&](size_t K) -> const std::string& { return Lines[K]; });
}

std::string RichTextFromLines(const TStringList& Lines) {
  return RichTextOf(static_cast<size_t>(Lines.Count()),
                    [&](size_t K) -> const std::string& { return Lines.Ref(static_cast<int>(K)); });
}

bool LooksLikeRichText(const std::string& Bytes) { return Bytes.compare(0, 5, "{\\rtf") == 0; }

namespace {

// The paragraphs of a document, each handed to Paragraph as it ends (see LinesFromRichText).
template <class TParagraph>
void ReadRichText(const std::string& Bytes, TParagraph Paragraph) {
  std::string Line;
  std::vector<TGroupState> Stack;  // the states of the enclosing groups, on the heap
  TGroupState Cur;
  bool Closed = false;
  bool GroupStart = false;  // just after '{': a destination word may follow
  int PendingFallback = 0;  // characters of a \uN fallback still to drop
  uint32_t HighSurrogate = 0;
  const size_t N = Bytes.size();
  size_t I = 0;

  auto Emit = [&](char C) {
    if (Cur.Skip) return;
    if (PendingFallback > 0) {
      --PendingFallback;
      return;
    }
    Line += C;
  };
  auto EndParagraph = [&] {
    if (Cur.Skip) return;
    // the receiver copies it; Line keeps its room for the next paragraph
    Paragraph(static_cast<const std::string&>(Line));
    Line.clear();
  };

  while (I < N && !Closed) {
    char C = Bytes[I];
    if (C == '{') {
      Stack.push_back(Cur);
      GroupStart = true;
      PendingFallback = 0;
      ++I;
      continue;
    }
    if (C == '}') {
      if (!Stack.empty()) {
        Cur = Stack.back();
        Stack.pop_back();
        if (Stack.empty()) Closed = true;  // the document's own group ended
      }
      GroupStart = false;
      PendingFallback = 0;
      ++I;
      continue;
    }
    bool AtGroupStart = GroupStart;
    GroupStart = false;
    if (C == '\r' || C == '\n') {
      ++I;
      continue;
    }
    if (C != '\\') {
      if (Cur.Skip || PendingFallback > 0) {
        Emit(C);
        ++I;
        continue;
      }
      // a run of text up to the next brace, backslash or line break goes in at once
      size_t J = I + 1;
      while (J < N && !IsRichTextSpecial(Bytes[J])) ++J;
      Line.append(Bytes, I, J - I);
      I = J;
      continue;
    }
    // a control word or symbol
    ++I;
    if (I >= N) break;
    char S = Bytes[I];
    if (!IsLetter(S)) {
      ++I;
      switch (S) {
        case '\'': {
          int Hi = I < N ? HexValue(Bytes[I]) : -1;
          int Lo = I + 1 < N ? HexValue(Bytes[I + 1]) : -1;
          if (Hi >= 0 && Lo >= 0) {
            Emit(static_cast<char>(Hi * 16 + Lo));
            I += 2;
          }
          break;
        }
        case '\\':
        case '{':
        case '}': Emit(S); break;
        case '~': Emit(' '); break;
        case '_': Emit('-'); break;
        case '*':
          if (AtGroupStart) Cur.Skip = true;  // an optional destination we do not know
          break;
        case '\r':
        case '\n': EndParagraph(); break;
        default: break;  // \- and other symbols carry no text
      }
      continue;
    }
    size_t WordStart = I;
    while (I < N && IsLetter(Bytes[I]) && I - WordStart < 32) ++I;
    std::string Word(Bytes, WordStart, I - WordStart);
    while (I < N && IsLetter(Bytes[I])) ++I;  // an absurdly long word: drop the rest
    bool HasParam = false;
    bool Negative = false;
    long long Param = 0;
    if (I < N && Bytes[I] == '-' && I + 1 < N && IsDigit(Bytes[I + 1])) {
      Negative = true;
      ++I;
    }
    while (I < N && IsDigit(Bytes[I])) {
      if (Param < 100000000) Param = Param * 10 + (Bytes[I] - '0');
      HasParam = true;
      ++I;
    }
    if (Negative) Param = -Param;
    if (I < N && Bytes[I] == ' ') ++I;

    if (AtGroupStart && IsSkippedDestination(Word)) {
      Cur.Skip = true;
    } else if (Word == "par" || Word == "line" || Word == "row" || Word == "sect" ||
               Word == "page") {
      EndParagraph();
    } else if (Word == "tab" || Word == "cell") {
      Emit('\t');
    } else if (Word == "uc" && HasParam) {
      Cur.UnicodeSkip = Param < 0 ? 0 : static_cast<int>(Param > 16 ? 16 : Param);
    } else if (Word == "u" && HasParam) {
      uint32_t U = static_cast<uint32_t>(Param < 0 ? Param + 65536 : Param) & 0xFFFF;
      if (!Cur.Skip) {
        if (U >= 0xD800 && U <= 0xDBFF) {
          HighSurrogate = U;
        } else {
          if (U >= 0xDC00 && U <= 0xDFFF) {
            U = HighSurrogate ? 0x10000 + ((HighSurrogate - 0xD800) << 10) + (U - 0xDC00) : '?';
          }
          HighSurrogate = 0;
          PendingFallback = 0;
          Line += UnicodeToCp932(U);
        }
        PendingFallback = Cur.UnicodeSkip;
      }
    } else if (Word == "bin" && HasParam && Param > 0) {
      size_t Skip = static_cast<size_t>(Param);
      I = Skip > N - I ? N : I + Skip;
    } else if (Word == "emdash" || Word == "endash") {
      Emit('-');
    } else if (Word == "lquote" || Word == "rquote") {
      Emit('\'');
    } else if (Word == "ldblquote" || Word == "rdblquote") {
      Emit('"');
    }
  }
  // a finished document may end its last paragraph without \par; a cut-off one loses it
  if (Closed && !Line.empty()) Paragraph(static_cast<const std::string&>(Line));
}

// About how many paragraphs a document holds: our own writer ends each with a line break.
size_t ExpectedParagraphs(const std::string& Bytes) { return CountByte(Bytes, '\n') + 1; }

}  // namespace

std::vector<std::string> LinesFromRichText(const std::string& Bytes) {
  std::vector<std::string> Lines;
  Lines.reserve(ExpectedParagraphs(Bytes));
  ReadRichText(Bytes, [&](const std::string& Line) { Lines.push_back(Line); });
  return Lines;
}

std::vector<std::string> LinesFromRichOrPlainText(const std::string& Bytes) {
  if (LooksLikeRichText(Bytes)) return LinesFromRichText(Bytes);
  size_t Nul = Bytes.find('\0');
  return SplitLines(std::string_view(Bytes).substr(0, Nul));
}

void TRichTextLines::LoadFromFile(const std::string& FileName) {
  const std::string Bytes = ReadFileBytes(FileName);
  if (!LooksLikeRichText(Bytes)) {
    SetLines(LinesFromRichOrPlainText(Bytes));
    return;
  }
  // each paragraph goes into the list as it ends, copied once, with the list's room made once
  SetLinesFrom(ExpectedParagraphs(Bytes), [&](auto&& Add) { ReadRichText(Bytes, Add); });
}

void TRichTextLines::SaveToFile(const std::string& FileName) const {
  WriteFileAtomic(FileName, Document());
}

TRichTextLines::TRichTextLines()
    : FDocument(kDocumentHead, kDocumentTail, AppendParagraph) {}

const std::string& TRichTextLines::Document() const {
  return FDocument.Get(ChangeCount(), static_cast<size_t>(Count()),
                       [&](size_t K) -> const std::string& { return Ref(static_cast<int>(K)); });
}

void TRichTextLines::Put(int Index, const std::string& S) {
  const uint64_t Before = ChangeCount();
  TStringList::Put(Index, S);
  FDocument.LineChanged(Before, ChangeCount(), static_cast<size_t>(Index), &Ref(Index), false);
}

void TRichTextLines::InsertObject(int Index, const std::string& S, intptr_t AObject) {
  const uint64_t Before = ChangeCount();
  TStringList::InsertObject(Index, S, AObject);
  FDocument.LineChanged(Before, ChangeCount(), static_cast<size_t>(Index), &Ref(Index), true);
}

int TRichTextLines::AddObject(const std::string& S, intptr_t AObject) {
  const uint64_t Before = ChangeCount();
  const int Lines = Count();
  const int Index = TStringList::AddObject(S, AObject);
  if (Count() > Lines)
    FDocument.LineChanged(Before, ChangeCount(), static_cast<size_t>(Index), &Ref(Index), true);
  return Index;  // else a sorted list kept its equal line instead, and nothing changed
}

void TRichTextLines::Delete(int Index) {
  const uint64_t Before = ChangeCount();
  TStringList::Delete(Index);
  FDocument.LineChanged(Before, ChangeCount(), static_cast<size_t>(Index), nullptr, false);
}

void TRichTextLines::SetUpdateState(bool Updating) {
  const uint64_t Before = ChangeCount();
  TStringList::SetUpdateState(Updating);
  FDocument.NothingChanged(Before, ChangeCount());  // brackets around changes change no line
}
