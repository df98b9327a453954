// libFuzzer target: the editor's loader on arbitrary files, at any wrap width, with wrapping
// switched off and on again afterwards.
//
// Input: one byte for the wrap width (20 plus the byte, clamped by the editor), one flag byte
// (bit 0 wrapping on at load, bit 1 soft tabs), then the file's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "editor/editor.h"
#include "editor/editor_strings.h"
#include "fuzz/scratch_file.h"
#include "platform/recording_backend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 2) return 0;
  const std::string Bytes(reinterpret_cast<const char*>(Data + 2), Size - 2);
  std::ofstream(ScratchFilePath(), std::ios::binary | std::ios::trunc) << Bytes;

  TEditor E;
  E.SetBackend(std::make_unique<TRecordingBackend>(&E));
  E.SetBounds(601, 281);
  E.SetWrapByte(20 + Data[0]);
  E.SetWordWrap(Data[1] & 1);
  E.SetSoftTab(Data[1] & 2);
  E.Lines().LoadFromFile(ScratchFilePath());
  const std::string Text = E.Lines().GetTextStr();
  // wrapping changes rows, never the text
  E.SetWordWrap(!(Data[1] & 1));
  if (E.Lines().GetTextStr() != Text) std::abort();
  E.SetWordWrap(Data[1] & 1);
  if (E.Lines().GetTextStr() != Text) std::abort();
  // text put in whole comes out the same when put in again (a missing final line break
  // may be added the first time)
  E.Lines().SetTextStr(Text);
  const std::string Again = E.Lines().GetTextStr();
  E.Lines().SetTextStr(Again);
  if (E.Lines().GetTextStr() != Again) std::abort();
  return 0;
}
