// A control's text for screen readers on Qt: the accessible interface of the widget of a
// control that has a TAccessibleText, with Qt's text and editable-text parts.
#pragma once

// Makes Qt ask us for the interface of such widgets; once is enough, more calls do nothing.
void InstallAccessibleTextFactory();
