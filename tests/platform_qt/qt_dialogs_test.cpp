// The Qt dialog service offscreen: Qt's file dialog driven as a user would (typed name,
// default extension, the question before replacing, the last name shown again), file names
// that are not UTF-8, the name filters, the font dialog, and printing to a PDF file.
#include "platform/qt/qt_dialogs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLocale>
#include <QFontDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/line_printer.h"
#include "platform/qt/qt_file_names.h"
#include "platform/qt/qt_translations.h"

namespace {

namespace fs = std::filesystem;

// Fixture with a fresh temporary directory per test and helpers that script modal dialogs from a
// timer, because the service's execute calls do not return until their dialog closes, so each step
// must be queued before the call.
class QtDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the trailing XXXXXX in place and returns null on failure; the ASSERT then
    // ends the test before Dir takes a name that was never created.
    char Tmpl[] = "/tmp/zorvane-dialogsXXXXXX";
    ASSERT_NE(mkdtemp(Tmpl), nullptr);
    Dir = Tmpl;
  }
  // remove_all deletes the directory with every file the test wrote into it.
  void TearDown() override { fs::remove_all(Dir); }

  // Runs Step once the next modal window is up.
  static void WhenModal(std::function<void(QWidget*)> Step) {
    // A new timer for each step, polling every 20 ms, since the modal window appears only after
    // the caller has entered the dialog.
    auto* T = new QTimer;
    QObject::connect(T, &QTimer::timeout, [T, Step] {
      // The first active modal widget found gets Step, whatever its type; Step must check the type
      // itself.
      if (QWidget* W = QApplication::activeModalWidget()) {
        // Stopped before Step runs, so a Step that opens another modal window cannot fire this
        // timer again; deleteLater keeps T valid until control returns to the event loop.
        T->stop();
        T->deleteLater();
        Step(W);
      }
    });
    T->start(20);
  }
  // Types Name into the file dialog and presses its accept button; Replace answers the
  // question before replacing (when asked) and records that it was asked.
  void TypeAndAccept(const QString& Name, bool Replace = true) {
    // Name and Replace are captured by value because the step runs long after this function has
    // returned.
    WhenModal([this, Name, Replace](QWidget* W) {
      auto* D = qobject_cast<QFileDialog*>(W);
      ASSERT_NE(D, nullptr);
      // Records the text the field named fileNameEdit shows as the dialog opens, before it is
      // overwritten, so a test can check which name the service preset.
      Shown.push_back(D->findChild<QLineEdit*>("fileNameEdit")->text());
      D->findChild<QLineEdit*>("fileNameEdit")->setText(Name);
      // Queued before accept so it is already polling if accepting brings up the question; a modal
      // window that is not a message box ends this step without an answer.
      WhenModal([this, Replace](QWidget* Box) {
        if (auto* B = qobject_cast<QMessageBox*>(Box)) {
          // Counts only questions actually shown, so saving to a new name leaves Asked at zero.
          ++Asked;
          QAbstractButton* Answer = B->button(Replace ? QMessageBox::Yes : QMessageBox::No);
          ASSERT_NE(Answer, nullptr) << B->text().toStdString();
          // After No the file dialog is still open, and the further step rejects it so
          // ExecuteFileDialog returns false.
          Answer->click();
          // refused: the file dialog stays open
          if (!Replace) WhenModal([](QWidget* D2) { static_cast<QDialog*>(D2)->reject(); });
        }
      });
      // DirectConnection runs accept at once inside this timer callback, as if the accept button
      // had been pressed with the typed text in the field.
      QMetaObject::invokeMethod(D, "accept", Qt::DirectConnection);
    });
  }

  // The temporary directory; all files the dialogs see live under it.
  fs::path Dir;
  // One entry per scripted file dialog, in the order they opened.
  std::vector<QString> Shown;
  int Asked = 0;
};

TEST_F(QtDialogsTest, SaveAddsTheDefaultExtensionAsksBeforeReplacingAndShowsTheLastName) {
  TQtDialogService Service(nullptr);
  TSaveDialog D;
  // Caption and pattern alternate, separated by |; the first caption is in full-width characters.
  D.Filter = "ＴＸＴファイル(*.TXT)|*.TXT|すべてのファイル(*.*)|*.*";
  // Given without a dot; a typed name with no extension comes back with ".txt" appended.
  D.DefaultExt = "txt";
  // With the prompt on, the first save still asks nothing because memo.txt does not exist yet.
  D.OverwritePrompt = true;
  const std::string Memo = (Dir / "memo").string();

  TypeAndAccept(QString::fromStdString(Memo));
  ASSERT_TRUE(Service.ExecuteFileDialog(D));
  EXPECT_EQ(D.FileName, Memo + ".txt");
  EXPECT_EQ(Asked, 0);

  // Creates the file so the next save with the same name meets an existing file.
  std::ofstream(D.FileName) << "old";
  TypeAndAccept(QString::fromStdString(D.FileName), true);
  ASSERT_TRUE(Service.ExecuteFileDialog(D));
  EXPECT_EQ(Asked, 1);
  ASSERT_EQ(Shown.size(), 2u);
  // The second dialog opens with the bare name of the previous choice, without its directory.
  EXPECT_EQ(Shown[1], "memo.txt") << "the dialog shows the name chosen last";

  // Answering No makes the call return false, while Asked still rises because the question was
  // reached.
  TypeAndAccept(QString::fromStdString(D.FileName), false);
  EXPECT_FALSE(Service.ExecuteFileDialog(D));
  EXPECT_EQ(Asked, 2);
}

TEST_F(QtDialogsTest, NamesThatAreNotUtf8SurviveTheDialog) {
  // These bytes are not valid UTF-8; FileNameToQt shows them with replacement characters, yet
  // FileNameFromQt must give back the exact bytes from that string.
  const std::string Bytes = (Dir / "\x82\xa0\x83\x41.txt").string();  // CP932 bytes
  std::ofstream(Bytes) << "x";
  const QString Shown = FileNameToQt(Bytes);
  EXPECT_TRUE(Shown.contains(QChar(QChar::ReplacementCharacter)));
  EXPECT_EQ(FileNameFromQt(Shown), Bytes);
  // A name that is valid UTF-8 passes through unchanged.
  EXPECT_EQ(FileNameFromQt(QString::fromStdString((Dir / "plain.txt").string())),
            (Dir / "plain.txt").string());

  TQtDialogService Service(nullptr);
  TOpenDialog D;
  D.Filter = "すべてのファイル(*.*)|*.*";
  // Typing the displayed string, replacement characters and all, must still yield the original
  // byte name.
  TypeAndAccept(Shown);
  ASSERT_TRUE(Service.ExecuteFileDialog(D));
  EXPECT_EQ(D.FileName, Bytes);
}

// Qt's own dialogs speak the user's language: the save dialog's buttons under a Japanese
// locale, and in English again once the catalogue is gone.
TEST_F(QtDialogsTest, SaveDialogButtonsSpeakTheLocalesLanguage) {
  // Opens a save dialog, collects the texts of its button box and rejects it, so each call must
  // return false.
  auto Buttons = [this] {
    TQtDialogService Service(nullptr);
    TSaveDialog D;
    D.Filter = "すべてのファイル(*.*)|*.*";
    QStringList Texts;
    WhenModal([&Texts](QWidget* W) {
      auto* Box = W->findChild<QDialogButtonBox*>();
      if (Box)
        for (QAbstractButton* B : Box->buttons()) Texts << B->text();
      static_cast<QDialog*>(W)->reject();
    });
    EXPECT_FALSE(Service.ExecuteFileDialog(D));
    return Texts;
  };
  // InstallQtTranslations returns false when no Japanese catalogue of Qt is installed, and the
  // test stops with that hint.
  ASSERT_TRUE(InstallQtTranslations(QLocale(QLocale::Japanese, QLocale::Japan)))
      << "no Japanese catalogue of Qt (Debian's qt6-translations-l10n)";
  const QStringList Japanese = Buttons();
  // Installing the C locale drops the Japanese catalogue, so the same dialog comes up in English.
  InstallQtTranslations(QLocale::c());
  const QStringList English = Buttons();
  auto Has = [](const QStringList& Texts, const char* Word) {
    for (const QString& T : Texts)
      if (T.contains(QString::fromUtf8(Word))) return true;
    return false;
  };
  // Japanese texts are matched by containment; English ones whole, with Qt's & mnemonic marker.
  EXPECT_TRUE(Has(Japanese, "保存") && Has(Japanese, "キャンセル"))
      << Japanese.join("|").toStdString();
  EXPECT_TRUE(English.contains("&Save") && English.contains("Cancel"))
      << English.join("|").toStdString();
}

TEST(QtNameFiltersTest, CaptionsThatNameTheirPatternStandAsTheyAre) {
  // A caption that already ends in its pattern in parentheses stays as it is; the others get their
  // pattern appended after a space, one filter per caption and pattern pair.
  EXPECT_EQ(QtNameFilters("ＴＸＴファイル(*.TXT)|*.TXT|Text|*.txt|all|*"),
            (QStringList{"ＴＸＴファイル(*.TXT)", "Text (*.txt)", "all (*)"}));
}

TEST_F(QtDialogsTest, PrintsToAPdfFileAndFailsClearly) {
  // PDF output to a file, so no printer device is involved.
  QPrinter Printer(QPrinter::HighResolution);
  Printer.setOutputFormat(QPrinter::PdfFormat);
  const std::string Pdf = (Dir / "out.pdf").string();
  Printer.setOutputFileName(QString::fromStdString(Pdf));
  {
    // The session lives only in this block; EndDoc is called inside it, before the file header is
    // read.
    auto S = BeginQtPrint(Printer, "Zorvane");
    EXPECT_GT(S->PageWidth(), 0);
    EXPECT_GT(S->LineHeight(), 0);
    // a double-byte character is about twice as wide as a single-byte one
    const int Narrow = S->CharWidth('a'), Wide = S->CharWidth(0x82a0);
    EXPECT_GT(Wide, Narrow * 3 / 2);
    TLinePrinter P(*S);
    // 200 lines overflow one page, so TLinePrinter must start at least a second page.
    for (int I = 0; I < 200; ++I) P.WriteLine("line \x82\xa0\t" + std::to_string(I));
    EXPECT_GT(P.Pages(), 1);
    S->EndDoc();
  }
  std::ifstream In(Pdf, std::ios::binary);
  std::string Head(4, '\0');
  In.read(&Head[0], 4);
  EXPECT_EQ(Head, "%PDF");

  // A directory that does not exist: BeginQtPrint must throw instead of returning a session.
  Printer.setOutputFileName(QString::fromStdString((Dir / "no/such/dir/out.pdf").string()));
  EXPECT_THROW(BeginQtPrint(Printer, "Zorvane"), std::exception);
}

TEST_F(QtDialogsTest, FontDialogStartsAtTheFontAndAnswersTheChoice) {
  // Pins the resolution so pixel heights convert predictably: 15 pixels at 96 per inch are 11.25
  // points, shown as 11.
  SetScreenPixelsPerInch(96);
  TQtDialogService Service(nullptr);
  TFontDialog D;
  D.Font.SetName("FixedSys");
  D.Font.SetHeight(-15);  // 11 points
  D.Font.SetColor(clBlue);
  // Kept to compare against after the cancelled run.
  const TFont Start = D.Font;
  int Shown = 0;
  WhenModal([&](QWidget* W) {
    auto* Dlg = qobject_cast<QFontDialog*>(W);
    ASSERT_NE(Dlg, nullptr);
    // Read before the step changes the font, so it is the size the dialog opened with.
    Shown = Dlg->currentFont().pointSize();
    QFont F = Dlg->currentFont();
    F.setPointSize(14);
    F.setUnderline(true);
    Dlg->setCurrentFont(F);
    Dlg->accept();
  });
  ASSERT_TRUE(Service.ExecuteFontDialog(D));
  EXPECT_EQ(Shown, 11);
  // The dialog shows an installed face for FixedSys; since the family came back unchanged, the
  // stored name stays FixedSys.
  EXPECT_EQ(D.Font.Name(), "FixedSys") << "the same face under its stand-in's name";
  EXPECT_EQ(D.Font.Size(), 14);
  EXPECT_EQ(D.Font.Style(), fsUnderline);
  EXPECT_EQ(D.Font.Color(), clBlue);

  // cancelled: the font stays as it was
  D.Font = Start;
  // Rejecting must leave D.Font equal to Start.
  WhenModal([](QWidget* W) { qobject_cast<QDialog*>(W)->reject(); });
  EXPECT_FALSE(Service.ExecuteFontDialog(D));
  EXPECT_EQ(D.Font, Start);
}

}  // namespace
