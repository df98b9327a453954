// The Motif hints of a fixed-size window on X11, written directly with xcb.
#include "platform/qt/fixed_window_hints.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// The layout of the _MOTIF_WM_HINTS property and the bits used here.
struct TMotifHints {
  uint32_t Flags, Functions, Decorations;
  int32_t InputMode;
  uint32_t Status;
};
constexpr uint32_t kHintFunctions = 1, kHintDecorations = 2;
constexpr uint32_t kFuncMove = 4, kFuncMinimize = 8, kFuncClose = 32;
constexpr uint32_t kDecorBorder = 2, kDecorTitle = 8, kDecorMenu = 16, kDecorMinimize = 32;

}  // namespace

void SetFixedWindowHints(QWidget& Window) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  QWindow* Handle = Window.window()->windowHandle();
  auto* X = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!Handle || !X || !X->connection()) return;
  xcb_connection_t* C = X->connection();
  static const char Name[] = "_MOTIF_WM_HINTS";
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> Atom(
      xcb_intern_atom_reply(C, xcb_intern_atom(C, 0, sizeof Name - 1, Name), nullptr), &std::free);
  if (!Atom) return;
  const TMotifHints Hints{kHintFunctions | kHintDecorations, kFuncMove | kFuncMinimize | kFuncClose,
                          kDecorBorder | kDecorTitle | kDecorMenu | kDecorMinimize, 0, 0};
  // a change of the property makes the window manager decorate the window anew
  xcb_change_property(C, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(Handle->winId()),
                      Atom->atom, Atom->atom, 32, 5, &Hints);
  xcb_flush(C);
}
