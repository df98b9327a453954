// Owners free what they own; fonts convert points through the screen resolution.
#include <gtest/gtest.h>

#include "platform/component.h"
#include "platform/graphics.h"

namespace {
// Each TCounted raises the shared counter when built and lowers it when destroyed, so Alive shows
// how many components in the ownership tree still exist.
struct TCounted : TComponent {
  explicit TCounted(TComponent* Owner, int& Alive) : TComponent(Owner), FAlive(Alive) { ++FAlive; }
  ~TCounted() override { --FAlive; }
  int& FAlive;
};
}  // namespace

TEST(Component, OwnerFreesItsComponents) {
  int Alive = 0;
  auto* Root = new TCounted(nullptr, Alive);
  auto* Child = new TCounted(Root, Alive);
  new TCounted(Child, Alive);
  new TCounted(Root, Alive);
  EXPECT_EQ(Alive, 4);
  // Deleting Child also destroys the component it owns, so the count drops from 4 to 2 and Root is
  // left with one component.
  delete Child;  // leaves its owner's list
  EXPECT_EQ(Alive, 2);
  EXPECT_EQ(Root->ComponentCount(), 1);
  delete Root;
  EXPECT_EQ(Alive, 0);
}

// At 96 pixels per inch, a height of -15 pixels is 15 × 72 / 96 = 11.25 points, expected as 11.
// Size 12 is 12 × 96 / 72 = 16 pixels. At 120 pixels per inch, 16 × 72 / 120 = 9.6, expected as
// 10.
TEST(Font, SizeAndHeightAndNotification) {
  SetScreenPixelsPerInch(96);
  TFont F;
  int Changes = 0;
  F.OnChange = [&](TObject*) { ++Changes; };
  F.SetHeight(-15);
  EXPECT_EQ(F.Size(), 11);
  F.SetSize(12);
  EXPECT_EQ(F.Height(), -16);
  F.SetSize(12);  // no change, no notification
  EXPECT_EQ(Changes, 2);
  SetScreenPixelsPerInch(120);
  EXPECT_EQ(F.Size(), 10);
  // The resolution is a process-wide setting, so it is set back for any later test.
  SetScreenPixelsPerInch(96);
  EXPECT_EQ(ColorToRGB(clBlue), 0x0000FFu);
  EXPECT_EQ(ColorToRGB(clWindow), 0xFFFFFFu);
}
