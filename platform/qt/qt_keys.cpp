// Key and modifier mapping from Qt's codes to the virtual keys and shift bits of our controls.
#include "platform/qt/qt_keys.h"

#include "platform/control.h"

// Letters, digits and F-keys are contiguous runs in both schemes, so each maps by offset:
// Qt::Key_C gives 'A' + 2 = 'C', and Qt::Key_F5 gives VK_F1 + 4.
int QtKeyToVirtualKey(int QtKey) {
  if (QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z) return 'A' + (QtKey - Qt::Key_A);
  if (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9) return '0' + (QtKey - Qt::Key_0);
  if (QtKey >= Qt::Key_F1 && QtKey <= Qt::Key_F24) return VK_F1 + (QtKey - Qt::Key_F1);
  switch (QtKey) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    // Backtab is what Qt reports for Shift+Tab; it maps to plain Tab, and the shift comes from
    // QtShiftState.
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    // Enter from the keypad maps to the same key as Return.
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Menu: return VK_APPS;
    default: return 0;
  }
}

// Each modifier and button is tested on its own and ORed in; any others, such as Meta or extra
// buttons, add nothing.
int QtShiftState(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons) {
  int S = 0;
  if (Modifiers & Qt::ShiftModifier) S |= ssShift;
  if (Modifiers & Qt::ControlModifier) S |= ssCtrl;
  if (Modifiers & Qt::AltModifier) S |= ssAlt;
  if (Buttons & Qt::LeftButton) S |= ssLeft;
  if (Buttons & Qt::RightButton) S |= ssRight;
  if (Buttons & Qt::MiddleButton) S |= ssMiddle;
  return S;
}
