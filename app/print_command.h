// The print command: the print dialog, then the editor's lines to the chosen printer.
#pragma once

#include <functional>
#include <string_view>

#include "platform/dialogs.h"

class TEditor;

// Calls Line for each entry of the editor's Lines, in order, walking the rows once (a line
// the editor shows wrapped comes as one piece). The view is valid during the call.
void ForEachEditorLine(const TEditor& Editor, const std::function<void(std::string_view)>& Line);

// Shows Dialog; when it is confirmed, prints every line of Editor, each on a new printed line.
// The printer output is closed on every way out; an error propagates to the error box.
void Print1Click(TPrintDialog& Dialog, const TEditor& Editor);
