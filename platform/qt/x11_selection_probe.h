// Asks the X11 clipboard's owner for its formats on a connection of our own, with a short
// time limit, to tell an owner that never answers before Qt waits seconds for it.
#pragma once

#include <cstdint>

struct xcb_connection_t;

class TX11SelectionProbe {
 public:
  // Connects to the display named by DISPLAY; without one every probe answers true.
  TX11SelectionProbe();
  ~TX11SelectionProbe();
  TX11SelectionProbe(const TX11SelectionProbe&) = delete;
  TX11SelectionProbe& operator=(const TX11SelectionProbe&) = delete;

  // Whether the CLIPBOARD selection's owner answers a request for its formats within
  // LimitMs milliseconds (also true when nobody owns it).
  bool OwnerAnswers(int LimitMs);

 private:
  xcb_connection_t* FConnection = nullptr;
  uint32_t FWindow = 0;
  uint32_t FClipboard = 0, FTargets = 0, FProperty = 0;
};
