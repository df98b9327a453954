// The one QApplication of the app tests, made on first use (offscreen under ctest).
#pragma once

#include <QApplication>

inline QApplication& TestApp() {
  static int Argc = 1;
  static char Name[] = "app_tests";
  static char* Argv[] = {Name, nullptr};
  static QApplication* A = new QApplication(Argc, Argv);
  return *A;
}
