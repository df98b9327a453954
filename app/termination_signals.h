// SIGTERM, SIGINT and SIGHUP close the main window as its close button does.
#pragma once

class QWidget;

// From now on each of the three signals closes Window from the event loop (open modal boxes
// first), so everything the window writes at its end is written. A logout or a plain kill
// must not lose the session.
void CloseOnTerminationSignals(QWidget* Window);

// Whether Window is being closed by one of the signals: nobody is there to answer a box, and
// the session manager kills what does not end soon.
bool ClosingOnTerminationSignal(const QWidget* Window);
