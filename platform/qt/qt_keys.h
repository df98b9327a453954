// Qt keys, modifiers and buttons in the terms our controls receive them.
#pragma once

#include <Qt>

// The virtual-key code of a Qt key (VK_... of platform/control.h); 0 for keys we do not name.
int QtKeyToVirtualKey(int QtKey);

// TShiftBit flags of a modifier and button state.
int QtShiftState(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons = Qt::NoButton);
