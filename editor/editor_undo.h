// TEditorUndoObj: the editor's undo and redo history of row-level before-images.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"

class TEditor;

class TStringList;

// One step: the RowCount rows at Row go, and the text they held, with the Length bytes from
// Offset replaced by Text, comes back (cut into rows, LastAttr on the last). A step keeps only
// what its edit changed, so a keystroke in a long line costs bytes, not the line; with Offset
// 0 and Length npos, Text is the whole text put back.
struct TUndoData {
  int CaretRow = 0;
  int CaretCol = 0;
  int Row = -1;
  int RowCount = 0;
  int LastAttr = -1;  // -1: no text to put back
  size_t Offset = 0;
  size_t Length = std::string::npos;
  std::string Text;
};

// Keeps in D the change from Before, the text of the rows an edit replaces, to the rows New
// it writes (each followed by CR LF when it is raHardBreak): the bytes both share at the
// start and at the end are left out.
void KeepChange(TUndoData& D, const std::string& Before, const TStringList& New);

// A list of steps that owns them, newest last.
using TUndoDataList = std::vector<std::unique_ptr<TUndoData>>;

void ClearUndoList(TUndoDataList& List);
void DeleteUndoData(TUndoDataList& List, int Index);

// The recorder. The text of a step's rows has CR LF after each raHardBreak row, so it ends in a
// line break exactly when its last row is raHardBreak; that makes every step, an empty last
// row included, rebuild the very rows it was taken from.
class TEditorUndoObj : public TObject {
 public:
  explicit TEditorUndoObj(TEditor* AEditor);
  ~TEditorUndoObj() override;

  // Starts a step stamped with the editor's caret; the caller fills it in.
  virtual TUndoData* NewUndoData();
  virtual bool CanRedo();
  virtual bool CanUndo();
  virtual void Redo();
  virtual void Undo();
  virtual void PushRedo(const TUndoData& Data);
  virtual void Clear();
  // Takes back the newest undo step: an edit that failed before it changed the rows.
  void DropNewest();

  int MaxCount() const { return FMaxCount; }
  // At least 64 steps are kept.
  void SetMaxCount(int Value) { FMaxCount = Value < 64 ? 64 : Value; }
  int UndoCount() const { return static_cast<int>(FUndoList.size()); }
  int RedoCount() const { return static_cast<int>(FRedoList.size()); }

 private:
  // Applies the newest step of List and records its inverse.
  void Apply(TUndoDataList& List, bool IsRedo);

  TEditor* FEditor;
  int FMaxCount = 64;
  bool FRedoing = false;
  TUndoDataList FRedoList;
  TUndoDataList FUndoList;
};

// An undo step being recorded by an edit: made at once, stamped with the caret before the
// edit, and taken back unless the edit reaches Keep (the rows changed).
class TPendingUndo {
 public:
  explicit TPendingUndo(TEditorUndoObj& Undo) : FUndo(Undo), FData(Undo.NewUndoData()) {}
  ~TPendingUndo() {
    if (!FKept) FUndo.DropNewest();
  }
  TPendingUndo(const TPendingUndo&) = delete;
  TPendingUndo& operator=(const TPendingUndo&) = delete;
  TUndoData* operator->() const { return FData; }
  TUndoData& operator*() const { return *FData; }
  void Keep() { FKept = true; }

 private:
  TEditorUndoObj& FUndo;
  TUndoData* FData;
  bool FKept = false;
};
