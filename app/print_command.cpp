// Printing the page: its lines walked row by row into the line printer.
#include "app/print_command.h"

#include <string>
#include <vector>

#include "editor/editor.h"
#include "platform/line_printer.h"

void ForEachEditorLine(const TEditor& Editor, const std::function<void(std::string_view)>& Line) {
  const int N = Editor.RowCount();
  const bool Wrap = Editor.WordWrap();
  std::string Joined;  // a line cut into several rows
  for (int R = 0; R < N; ++R) {
    const std::string_view Row = Editor.RowView(R);
    const bool Continues = Wrap && R < N - 1 && Editor.RowAttribute(R) == raWrapped;
    if (Continues) {
      Joined += Row;
    } else if (Joined.empty()) {
      Line(Row);
    } else {
      Joined += Row;
      Line(Joined);
      Joined.clear();
    }
  }
}

void Print1Click(TPrintDialog& Dialog, const TEditor& Editor) {
  // the page as it is now: whatever happens while the dialog is open is not what is printed
  std::vector<std::string> Lines;
  ForEachEditorLine(Editor, [&](std::string_view L) { Lines.emplace_back(L); });
  if (!Dialog.Execute()) return;
  // the surface aborts the document if anything below raises
  std::unique_ptr<TPrintSurface> Surface = DialogService().BeginPrint("Zorvane");
  TLinePrinter Printer(*Surface);
  for (const std::string& L : Lines) Printer.WriteLine(L);
  Surface->EndDoc();
}
