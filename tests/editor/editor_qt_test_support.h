// Shared fixture of the editor's Qt tests: an editor in its own focused Qt window, 601 x 281,
// in the main window's text font.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <memory>

#include "editor/editor.h"
#include "platform/qt/qt_window.h"

class EditorQtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    E = std::make_unique<TEditor>();
    Widget = AttachQtWindow(*E);
    Widget->resize(601, 281);
    TFont F = E->Font();
    F.SetName("FixedSys");
    F.SetHeight(-15);
    F.SetColor(clBlack);
    E->SetFont(F);
    Widget->show();
    Widget->activateWindow();
    Widget->setFocus();
    QApplication::processEvents();
    Window = QtWindowOf(*E);
  }
  void TearDown() override { E.reset(); }

  // The client rectangle of Count cells from (Row, Col) of the text.
  QRect Cells(int Row, int Col, int Count) const {
    return QRect(E->LeftMargin() + (Col - E->LeftCol()) * E->CharWidth(),
                 E->TopMargin() + (Row - E->TopRow()) * E->RowPitch(), Count * E->CharWidth(),
                 E->CharHeight());
  }

  std::unique_ptr<TEditor> E;
  QWidget* Widget = nullptr;
  TQtWindowBackend* Window = nullptr;
};
