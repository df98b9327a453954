// The X11 clipboard on a connection of our own: asks its owner for its formats with a short
// time limit (to tell an owner that never answers before Qt waits seconds for it), counts
// every change of its owner, and empties it only while no newer copy came.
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

  // Whether the server reports every change of the selection's owner (XFIXES), which
  // Changes and ClearIfUnchanged need.
  bool CountsChanges() const { return FXFixesEvent != 0; }
  // How many times the selection was given to an owner (or to none) since the probe began,
  // every change the server made before this call included: a program copying again with
  // the same window counts too.
  uint64_t Changes();
  // Empties the selection when it changed no more since Changes answered Seen. The server
  // is grabbed from the check to the emptying, so no other program can copy in between, and
  // the emptying carries the owner's own time, which the server refuses for any later copy.
  // Answers whether the selection was emptied.
  bool ClearIfUnchanged(uint64_t Seen);

 private:
  // Counts owner changes and notes an answer to the probe's request; frees the event (an
  // xcb_generic_event_t, which cannot be declared here).
  void Handle(void* Event);
  void HandleQueued();
  // The selection's owner now; every event sent before the answer has been handled.
  uint32_t OwnerNow();

  xcb_connection_t* FConnection = nullptr;
  uint32_t FWindow = 0;
  uint32_t FClipboard = 0, FTargets = 0, FProperty = 0;
  uint8_t FXFixesEvent = 0;  // the first event number of XFIXES; 0 without it
  uint64_t FChanges = 0;
  uint32_t FOwnerTime = 0;  // the time the present owner took the selection; 0 unknown
  bool FAnswered = false;
};
