// The tray's two pictures of the clipboard watch, "watch on" and "watch off".
#pragma once

#include <QIcon>

// A clipboard drawn at every size a tray asks for (so it stays sharp at 2x), with a dark
// outline inside a light rim, so that it reads on light and dark panels alike: green with
// white lines while the watch is on, grey and struck through while it is off.
QIcon WatchTrayIcon(bool On);
