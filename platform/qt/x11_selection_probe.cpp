// A selection request with a deadline: poll() on our own X connection instead of Qt's
// fixed wait.
#include "platform/qt/x11_selection_probe.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {
uint32_t Intern(xcb_connection_t* C, const char* Name) {
  xcb_intern_atom_reply_t* R = xcb_intern_atom_reply(
      C, xcb_intern_atom(C, 0, static_cast<uint16_t>(std::strlen(Name)), Name), nullptr);
  uint32_t Atom = XCB_ATOM_NONE;
  if (R) Atom = R->atom;
  std::free(R);
  return Atom;
}
}  // namespace

TX11SelectionProbe::TX11SelectionProbe() {
  xcb_connection_t* C = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(C)) {
    xcb_disconnect(C);
    return;
  }
  const xcb_screen_t* Screen = xcb_setup_roots_iterator(xcb_get_setup(C)).data;
  FWindow = xcb_generate_id(C);
  xcb_create_window(C, XCB_COPY_FROM_PARENT, FWindow, Screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, Screen->root_visual, 0, nullptr);
  FClipboard = Intern(C, "CLIPBOARD");
  FTargets = Intern(C, "TARGETS");
  FProperty = Intern(C, "ZORVANE_PROBE");
  FConnection = C;
}

TX11SelectionProbe::~TX11SelectionProbe() {
  if (FConnection) xcb_disconnect(FConnection);
}

bool TX11SelectionProbe::OwnerAnswers(int LimitMs) {
  xcb_connection_t* C = FConnection;
  if (!C || xcb_connection_has_error(C)) return true;
  // an answer to an earlier probe that came too late must not count for this one
  while (xcb_generic_event_t* Old = xcb_poll_for_event(C)) std::free(Old);
  xcb_convert_selection(C, FWindow, FClipboard, FTargets, FProperty, XCB_CURRENT_TIME);
  xcb_flush(C);
  using Clock = std::chrono::steady_clock;
  const auto Deadline = Clock::now() + std::chrono::milliseconds(LimitMs);
  for (;;) {
    while (xcb_generic_event_t* E = xcb_poll_for_event(C)) {
      const bool Answer = (E->response_type & 0x7f) == XCB_SELECTION_NOTIFY;
      std::free(E);
      if (Answer) {
        xcb_delete_property(C, FWindow, FProperty);
        xcb_flush(C);
        return true;
      }
    }
    const auto Left =
        std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - Clock::now()).count();
    if (Left <= 0) return false;
    pollfd P{xcb_get_file_descriptor(C), POLLIN, 0};
    poll(&P, 1, static_cast<int>(Left));
  }
}
