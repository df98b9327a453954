// TEditor: the CP932-aware multi-line text control that keeps its text as display rows.
#pragma once

#include <array>
#include <bitset>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/row_list.h"
#include "platform/control.h"
#include "platform/strings.h"

class TEditorAccessible;
class TEditorStrings;
class TEditorUndoObj;
class TPendingUndo;

// How a row ends; kept as the row's object in the row list.
enum TRowAttr : int {
  raHardBreak = 0,  // the row ends its line; CR LF follows it in the text
  raWrapped = 1,    // the line goes on in the next row, nothing in between
  raEndOfText = 2,  // the last row, and no CR LF follows it
};

enum TCaretStyle { csDefault = 0, csBrief = 1 };

using TBeforeDrawWordEvent =
    std::function<void(TObject* Sender, std::string WordStr, bool Reserved)>;
using TDrawLineEvent =
    std::function<void(TObject* Sender, std::string LineStr, int X, int Y, int Index, TRect ARect)>;

// Entries in the advance table handed to text output; one output passes at most this many bytes.
constexpr int EditorMaxCharWidths = 1000;

// The editor control. It owns its row list, line view, undo recorder and reserve-word font and
// list. Objects of it have identity: copying is deleted by TObject.
class TEditor : public TCustomControl {
  friend class TEditorAccessible;
  friend class TEditorStrings;
  friend class TEditorUndoObj;

 public:
  explicit TEditor(TComponent* AOwner = nullptr);
  ~TEditor() override;

  // ---- Published properties ----
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  bool CaretAutoIndent() const { return FCaretAutoIndent; }
  void SetCaretAutoIndent(bool Value) { FCaretAutoIndent = Value; }
  bool CaretFree() const { return FCaretFree; }
  void SetCaretFree(bool Value);
  bool CaretInTab() const { return FCaretInTab; }
  void SetCaretInTab(bool Value) { FCaretInTab = Value; }
  bool CaretNextLine() const { return FCaretNextLine; }
  void SetCaretNextLine(bool Value) { FCaretNextLine = Value; }
  TCaretStyle CaretStyle() const { return FCaretStyle; }
  void SetCaretStyle(TCaretStyle Value);
  int CharacterMargin() const { return FCharacterMargin; }
  void SetCharacterMargin(int Value);
  bool DefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool Value);
  bool DelimDBCS() const { return FDelimDBCS; }
  void SetDelimDBCS(bool Value);
  bool DisposeBlank() const { return FDisposeBlank; }
  void SetDisposeBlank(bool Value);
  bool DrawAllWords() const { return FDrawAllWords; }
  void SetDrawAllWords(bool Value);
  bool EofMark() const { return FEofMark; }
  void SetEofMark(bool Value);
  TColor EofMarkColor() const { return FEofMarkColor; }
  void SetEofMarkColor(TColor Value);
  TEditorStrings& Lines() { return *FLines; }
  const TEditorStrings& Lines() const { return *FLines; }
  void SetLines(const TStrings& Value);
  int LeftMargin() const { return FLeftMargin; }
  void SetLeftMargin(int Value);
  int LineMargin() const { return FLineMargin; }
  void SetLineMargin(int Value);
  bool PrevSpaceIndent() const { return FPrevSpaceIndent; }
  void SetPrevSpaceIndent(bool Value) { FPrevSpaceIndent = Value; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  TColor ReserveBkColor() const { return FReserveBkColor; }
  void SetReserveBkColor(TColor Value);
  TFont& ReserveWordFont() { return *FReserveWordFont; }
  void SetReserveWordFont(const TFont& Value);
  bool ReserveWordColor() const { return FReserveWordColor; }
  void SetReserveWordColor(bool Value);
  TStringList& ReserveWordList() { return *FReserveWordList; }
  void SetReserveWordList(const TStrings& Value);
  bool RetMark() const { return FRetMark; }
  void SetRetMark(bool Value);
  TColor RetMarkColor() const { return FRetMarkColor; }
  void SetRetMarkColor(TColor Value);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  TColor SelectBkColor() const { return FSelectBkColor; }
  void SetSelectBkColor(TColor Value) { FSelectBkColor = Value; }
  TColor SelectFontColor() const { return FSelectFontColor; }
  void SetSelectFontColor(TColor Value) { FSelectFontColor = Value; }
  bool SoftTab() const { return FSoftTab; }
  void SetSoftTab(bool Value) { FSoftTab = Value; }
  bool TabIndent() const { return FTabIndent; }
  void SetTabIndent(bool Value) { FTabIndent = Value; }
  int TabSpaceCount() const { return FTabSpaceCount; }
  void SetTabSpaceCount(int Value);
  int TopMargin() const { return FTopMargin; }
  void SetTopMargin(int Value);
  bool UnderLine() const { return FUnderLine; }
  void SetUnderLine(bool Value);
  TColor UnderLineColor() const { return FUnderLineColor; }
  void SetUnderLineColor(TColor Value);
  int UndoListMax() const;
  void SetUndoListMax(int Value);
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool Value) { FWantReturns = Value; }
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool Value) { FWantTabs = Value; }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  int WrapByte() const { return FWrapByte; }
  void SetWrapByte(int Value);

  // ---- Events ----
  TBeforeDrawWordEvent OnBeforeDrawWord;
  TNotifyEvent OnCaretMoved;
  TNotifyEvent OnChange;
  TDrawLineEvent OnDrawLine;
  TNotifyEvent OnTopColChange;
  TNotifyEvent OnTopRowChange;

  // ---- Read-only views for tests and tools ----
  int RowCount() const;
  std::string RowText(int Row) const { return GetRow(Row); }
  int RowAttribute(int Row) const { return GetRowAttr(Row); }
  int CaretRow() const { return FCaretRow; }
  int CaretCol() const { return FCaretCol; }
  int TopRow() const { return FTopRow; }
  int LeftCol() const { return FLeftCol; }
  int RowsPerPage() const { return FRowsPerPage; }
  int ColsPerPage() const { return FColsPerPage; }
  int MaxTopRow() const { return FMaxTopRow; }
  int MaxLeftCol() const { return FMaxLeftCol; }
  int CharWidth() const { return FCharWidth; }
  int CharHeight() const { return FCharHeight; }
  bool Selected() const { return FSelected; }
  bool Selecting() const { return FSelecting; }
  TEditorUndoObj& UndoObj() { return *FUndoObj; }
  // The rows with their attributes, one per line as "text|attr" (attr 0, 1 or 2).
  std::string Dump() const;

  // ---- Virtual operations, in the order the control family defines them ----
  virtual void CaretHide();
  virtual void CaretShow();
  virtual void InitDelimiters();
  virtual std::unique_ptr<TEditorUndoObj> CreateUndoObj();
  virtual std::unique_ptr<TEditorStrings> CreateLines();
  virtual void Change();
  virtual void DoBeforeDrawWord(const std::string& WordStr, bool Reserved);
  virtual void DoDrawLine(const TRect& ARect, int X, int Y, const std::string& LineStr, int Index);
  // Scrolls the window's pixels inside ScrollRect (the whole client area when null) by DX, DY,
  // clipped to ClipRect, and paints what was uncovered before returning.
  virtual void ScrollContent(int DX, int DY, const TRect* ScrollRect, const TRect& ClipRect);
  virtual void DoTopRowChange();
  virtual void DoTopColChange();
  virtual void DrawEofMark(int X, int Y);
  virtual void DrawRetMark(int X, int Y);
  virtual void DrawUnderLine(int Row);
  virtual void EraseUnderLine(int Row);
  virtual void UpdateCaret();
  virtual void DrawSelectedRetMark(int X, int Y);
  virtual void GetCaretPixelPos(int& X, int& Y);
  virtual void HideUnderLine();
  virtual void ShowUnderLine();
  virtual int UnderLinePos(int Row);
  virtual bool CanRedo();
  virtual bool CanUndo();
  virtual void Redo();
  virtual void Undo();

  // ---- Overrides of the control ----
  // The page for screen readers, made when one first asks.
  TAccessibleText* AccessibleText() override;
  void Loaded() override;
  void WMSize(int Width, int Height) override;
  void WMSetFocus() override;
  void WMKillFocus() override;
  // Arrows always; Tab only with WantTabs and Return only with WantReturns, so the host can
  // move the focus on or press its default button otherwise.
  int WMGetDlgCode() override;
  // Caret keys, Shift selection and Delete; a held key's repeats come with Repeat.
  void WMKeyDown(int Key, int Shift, bool Repeat) override;
  void WMKeyUp(int Key, int Shift) override;
  // Backspace, Tab, Return and the printable single-byte characters.
  void WMChar(unsigned char Byte, int Shift) override;
  // Inserts the input method's result once, as one edit; dropped while ReadOnly.
  bool WMImeResult(const std::string& Bytes) override;
  void WMLButtonDown(int X, int Y, int Shift, bool Double) override;
  void WMMouseMove(int X, int Y, int Shift) override;
  void WMLButtonUp(int X, int Y, int Shift) override;
  void WMVScroll(int Code, int Pos) override;
  void WMHScroll(int Code, int Pos) override;

  // ---- Metrics and scroll ranges ----
  int RowPitch() const { return FCharHeight + FUnderLineSpace + FLineMargin; }
  void UpdateMetrics();
  void UpdateScrollBars();
  void Recalc();

  // ---- Column and row helpers ----
  std::string ExpandTabs(const std::string& S) const;
  // One character per column: '0' single byte or first TAB column, '1' lead, '2' trail,
  // 't' further TAB columns.
  std::string GetColumnMap(const std::string& S) const;
  static int ColToByte(const std::string& Map, int Col);
  static bool IsTrailByte(const std::string& Map, int C);
  static bool IsSingleByte(const std::string& Map, int C);
  // Row accessors; safe for any index.
  std::string GetRow(int Row) const;
  // The same without copying; valid until the row list changes.
  std::string_view RowView(int Row) const;
  int GetRowAttr(int Row) const;
  std::string GetExpandedRow(int Row) const;
  int RowWidth(int Row) const;
  void GetLineText(int Row, int Count, int& Attr, int& RowCount, std::string& Text) const;
  // Trailing bytes up to 0x20 removed, stopping at a TAB.
  static std::string TrimRightBlank(const std::string& S);

  // ---- Wrapping ----
  void WrapText(const std::string& S, TStringList& Dest);
  int SplitLogicalLine(int Row, TStringList& Dest);
  int RewrapLine(int Row, int Extra);
  void RewrapAll();
  void UnwrapAll();

  // ---- Caret and view ----
  void SetCaretRow(int Row);
  void SetCaretCol(int Col);
  void AdjustCaret(bool KeepShift, int Step);
  void ScrollToCaret();
  void SetLeftCol(int Col);
  void SetTopRow(int Row);
  void InvalidateRows(int A, int B);
  // Moves the input method's composition window to the caret.
  void UpdateImePos();
  // Places the composition window at (X, Y) in client pixels, composing in F; false when
  // the window has no input method.
  bool SetImeComposition(const TFont& F, int X, int Y);
  // Pages the view by Delta rows; the caret keeps its place in the window.
  void ScrollPage(int Delta);
  // The caret to the row and column under a client point (which may lie outside the window).
  void PlaceCaretAtPoint(int X, int Y);
  bool FindWordBoundary(int& Row, int& Col, int Dir);
  void FindWordStarts(const std::string& S);

  // ---- Selection ----
  void BeginSelection();
  void UpdateSelection();
  void StartSelecting();
  void EndSelecting();
  void CancelSelection();
  std::string GetSelText();
  void SetSelStart(int Pos);
  void SetSelLength(int Len);
  void SelectAll();
  int GetTextLen() const;

  // ---- Editing (do nothing while ReadOnly, except ClearSelection, CutToClipboard and
  // InsertText, whose callers look at it) ----
  void ClearSelection();
  // Buf ends at its first NUL byte, as a C string does.
  void SetSelTextBuf(const char* Buf);
  // The whole text replaced by the lines of S as one edit, so one undo step brings the old
  // text back; rows, selection and caret end as setting the text through Lines leaves them
  // (which forgets the history instead): every line ends in a break, the caret at the start.
  void ReplaceAll(const std::string& S);
  void InsertText(const std::string& S);
  void InsertTab();
  void InsertLineBreak();
  void DeleteLeft();
  void DeleteRight();
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  // Columns of leading blanks (space 1, full-width space 2); -1 for an empty S.
  static int LeadingBlankWidth(const std::string& S);
  // The leading-blank width of the first non-empty row above the caret; 0 at row 0, -1 when
  // every row above is empty.
  int PrevIndent();

  // ---- Painting ----
  void PaintRect(TRect R);
  void DrawRow(const TRect& R, int X0, int Row, const std::string& T, int Y);
  void DrawRowDefault(const TRect& R, int X0, int Row, const std::string& T, int Y);
  void DrawRowByWords(const TRect& R, int X0, int Row, const std::string& T, int Y);
  void DrawRowSelected(const TRect& R, int X0, int Row, const std::string& T, int Y);
  // Answers True when the part's left neighbour needs an italic repair.
  bool DrawRowPart(const TRect& P, int X0, int Y, const std::string& T, int Row, bool Selected,
                   bool SkipFill);
  TRect GetRepairRect(const TRect& P);
  void TextOutCells(const TRect& C, int X, int Options, const std::string& T, int Y);
  void SplitWords(const std::string& S);
  // Deletes the whole characters inside the 1-based byte range Pos..Pos+Count-1.
  int DeleteChars(std::string& S, int Pos, int Count);
  void ReserveWordFontChanged();
  void CMCtl3DChanged();

  // ---- Incremental repaint ----
  void RedrawRowTail(int Row, int Col, int Count, int Dir);
  void ScrollRowsBelow(int Row, int Delta);
  void PaintSelectionChange();

 protected:
  void Paint() override;
  void CMFontChanged() override;
  void CreateHandle() override;

  // ---- Fields backing the published properties ----
  TBorderStyle FBorderStyle = bsSingle;
  bool FCaretAutoIndent = true;
  bool FCaretFree = true;
  bool FCaretInTab = false;
  bool FCaretNextLine = false;
  TCaretStyle FCaretStyle = csBrief;
  int FCharacterMargin = 0;
  bool FDefaultDrawing = true;
  bool FDelimDBCS = false;
  bool FDisposeBlank = true;
  bool FDrawAllWords = false;
  bool FEofMark = false;
  TColor FEofMarkColor = clWindowText;
  int FLeftMargin = 19;
  int FLineMargin = 0;
  bool FPrevSpaceIndent = false;
  bool FReadOnly = false;
  TColor FReserveBkColor = clWindow;
  bool FReserveWordColor = false;
  bool FRetMark = false;
  TColor FRetMarkColor = clWindowText;
  TScrollStyle FScrollBars = ssNone;
  TColor FSelectBkColor = clHighlight;
  TColor FSelectFontColor = clHighlightText;
  bool FSoftTab = false;
  bool FTabIndent = false;
  int FTabSpaceCount = 8;
  int FTopMargin = 2;
  bool FUnderLine = false;
  TColor FUnderLineColor = clWindowText;
  bool FWantReturns = true;
  bool FWantTabs = false;
  bool FWordWrap = false;
  int FWrapByte = 80;

  // ---- Private state ----
  bool FCaretLocked = false;
  int FCaretHideCount = 0;
  int FCaretCol = 0;
  int FColsPerPage = 0;
  bool FCaretShifted = false;
  bool FImePosPending = false;
  std::vector<int> FWordStarts;  // 1-based word starts of one row
  std::bitset<256> FDelimiters;
  std::unique_ptr<TStringList> FWords;  // object 1 marks a reserved word
  std::array<int, EditorMaxCharWidths> FCharWidths{};
  std::unique_ptr<TEditorUndoObj> FUndoObj;
  int FCharHeight = 0;
  int FCharWidth = 0;
  int FMaxLeftCol = 0;
  int FImeCharCount = 0;
  bool FReserveItalic = false;
  bool FKeyRepeat = false;
  int FOffsetX = 0;
  std::unique_ptr<TEditorStrings> FLines;
  std::unique_ptr<TRowList> FRows;  // row texts; objects are TRowAttr
  int FDownRow = 0, FDownCol = 0, FDownByte = 0;
  int FDownX = 0, FDownY = 0;
  bool FMouseSelecting = false;
  int FCaretRow = 0;
  int FRowsPerPage = 0;
  int FMaxTopRow = 0;
  int FLeftCol = 0;
  int FTopRow = 0;
  int FUnderLineSpace = 0;
  int FUnderLineHideCount = 0;
  bool FWrapToggle = false;
  int FWidestCols = -1;  // columns of the widest row, -1 until counted again
  bool FClearingSelection = false;
  bool FSelected = false;
  bool FSelecting = false;
  int FAnchorCol = 0, FAnchorByte = 0, FAnchorRow = 0;
  int FSelStartRow = 0, FSelEndRow = 0, FSelStartByte = 0, FSelEndByte = 0;
  int FDrawSelStartRow = 0, FDrawSelEndRow = 0, FDrawSelStartCol = 0, FDrawSelEndCol = 0;
  int FDrawnSelStartRow = 0, FDrawnSelEndRow = 0, FDrawnSelStartCol = 0, FDrawnSelEndCol = 0;
  std::unique_ptr<TFont> FReserveWordFont;
  std::unique_ptr<TStringList> FReserveWordList;
  std::unique_ptr<TEditorAccessible> FAccessible;

 private:
  // Re-sends the border and scroll bar styles to the window.
  void RecreateWnd();
  // The byte index of column Col in Row (missing columns count as spaces).
  int ByteOfCol(int Row, int Col) const;
  // Walks the rows from (Row, already passed bytes) forward by Pos bytes, as SetSelStart does.
  void WalkBytes(int Row, int Passed, int Pos, int& ResultRow, int& ResultCol) const;
  // The two in-place fills of RewrapAll: from the start (each line keeps or loses rows, or
  // with JoinOnly every line becomes one row) and from the end (each line keeps or gains rows;
  // Rows is the row count afterwards). E is the attribute of the last row.
  void FillForward(int E, bool JoinOnly);
  // The frame both re-splits share: nothing on an empty text, the selection dropped, one
  // update bracket around Fill (given the text's end attribute), the caret kept on a row.
  void RefillRows(const std::function<void(int E)>& Fill);
  void FillBackward(int E, int Rows);
  // Rows A..B taken out as one row record (their slots are left empty): a single row as it
  // is, rows whose bytes follow each other in the store as one view, others joined in the store.
  TRowList::TRow TakeLine(int A, int B);
  // Places Line cut by the wrap rule (or whole) at W onward (Dir 1) or before W (Dir -1); its
  // last row gets EndAttr unless that is -1. Answers the next W.
  struct TWrapPiece {
    size_t Off, N;
    int Attr;
  };
  int PlaceLine(TRowList::TRow Line, bool Wrap, int EndAttr, int W, int Dir,
                std::vector<TWrapPiece>& Pieces);
  // The text of rows A..B without copying where their bytes follow each other, else in Scratch.
  std::string_view LineView(int A, int B, std::string& Scratch) const;
  // ---- Editing helpers ----
  // A run of rows First..Last as one piece of text: the rows' bytes with CR LF after each
  // raHardBreak row but the last; EndAttr is the last row's attribute (raEndOfText when the
  // span holds no row).
  struct TSpan {
    int First = 0, Rows = 0;
    std::string Bytes;
    int EndAttr = raEndOfText;
  };
  TSpan Span(int First, int Last) const;
  // Where byte Byte of row Row lies in a span that starts at First.
  size_t SpanOffset(int First, int Row, size_t Byte) const;
  // The first row an edit of Row cuts again: the row above when its cut looked at this row's
  // first character (a double-byte character moved down), else Row.
  int EditStartRow(int Row) const;
  // The last row of Row's line.
  int LineEndRow(int Row) const;
  // Replaces the span's rows by Bytes (line breaks as CR LF) cut by the wrap rule, the last row
  // getting EndAttr; records the undo step (its before-image is the span) and answers the
  // number of rows written.
  int CommitSpan(const TSpan& Old, std::string Bytes, int EndAttr);
  // Replaces Count rows at Row by New and keeps the undo step U being recorded for it; the
  // change notification comes last, so a handler that raises leaves text and history in step.
  void ReplaceRows(TPendingUndo& U, int Row, int Count, const TStringList& New);
  // Repaints after Old rows at First became New rows: the rows below move, the new ones are
  // drawn (and the row after the end, whose end mark may have changed).
  void RepaintRows(int First, int Old, int New);
  // Puts the caret at byte Off of the text from row Row on (CR LF between lines); past the
  // end of a row without a line break the missing columns count as spaces.
  void PlaceCaretAt(int Row, long long Off);
  // The horizontal range reaches the widest row: its columns are counted once after the text
  // was replaced, rewrapped or its TAB width changed (ForgetRowWidths), and grow with the rows
  // every edit writes (NoteRowWidths, before the change notification).
  int WidestRowCols();
  void NoteRowWidths(const TStringList& New);
  void ForgetRowWidths() { FWidestCols = -1; }
  // Whether the selection holds at least one byte; one that came back to its start holds none.
  bool SelectionHoldsText() const;
  // Replaces the selection by S (which may hold line breaks) or inserts it at the caret.
  void InsertBlock(std::string_view S);
  // Painting helpers: the height of a row band now, whether a column of a row lies in the
  // column selection, and one part of a row drawn with its fill and the italic repair.
  int BandHeight() const;
  bool CellSelected(int Row, int Col) const;
  void DrawPart(const TRect& P, int X0, int Y, const std::string& T, int Row, bool Selected);
  // The row's end mark ("[EOF]" or the line-end arrow) at X, or nothing.
  void DrawRowMark(int Row, int X, int Y, bool Selected);
  // PlaceCaretAtPoint with the caret locked, then one caret update, also when it raises.
  void PlaceCaretLocked(int X, int Y);
  // The caret keys of WMKeyDown (PageUp to Down, with or without Ctrl).
  void CaretKey(int Key, bool Ctrl);
};
