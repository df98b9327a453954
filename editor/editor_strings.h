// TEditorStrings: the editor's rows seen as logical lines, published as TEditor::Lines.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "platform/strings.h"

class TEditor;

// The line view holds no text of its own: every operation works on the editor's rows.
class TEditorStrings : public TStrings {
  friend class TEditor;

 public:
  explicit TEditorStrings(TEditor* AEditor) : FEditor(AEditor) {}

  int Count() const override;
  std::string Get(int Index) const override;
  void Put(int Index, const std::string& S) override;
  // Lines carry no objects: reading gives none and writing is ignored.
  intptr_t GetObject(int Index) const override { return 0; }
  void PutObject(int Index, intptr_t AObject) override {}
  void Insert(int Index, const std::string& S) override;
  void Delete(int Index) override;
  void Clear() override;
  int Add(const std::string& S) override;
  std::string GetTextStr() const override;
  void SetTextStr(const std::string& S) override;
  void Assign(const TStrings& Source) override;
  void LoadFromFile(const std::string& FileName) override;
  // What LoadFromFile gives for a file holding Bytes: the text ends at the first 0x1A, and a
  // last line without a line break keeps none. For a file read (and converted) beforehand.
  void LoadFromText(const std::string& Bytes);

  // Writes the rows, each followed by CR LF whatever its attribute.
  void SaveRowsToFile(const std::string& FileName) const;
  void SaveRowsToStream(std::ostream& Stream) const;

  // The first row of line I; the row count for I equal to Count().
  int LineToRow(int I) const;
  int Updating() const { return FUpdating; }

 protected:
  void SetUpdateState(bool Updating) override;

 private:
  // S split into lines, each trimmed of trailing blanks when the editor disposes of them.
  std::string PrepareLines(const std::string& S) const;
  std::string RowsText() const;
  // Clears the rows and fills them from the text ReadText places in the row store (Text,
  // N bytes, with room for the classifier after it), inside one update; a text that cannot be
  // read whole leaves the editor empty.
  void LoadRows(const std::function<void(char*& Text, size_t& N)>& ReadText,
                const std::string& FileName);
  // Fills the cleared rows from Text[0..N) in the row store (with room for the classifier
  // after it), cut as the editor's wrap settings say. FileName names the file in errors.
  void FillRows(const char* Text, size_t N, const std::string& FileName);

  TEditor* FEditor;
  int FUpdating = 0;
};
