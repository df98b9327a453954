// A Qt window's placement: show states, the normal rectangle, and a trip through velk.ini.
#include "platform/qt/window_placement_qt.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <filesystem>

#include "settings/inigt.h"

namespace {

class QtPlacementTest : public ::testing::Test {
 protected:
  // Made on first use, so listing the tests needs no window system.
  static void SetUpTestSuite() {
    if (!QApplication::instance()) {
      static int Argc = 1;
      static char Name[] = "settings_qt_tests";
      static char* Argv[] = {Name, nullptr};
      new QApplication(Argc, Argv);  // lives for the whole run
    }
  }

  QWidget Window;
  TQtPlaceableWindow Placement{&Window};
};

TEST_F(QtPlacementTest, NormalRectangleIsTheClientArea) {
  Placement.SetWindowPlacement({0, swShowNormal, {5, 6}, {100, 50, 500, 350}});
  EXPECT_EQ(Window.geometry(), QRect(100, 50, 400, 300));
  EXPECT_EQ(Window.windowState(), Qt::WindowNoState);
  const TWindowPlacement Expected{0, swShowNormal, {5, 6}, {100, 50, 500, 350}};
  EXPECT_EQ(Placement.GetWindowPlacement(), Expected);
  Window.show();
  EXPECT_EQ(Placement.GetWindowPlacement(), Expected);
}

TEST_F(QtPlacementTest, ShowStates) {
  const struct {
    int Flags, ShowCmd;
    Qt::WindowStates State;
    int ShowBack, FlagsBack;
  } Cases[] = {
      {0, swShowNormal, Qt::WindowNoState, swShowNormal, 0},
      {0, swShowMinimized, Qt::WindowMinimized, swShowMinimized, 0},
      {0, swShowMaximized, Qt::WindowMaximized, swShowMaximized, 0},
      {wpfRestoreToMaximized, swShowMinimized, Qt::WindowMinimized | Qt::WindowMaximized,
       swShowMinimized, wpfRestoreToMaximized},
      {wpfRestoreToMaximized, swShowNormal, Qt::WindowNoState, swShowNormal, 0},
      {1, 0, Qt::WindowNoState, swShowNormal, 1},  // hiding is not a state to start in
      {0, 6, Qt::WindowMinimized, swShowMinimized, 0},
      {0, 99, Qt::WindowNoState, swShowNormal, 0},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.ShowCmd);
    Placement.SetWindowPlacement({C.Flags, C.ShowCmd, {-1, -1}, {40, 30, 340, 230}});
    EXPECT_EQ(Window.windowState(), C.State);
    EXPECT_FALSE(Window.isVisible());
    TWindowPlacement Got = Placement.GetWindowPlacement();
    EXPECT_EQ(Got.ShowCmd, C.ShowBack);
    EXPECT_EQ(Got.Flags, C.FlagsBack);
    EXPECT_EQ(Got.NormalPosition, Rect(40, 30, 340, 230));
  }
}

TEST_F(QtPlacementTest, MaximizedShownWindowKeepsItsNormalRectangle) {
  Placement.SetWindowPlacement({0, swShowMaximized, {-1, -1}, {60, 70, 360, 270}});
  Window.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(Window.isMaximized());
  TWindowPlacement Got = Placement.GetWindowPlacement();
  EXPECT_EQ(Got.ShowCmd, swShowMaximized);
  EXPECT_EQ(Got.NormalPosition, Rect(60, 70, 360, 270));
  Placement.SetWindowPlacement({0, swShowNormal, {-1, -1}, {10, 20, 210, 170}});
  QCoreApplication::processEvents();
  EXPECT_FALSE(Window.isMaximized());
  EXPECT_EQ(Window.geometry(), QRect(10, 20, 200, 150));
}

TEST_F(QtPlacementTest, RectangleWithoutAreaOrScreenIsMended) {
  Window.resize(320, 240);
  Placement.SetWindowPlacement({0, swShowNormal, {-1, -1}, {30, 40, 30, 0}});
  EXPECT_EQ(Window.geometry(), QRect(30, 40, 320, 240));

  Placement.SetWindowPlacement({0, swShowNormal, {-1, -1}, {90000, 90000, 90400, 90300}});
  const QRect Screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(Window.geometry(), QRect(Screen.topLeft(), QSize(400, 300)));
}

// The main window has a fixed size, which its layout sets when first settled: a stored
// rectangle with a garbage height may reach the screen while the window itself, at the
// stored top, would not.
TEST_F(QtPlacementTest, FixedSizeWindowWithGarbageSizeStaysOnTheScreen) {
  auto* Layout = new QVBoxLayout(&Window);
  Layout->setContentsMargins(0, 0, 0, 0);
  auto* Client = new QWidget;
  Client->setFixedSize(601, 400);
  Layout->addWidget(Client);
  Layout->setSizeConstraint(QLayout::SetFixedSize);
  const QRect Screen = QGuiApplication::primaryScreen()->availableGeometry();
  const TRect Cases[] = {
      {0, -50000, 601, 5000000},     // reaches down over the screen from far above
      {-2000000000, 10, 2000000000, 400},  // and from far to the left
      {10, 100000, 611, 5},           // bottom above top: no area
      {0, Screen.bottom() - 2, 601, 2000000000},  // a sliver at the bottom edge
  };
  for (const TRect& R : Cases) {
    SCOPED_TRACE(std::to_string(R.Left) + "," + std::to_string(R.Top) + "," +
                 std::to_string(R.Right) + "," + std::to_string(R.Bottom));
    Placement.SetWindowPlacement({0, swShowNormal, {-1, -1}, R});
    Window.show();  // the layout settles the size
    QCoreApplication::processEvents();
    EXPECT_EQ(Window.size(), QSize(601, 400));
    const QRect Seen = Window.geometry().intersected(Screen);
    EXPECT_TRUE(Seen.width() >= 32 && Seen.height() >= 32)
        << "the window is at " << Window.geometry().x() << "," << Window.geometry().y();
    Window.hide();
  }
  // a rectangle that is merely taller than the window keeps its place
  Placement.SetWindowPlacement({0, swShowNormal, {-1, -1}, {40, 30, 641, 900}});
  Window.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(Window.geometry(), QRect(40, 30, 601, 400));
}

TEST_F(QtPlacementTest, PlacementTravelsThroughTheSettingsFile) {
  const std::string Dir = std::filesystem::temp_directory_path() / "zorvane-ini-qt-XXXXXX";
  std::string Made = Dir;
  ASSERT_NE(mkdtemp(Made.data()), nullptr);
  {
    TIniGT Ini;
    Ini.SetFileName(Made + "/velk.ini");
    Placement.SetWindowPlacement({0, swShowMaximized, {3, 4}, {15, 25, 616, 402}});
    Ini.WritePlacement("velk", "velkfirm", Placement);

    QWidget Other;
    TQtPlaceableWindow OtherPlacement(&Other);
    Ini.ReadPlacement("velk", "velkfirm", OtherPlacement);
    EXPECT_EQ(OtherPlacement.GetWindowPlacement(), Placement.GetWindowPlacement());
    EXPECT_TRUE(Other.windowState() & Qt::WindowMaximized);
  }
  std::filesystem::remove_all(Made);
}

}  // namespace
