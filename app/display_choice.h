// Which display the program opens its window on, decided before the application object
// exists: whether there is one at all, and X11 rather than Wayland for the clipboard watch.
#pragma once

// Whether an X display is at hand (DISPLAY names one; a local one has its socket).
bool XDisplayAvailable();
// Whether Qt can open a window here. Asked before QApplication, which would abort.
bool DisplayAvailable();
// On a Wayland desktop with no platform chosen, chooses X11 when an X display is at hand
// (QT_QPA_PLATFORM=xcb). False when the watch will not see other programs' copies: Wayland
// without an X display.
bool PreferX11ForTheClipboard();
