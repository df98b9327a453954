// Face substitution and the mapping between TFont and QFont.
#include "platform/qt/qt_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

#include "platform/codepage.h"

namespace {

bool IsValidUtf8(const std::string& S) {
  size_t I = 0;
  while (I < S.size()) {
    unsigned char C = static_cast<unsigned char>(S[I]);
    int More = C < 0x80 ? 0 : (C >> 5) == 6 ? 1 : (C >> 4) == 14 ? 2 : (C >> 3) == 30 ? 3 : -1;
    if (More < 0 || I + More >= S.size()) return false;
    for (int K = 1; K <= More; ++K) {
      if ((static_cast<unsigned char>(S[I + K]) >> 6) != 2) return false;
    }
    I += More + 1;
  }
  return true;
}

// The first of Candidates that is installed, else Fallback.
QString FirstInstalled(const QStringList& Candidates, const QString& Fallback) {
  const QStringList Families = QFontDatabase::families();
  for (const QString& C : Candidates) {
    if (Families.contains(C, Qt::CaseInsensitive)) return C;
  }
  return Fallback;
}

QString MonospaceCjk() {
  static const QString Face = FirstInstalled(
      {"IPAGothic", "IPAexGothic", "Noto Sans Mono CJK JP", "VL Gothic", "TakaoGothic"},
      QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
  return Face;
}

QString ProportionalCjk() {
  static const QString Face = FirstInstalled(
      {"IPAPGothic", "IPAexGothic", "Noto Sans CJK JP", "VL PGothic", "TakaoPGothic"},
      QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
  return Face;
}

QString MinchoCjk(bool Proportional) {
  return Proportional ? FirstInstalled({"IPAPMincho", "IPAexMincho"}, ProportionalCjk())
                      : FirstInstalled({"IPAMincho", "IPAexMincho"}, MonospaceCjk());
}

// Folds full-width Latin letters and the ideographic space to ASCII, drops blanks and case,
// so "ＭＳ Ｐゴシック", "MS PGothic" style spellings compare alike.
QString FoldName(const QString& Face) {
  QString R;
  for (QChar C : Face) {
    char16_t U = C.unicode();
    if (U >= 0xFF01 && U <= 0xFF5E) U = static_cast<char16_t>(U - 0xFEE0);
    if (U == 0x3000 || U == ' ') continue;
    R += QChar(U).toLower();
  }
  return R;
}

}  // namespace

QString FaceNameToQString(const std::string& Name) {
  if (IsValidUtf8(Name)) return QString::fromUtf8(Name.data(), static_cast<int>(Name.size()));
  return QString::fromStdString(Cp932ToUtf8(Name));
}

QString SubstituteFaceName(const QString& Face) {
  const QString F = FoldName(Face);
  if (F == "fixedsys" || F == "terminal" || F == "msゴシック" || F == "msgothic" || F == "system")
    return MonospaceCjk();
  if (F == "mspゴシック" || F == "mspgothic" || F == "msuigothic" || F == "mssansserif" ||
      F == "msshelldlg" || F == "msshelldlg2")
    return ProportionalCjk();
  if (F == "ms明朝" || F == "msmincho") return MinchoCjk(false);
  if (F == "msp明朝" || F == "mspmincho") return MinchoCjk(true);
  return Face;
}

QFont ToQFont(const TFont& Font) {
  const QString Face = SubstituteFaceName(FaceNameToQString(Font.Name()));
  QFont Q;
  // The Japanese face comes second so that a Latin-only face still shows kana and kanji.
  Q.setFamilies({Face, ProportionalCjk()});
  Q.setStyleHint(Face == MonospaceCjk() ? QFont::Monospace : QFont::AnyStyle);
  Q.setHintingPreference(QFont::PreferFullHinting);
  Q.setBold(Font.Style() & fsBold);
  Q.setItalic(Font.Style() & fsItalic);
  Q.setUnderline(Font.Style() & fsUnderline);
  Q.setStrikeOut(Font.Style() & fsStrikeOut);
  int H = Font.Height();
  if (H < 0) {
    Q.setPixelSize(-H);
  } else if (H > 0) {
    // A cell height: the largest character height whose cell still fits.
    int P = H;
    Q.setPixelSize(P);
    while (P > 1 && QFontMetrics(Q).ascent() + QFontMetrics(Q).descent() > H) {
      Q.setPixelSize(--P);
    }
  } else {
    Q.setPixelSize(13);
  }
  return Q;
}

QFont ToDialogQFont(const TFont& Font) {
  QFont Q = ToQFont(Font);
  Q.setFamily(Q.families().value(0));
  if (Font.Size() > 0) Q.setPointSize(Font.Size());
  return Q;
}

TFont FromDialogQFont(const QFont& Chosen, const TFont& Base) {
  TFont F = Base;
  const QString Family = Chosen.family();
  if (Family != SubstituteFaceName(FaceNameToQString(Base.Name()))) {
    // names are CP932 like all text; one CP932 cannot hold stays UTF-8, which faces also take
    const std::string Utf8 = Family.toStdString();
    const std::string Bytes = Utf8ToCp932(Utf8);
    F.SetName(Cp932ToUtf8(Bytes) == Utf8 ? Bytes : Utf8);
  }
  if (Chosen.pointSize() > 0)
    F.SetSize(Chosen.pointSize());
  else if (Chosen.pixelSize() > 0)
    F.SetHeight(-Chosen.pixelSize());
  F.SetStyle((Chosen.bold() ? fsBold : 0) | (Chosen.italic() ? fsItalic : 0) |
             (Chosen.underline() ? fsUnderline : 0) | (Chosen.strikeOut() ? fsStrikeOut : 0));
  return F;
}

TTextMetric FontTextMetrics(const TFont& Font, const QFontMetrics& M) {
  TTextMetric T;
  T.Ascent = M.ascent();
  T.Height = M.ascent() + M.descent();
  T.ExternalLeading = std::max(0, M.leading());
  // One half-width cell: the advance of a digit, which every face draws at cell width.
  T.AveCharWidth = std::max(1, M.horizontalAdvance(QLatin1Char('0')));
  const QString Face = FaceNameToQString(Font.Name());
  if (Font.Height() < 0 && SubstituteFaceName(Face) != Face)
    T.Height = std::clamp(-Font.Height(), T.Ascent + 1, T.Height);
  return T;
}

QColor ToQColor(TColor Color) { return QColor::fromRgb(ColorToRGB(Color)); }
