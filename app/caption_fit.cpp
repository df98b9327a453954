// Growing controls to their captions and pushing their right-hand neighbours along.
#include "app/caption_fit.h"

#include <algorithm>
#include <numeric>

int FitCaptions(std::vector<TPlacedControl>& Controls, int PanelWidth, int Gap) {
  const size_t N = Controls.size();
  if (N == 0) return PanelWidth;
  std::vector<int> OldLeft(N), OldRight(N);
  for (size_t I = 0; I < N; ++I) {
    OldLeft[I] = Controls[I].Left;
    OldRight[I] = Controls[I].Left + Controls[I].Width;
  }
  // Left to right: whatever pushes a control lies left of it, so it has moved already.
  std::vector<size_t> Order(N);
  std::iota(Order.begin(), Order.end(), 0);
  std::stable_sort(Order.begin(), Order.end(),
                   [&](size_t A, size_t B) { return OldLeft[A] < OldLeft[B]; });
  for (TPlacedControl& C : Controls) C.Width = std::max(C.Width, C.Needed);
  for (size_t A : Order) {
    const TPlacedControl& From = Controls[A];
    for (size_t B : Order) {
      TPlacedControl& To = Controls[B];
      if (B == A || OldLeft[B] < OldRight[A]) continue;  // not beside it on the right
      if (To.Top >= From.Top + From.Height || From.Top >= To.Top + To.Height) continue;
      const int Keep = std::min(Gap, OldLeft[B] - OldRight[A]);
      To.Left = std::max(To.Left, From.Left + From.Width + Keep);
    }
  }
  int Margin = OldLeft[Order.front()], Right = 0;
  for (const TPlacedControl& C : Controls) Right = std::max(Right, C.Left + C.Width);
  return std::max(PanelWidth, Right + std::max(0, Margin));
}
