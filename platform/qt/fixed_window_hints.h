// A window of fixed size as the window manager should show it: no maximise button, no resize
// handle. Qt always offers resizing in the hints it writes, and some window managers (openbox)
// then keep a maximise button on a window whose size cannot change.
#pragma once

class QWidget;

// Writes the Motif window manager hints of Window's top-level window: it can be moved,
// minimised and closed, and has a border, a title bar, a system menu and a minimise button;
// no resizing, no maximising. Call again after Qt rewrote them (a change of the window's
// flags). Does nothing off X11 or while the window has no native window yet.
void SetFixedWindowHints(QWidget& Window);
