// The loader's two scans of a file agree: the fast count and the piece-by-piece scan.
#include "editor/line_scanner.h"

#include <random>

#include "editor_test_support.h"

namespace {

struct TScanCounts {
  long long Lines = 0;
  size_t Bytes = 0;
  bool Open = false;
};

// Runs ScanFile over an 8192-byte window of a buffer one byte larger, adding each piece's byte
// count and counting a line only for pieces whose Ends flag is set, so a last line without a break
// still counts once it ends.
TScanCounts ByPieces(const std::string& Path) {
  TFileReader File(Path);
  std::string Buf(8193, '\0');
  TScanCounts C;
  C.Open = ScanFile(File, Buf.data(), 8192, [&](const char*, size_t N, bool Ends) {
    C.Bytes += N;
    if (Ends) ++C.Lines;
  });
  return C;
}

// Runs CountLines on the same window size, which writes the line and byte counts straight into C,
// so the two scans can be compared field by field.
TScanCounts ByMasks(const std::string& Path) {
  TFileReader File(Path);
  std::string Buf(8193, '\0');
  TScanCounts C;
  size_t Total = 0;
  C.Open = CountLines(File, Buf.data(), 8192, C.Lines, C.Bytes, Total);
  return C;
}

TEST(LineScannerTest, CountAgreesWithThePieceScan) {
  TTempDir Dir;
  std::mt19937 Rng(5);
  // The fixed texts cover the empty file, lone CR and LF, LF before CR, the 0x1A byte, and lines
  // meeting the window edge: 8191 x's put the CR of "\r\n" at the window's last byte and its LF in
  // the next read.
  std::vector<std::string> Texts = {"",
                                    "a",
                                    "\r",
                                    "\n",
                                    "\r\n",
                                    "\n\r",
                                    "a\x1A\r\nb",
                                    "\x1A",
                                    "ab\r\ncd",
                                    std::string(8191, 'x') + "\r\nz",
                                    std::string(8192, 'x') + "\n",
                                    std::string(64, '\r')};
  for (int Round = 0; Round < 60; ++Round) {
    std::string T;
    // Random texts of up to 30000 bytes; each piece is CR LF, CR or LF with odds of 1 in 50 each,
    // and every fifth round adds 0x1A at 1 in 50.
    size_t Size = Rng() % 30000;
    while (T.size() < Size) {
      int R = static_cast<int>(Rng() % 50);
      T += R == 0                     ? "\r\n"
           : R == 1                   ? "\r"
           : R == 2                   ? "\n"
           : R == 3 && Round % 5 == 0 ? "\x1A"
                                      : "q";
    }
    Texts.push_back(T);
  }
  for (size_t I = 0; I < Texts.size(); ++I) {
    const std::string P = Dir.File("t" + std::to_string(I), Texts[I]);
    TScanCounts A = ByPieces(P), B = ByMasks(P);
    EXPECT_EQ(A.Lines, B.Lines) << "text " << I;
    EXPECT_EQ(A.Bytes, B.Bytes) << "text " << I;
    EXPECT_EQ(A.Open, B.Open) << "text " << I;
  }
}

TEST(LineScannerTest, MissingFileIsNamed) {
  try {
    TFileReader File("/nonexistent/zorvane-file");
    ADD_FAILURE();
  } catch (const EFileError& E) {
    // The error must name the path it failed to open.
    EXPECT_NE(std::string(E.what()).find("/nonexistent/zorvane-file"), std::string::npos);
  }
}

}  // namespace
