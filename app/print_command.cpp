// Printing the page: its lines walked row by row into the line printer.
#include "app/print_command.h"

#include <string>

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
  if (!Dialog.Execute()) return;
  // the surface aborts the document if anything below raises
  std::unique_ptr<TPrintSurface> Surface = DialogService().BeginPrint("Zorvane");
  TLinePrinter Printer(*Surface);
  ForEachEditorLine(Editor, [&](std::string_view L) { Printer.WriteLine(L); });
  Surface->EndDoc();
}
