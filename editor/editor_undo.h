// TEditorUndoObj: the editor's undo and redo history of row-level before-images.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"

class TEditor;

// One step: at Row remove RowCount rows and put Text back (rows with LastAttr on the last).
struct TUndoData {
  int CaretRow = 0;
  int CaretCol = 0;
  int Row = -1;
  int RowCount = 0;
  int LastAttr = -1;  // -1: no text to put back
  std::string Text;
};

// A list of steps that owns them, newest last.
using TUndoDataList = std::vector<std::unique_ptr<TUndoData>>;

void ClearUndoList(TUndoDataList& List);
void DeleteUndoData(TUndoDataList& List, int Index);

// The recorder. A step's Text holds its rows with CR LF after each raHardBreak row, so it ends
// in a line break exactly when its last row is raHardBreak; that makes every step, an empty
// last row included, rebuild the very rows it was taken from.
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
  void Keep() { FKept = true; }

 private:
  TEditorUndoObj& FUndo;
  TUndoData* FData;
  bool FKept = false;
};
