// Controls fitted to their captions: the rule on plain rectangles, and every panel of the
// main window at 96 and 120 pixels per inch (offscreen; also run at QT_SCALE_FACTOR=2).
#include "app/caption_fit.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>

#include "app/check_box_widget.h"
#include "app/form1.h"
#include "app/popup_panel.h"
#include "app/spin_edit_widget.h"
#include "page_store_test_support.h"
#include "qt_app.h"

namespace {

using P = TPlacedControl;

// Compares position and size only, so the fifth value (the width each case asks its control to
// reach) never makes a case fail.
bool operator==(const P& A, const P& B) {
  return A.Left == B.Left && A.Top == B.Top && A.Width == B.Width && A.Height == B.Height;
}

// The rows follow one rule. A control widens to its fifth value when that is larger. A control in
// an overlapping row whose left edge is at or past the grown control's old right edge moves right,
// keeping the smaller of its old gap and 4. The panel grows to the furthest right edge plus the
// smallest left edge, if that is wider: 10 + 120 + 10 = 140.
TEST(FitCaptionsTest, Table) {
  const struct {
    const char* Name;
    std::vector<P> Before;
    int PanelWidth;
    std::vector<P> After;
    int PanelAfter;
  } Cases[] = {
      {"nothing to grow", {{10, 0, 50, 10, 40}}, 100, {{10, 0, 50, 10, 40}}, 100},
      {"a caption grows its control and the panel",
       {{10, 0, 50, 10, 120}},
       100,
       {{10, 0, 120, 10, 120}},
       140},
      {"growth into the gap leaves the neighbour",
       {{0, 0, 50, 10, 60}, {80, 0, 20, 10, 0}},
       200,
       {{0, 0, 60, 10, 60}, {80, 0, 20, 10, 0}},
       200},
      {"the neighbour is pushed, the gap kept to 4",
       {{0, 0, 50, 10, 90}, {60, 0, 20, 10, 0}},
       200,
       {{0, 0, 90, 10, 90}, {94, 0, 20, 10, 0}},
       200},
      {"a smaller gap stays as small",
       {{0, 0, 50, 10, 90}, {52, 0, 20, 10, 0}},
       200,
       {{0, 0, 90, 10, 90}, {92, 0, 20, 10, 0}},
       200},
      {"pushed along a row in turn",
       {{0, 0, 50, 10, 90}, {60, 5, 20, 10, 0}, {90, 0, 20, 10, 0}},
       200,
       {{0, 0, 90, 10, 90}, {94, 5, 20, 10, 0}, {118, 0, 20, 10, 0}},
       200},
      {"another row is left alone",
       {{0, 0, 50, 10, 90}, {60, 10, 20, 10, 0}},
       200,
       {{0, 0, 90, 10, 90}, {60, 10, 20, 10, 0}},
       200},
      {"a control above its neighbour's left edge is no neighbour",
       {{0, 0, 50, 10, 90}, {40, 0, 20, 10, 0}},
       200,
       {{0, 0, 90, 10, 90}, {40, 0, 20, 10, 0}},
       200},
      {"the panel keeps the left margin on the right",
       {{16, 0, 100, 10, 0}, {24, 20, 100, 10, 300}},
       200,
       {{16, 0, 100, 10, 0}, {24, 20, 300, 10, 300}},
       340},
      {"no controls", {}, 50, {}, 50},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    std::vector<P> Got = C.Before;
    // The 4 is the gap. FitCaptions changes Got in place and returns the panel's new width.
    EXPECT_EQ(FitCaptions(Got, C.PanelWidth, 4), C.PanelAfter);
    ASSERT_EQ(Got.size(), C.After.size());
    for (size_t I = 0; I < Got.size(); ++I) {
      EXPECT_TRUE(Got[I] == C.After[I]) << I << ": " << Got[I].Left << "," << Got[I].Top << " "
                                        << Got[I].Width << "x" << Got[I].Height;
    }
  }
}

class PanelCaptionsTest : public PageStoreTest, public ::testing::WithParamInterface<int> {
 protected:
  // GetParam() is the pixels per inch. The form's INI file lies in the fixture's Dir, so
  // PageStoreTest::SetUp must run before the form is made.
  void SetUp() override {
    TestApp();
    PageStoreTest::SetUp();
    Form = std::make_unique<TForm1>(GetParam(), (Dir / "velk.ini").string());
  }
  // The form is destroyed before the base fixture tears down, the reverse of SetUp's order.
  void TearDown() override {
    Form.reset();
    PageStoreTest::TearDown();
  }
  std::unique_ptr<TForm1> Form;
};

TEST_P(PanelCaptionsTest, EveryCaptionFitsItsControlAndEveryControlItsPanel) {
  TForm1& F = *Form;
  // Sizes are laid out for 120, so at 96 they scale by 0.8: 553 x 313 gives a width of at least
  // 442 and a height of exactly 250. Fitting only widens, so only the width may exceed its scaled
  // value.
  const double Scale = GetParam() / 120.0;
  const struct {
    TPopupPanel* Panel;
    QSize Laid;  // the panel's size at 120 pixels per inch
  } Panels[] = {{F.PopupPanel1.get(), {553, 313}},
                {F.PopupPanel2.get(), {177, 57}},
                {F.PopupPanel3.get(), {480, 320}}};
  int Captions = 0;
  for (const auto& Pn : Panels) {
    QWidget& Panel = *Pn.Panel;
    EXPECT_GE(Panel.width(), static_cast<int>(std::lround(Pn.Laid.width() * Scale)));
    EXPECT_EQ(Panel.height(), static_cast<int>(std::lround(Pn.Laid.height() * Scale)));
    // Only direct children are checked. Each must lie inside its panel, with or without a caption.
    for (QWidget* W : Panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      QString Caption;
      if (auto* L = qobject_cast<QLabel*>(W)) Caption = L->text();
      if (auto* B = qobject_cast<QAbstractButton*>(W)) Caption = B->text();
      SCOPED_TRACE(Caption.toStdString());
      EXPECT_TRUE(Panel.rect().contains(W->geometry())) << "inside its panel";
      if (Caption.isEmpty()) continue;
      ++Captions;
      EXPECT_GE(W->width(), W->fontMetrics().horizontalAdvance(Caption)) << "the caption's text";
      EXPECT_GE(W->width(), W->sizeHint().width()) << "the control with its caption";
    }
  }
  // This floor keeps the test from passing when no captioned controls are found at all.
  EXPECT_GE(Captions, 13);
  // the wrap-width label still stands above its field, the check box left of it
  EXPECT_LT(F.CheckBox2Widget->geometry().right(), F.SpinEdit1Widget->geometry().left());
  EXPECT_LT(F.Label7->geometry().bottom(), F.SpinEdit1Widget->geometry().top());
}

// Every check runs at both 96 and 120 pixels per inch.
INSTANTIATE_TEST_SUITE_P(Dpi, PanelCaptionsTest, ::testing::Values(96, 120));

}  // namespace
