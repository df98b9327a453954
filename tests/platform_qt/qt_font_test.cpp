// Windows face names map to installed Japanese faces; heights and styles carry over, also
// through the font dialog and back.
#include "platform/qt/qt_font.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include "platform/codepage.h"

namespace {

TEST(QtFontTest, WindowsFacesBecomeInstalledJapaneseFaces) {
  const QStringList Installed = QFontDatabase::families();
  struct TCase {
    std::string Name;
    bool Fixed;
  } Cases[] = {
      {"FixedSys", true},
      {"fixedsys", true},
      {Utf8ToCp932("ＭＳ Ｐゴシック"), false},  // as the settings file stores it
      {"ＭＳ Ｐゴシック", false},               // the same name in UTF-8
      {Utf8ToCp932("ＭＳ ゴシック"), true},
  };
  for (const TCase& C : Cases) {
    const QString Face = SubstituteFaceName(FaceNameToQString(C.Name));
    SCOPED_TRACE(Face.toStdString());
    EXPECT_TRUE(Installed.contains(Face, Qt::CaseInsensitive));
    TFont F;
    F.SetName(C.Name);
    F.SetHeight(-15);
    const QFont Q = ToQFont(F);
    EXPECT_EQ(QFontInfo(Q).family().toLower(), Face.toLower());
    // A fixed face draws every half-width letter on one advance and kanji on two.
    const QFontMetrics M(Q);
    EXPECT_EQ(M.horizontalAdvance('i') == M.horizontalAdvance('W'), C.Fixed);
    if (C.Fixed) {
      EXPECT_NEAR(M.horizontalAdvance(QString("漢")), 2 * M.horizontalAdvance('W'), 1);
    }
  }
  EXPECT_EQ(SubstituteFaceName("DejaVu Sans"), "DejaVu Sans");
}

TEST(QtFontTest, HeightAndStyleCarryOver) {
  TFont F;
  F.SetName("FixedSys");
  F.SetHeight(-15);
  F.SetStyle(fsBold | fsItalic | fsUnderline | fsStrikeOut);
  QFont Q = ToQFont(F);
  EXPECT_EQ(Q.pixelSize(), 15);
  EXPECT_TRUE(Q.bold());
  EXPECT_TRUE(Q.italic());
  EXPECT_TRUE(Q.underline());
  EXPECT_TRUE(Q.strikeOut());
  // A positive height is the whole cell: the glyphs shrink until it fits.
  F.SetHeight(20);
  F.SetStyle(0);
  QFontMetrics M(ToQFont(F));
  EXPECT_LE(M.ascent() + M.descent(), 20);
  EXPECT_GE(M.ascent() + M.descent(), 17);
}

TEST(QtFontTest, ColoursResolveToFixedRgb) {
  EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
  EXPECT_EQ(ToQColor(clNavy), QColor(0, 0, 128));
  EXPECT_EQ(ToQColor(clWindow), QColor(255, 255, 255));
}

}  // namespace

TEST(QtFontTest, TheFontDialogsFontComesBackAsTheFontChosen) {
  SetScreenPixelsPerInch(96);
  TFont Base;
  Base.SetName("FixedSys");
  Base.SetHeight(-15);  // 11 points at 96 pixels per inch
  Base.SetColor(clBlue);
  const QFont Shown = ToDialogQFont(Base);
  EXPECT_EQ(Shown.pointSize(), 11);
  EXPECT_EQ(Shown.family(), SubstituteFaceName("FixedSys"));
  // confirmed unchanged: the stored face name stays, not its stand-in's
  EXPECT_EQ(FromDialogQFont(Shown, Base), Base);

  QFont Chosen("DejaVu Sans");
  Chosen.setPointSize(14);
  Chosen.setBold(true);
  Chosen.setStrikeOut(true);
  const TFont F = FromDialogQFont(Chosen, Base);
  EXPECT_EQ(F.Name(), "DejaVu Sans");
  EXPECT_EQ(F.Size(), 14);
  EXPECT_EQ(F.Style(), fsBold | fsStrikeOut);
  EXPECT_EQ(F.Color(), clBlue) << "the dialog has no colour to choose";
  // a Japanese face name is kept as CP932 bytes like every other text
  Chosen.setFamily(QString::fromUtf8("游ゴシック"));
  EXPECT_EQ(FromDialogQFont(Chosen, Base).Name(), Utf8ToCp932("游ゴシック"));
}
