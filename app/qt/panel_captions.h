// Fitting a panel's controls to their captions as the desktop's fonts measure them.
#pragma once

class QWidget;

// Every label and button (check box, ...) on Panel grows to its caption's measured width,
// controls beside it move along, and the panel widens to hold them (see FitCaptions). Other
// controls keep their sizes. Gap is the least room kept between neighbours.
void FitPanelCaptions(QWidget& Panel, int Gap);
