// A selection request with a deadline: poll() on our own X connection instead of Qt's
// fixed wait.
#include "platform/qt/x11_selection_probe.h"

#include <poll.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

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
  const xcb_query_extension_reply_t* XFixes = xcb_get_extension_data(C, &xcb_xfixes_id);
  if (XFixes && XFixes->present) {
    std::free(xcb_xfixes_query_version_reply(C, xcb_xfixes_query_version(C, 5, 0), nullptr));
    xcb_xfixes_select_selection_input(C, FWindow, FClipboard,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    FXFixesEvent = XFixes->first_event;
    OwnerNow();  // the selection request reaches the server before anything is counted
  }
}

void TX11SelectionProbe::Handle(void* Event) {
  auto* E = static_cast<xcb_generic_event_t*>(Event);
  const uint8_t Type = E->response_type & 0x7f;
  if (Type == XCB_SELECTION_NOTIFY) {
    FAnswered = true;
  } else if (FXFixesEvent && Type == FXFixesEvent + XCB_XFIXES_SELECTION_NOTIFY) {
    const auto* N = reinterpret_cast<xcb_xfixes_selection_notify_event_t*>(E);
    ++FChanges;
    FOwnerTime = N->owner == XCB_NONE ? 0 : N->selection_timestamp;
  }
  std::free(E);
}

void TX11SelectionProbe::HandleQueued() {
  while (xcb_generic_event_t* E = xcb_poll_for_queued_event(FConnection)) Handle(E);
}

uint32_t TX11SelectionProbe::OwnerNow() {
  xcb_get_selection_owner_reply_t* R = xcb_get_selection_owner_reply(
      FConnection, xcb_get_selection_owner(FConnection, FClipboard), nullptr);
  const uint32_t Owner = R ? R->owner : XCB_NONE;
  std::free(R);
  // the server sends events before the reply that follows them, and xcb queues them
  HandleQueued();
  return Owner;
}

uint64_t TX11SelectionProbe::Changes() {
  if (!FConnection || xcb_connection_has_error(FConnection)) return 0;
  OwnerNow();
  return FChanges;
}

bool TX11SelectionProbe::ClearIfUnchanged(uint64_t Seen) {
  xcb_connection_t* C = FConnection;
  if (!C || xcb_connection_has_error(C) || !FXFixesEvent) return false;
  xcb_grab_server(C);
  bool Cleared = false;
  if (OwnerNow() != XCB_NONE && FChanges == Seen) {
    // With the server grabbed nobody else can copy now; the owner's own time keeps the
    // emptying harmless even so. Unknown (the owner came before the probe), the server's
    // present time serves, as nothing can come between.
    xcb_set_selection_owner(C, XCB_NONE, FClipboard, FOwnerTime ? FOwnerTime : XCB_CURRENT_TIME);
    Cleared = OwnerNow() == XCB_NONE;
  }
  xcb_ungrab_server(C);
  xcb_flush(C);
  return Cleared;
}

TX11SelectionProbe::~TX11SelectionProbe() {
  if (FConnection) xcb_disconnect(FConnection);
}

bool TX11SelectionProbe::OwnerAnswers(int LimitMs) {
  xcb_connection_t* C = FConnection;
  if (!C || xcb_connection_has_error(C)) return true;
  // an answer to an earlier probe that came too late must not count for this one
  while (xcb_generic_event_t* Old = xcb_poll_for_event(C)) Handle(Old);
  FAnswered = false;
  xcb_convert_selection(C, FWindow, FClipboard, FTargets, FProperty, XCB_CURRENT_TIME);
  xcb_flush(C);
  using Clock = std::chrono::steady_clock;
  const auto Deadline = Clock::now() + std::chrono::milliseconds(LimitMs);
  for (;;) {
    while (xcb_generic_event_t* E = xcb_poll_for_event(C)) {
      Handle(E);
      if (FAnswered) {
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
