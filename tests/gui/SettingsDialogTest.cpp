// The settings dialog through real clicks and keys: the swatch's colour dialog, the check
// boxes, OK writing the settings, and Escape or the close button writing nothing.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QTest>

#include "WindowTestSupport.h"
#include "app/Settings.h"
#include "dialogs/SettingsDialog.h"

namespace qor::test {
namespace {

class SettingsDialogTest : public ::testing::Test, public WindowFixture {
 protected:
  // Registers the script before triggering the action, because the script has to be waiting when
  // the dialog comes up. The counter handed over with it lets a test prove that the script ran at
  // all.
  void InDialog(MainWindow& window, std::function<void(SettingsDialog*)> script) {
    AnswerNext<SettingsDialog>(&window, std::move(script), &dialogs);
    window.Actions()->Get(Action::Settings)->trigger();
    QApplication::processEvents();
  }
  int dialogs = 0;
};

TEST_F(SettingsDialogTest, OkWritesWhatTheDialogShows) {
  auto window = ShowWindow();
  // A failed ASSERT in here leaves only this lambda, so the clicks after it, OK included, are
  // skipped while the test body goes on.
  InDialog(*window, [&](SettingsDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Qor Style Editor - Settings"));
    EXPECT_EQ(dialog->SwatchColour(), PackColour(128, 128, 192));
    auto* autoTile = dialog->findChild<QCheckBox*>(QStringLiteral("autoTile"));
    ASSERT_TRUE(autoTile->isChecked());
    EXPECT_TRUE(dialog->findChild<QCheckBox*>(QStringLiteral("autoSetTransparent"))->isChecked());
    // The answer for the colour dialog must be in place before the click on the swatch opens it.
    AnswerNext<QColorDialog>(window.get(), [](QColorDialog* colours) {
      colours->setCurrentColor(QColor(40, 50, 60));
      colours->accept();
    });
    QTest::mouseClick(dialog->Swatch(), Qt::LeftButton);
    EXPECT_EQ(dialog->SwatchColour(), PackColour(40, 50, 60));
    // Without a point the click lands in the widget's middle, which in a wide check box can lie
    // past the end of its label; 6 pixels from the left at half height hits the box itself.
    QTest::mouseClick(autoTile, Qt::LeftButton, {}, QPoint(6, autoTile->height() / 2));
    EXPECT_FALSE(autoTile->isChecked());
    // Dithering is offered only with the best-quality blend.
    auto* best = dialog->findChild<QCheckBox*>(QStringLiteral("bestQualityBlend"));
    auto* dither = dialog->findChild<QCheckBox*>(QStringLiteral("ditherBlend"));
    ASSERT_FALSE(best->isChecked());
    EXPECT_FALSE(dither->isEnabled());
    QTest::mouseClick(best, Qt::LeftButton, {}, QPoint(6, best->height() / 2));
    ASSERT_TRUE(dither->isEnabled());
    QTest::mouseClick(dither, Qt::LeftButton, {}, QPoint(6, dither->height() / 2));
    EXPECT_TRUE(dither->isChecked());
    // Every text shows whole inside the dialog.
    for (QWidget* shown : dialog->findChildren<QWidget*>()) {
      if (shown->isVisible()) {
        EXPECT_TRUE(dialog->rect().contains(shown->geometry())) << shown->objectName().toStdString();
        // The size hint follows from the text and font, so a narrower widget would cut its text.
        EXPECT_GE(shown->width(), shown->sizeHint().width()) << shown->objectName().toStdString();
      }
    }
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
  });
  // Without this count, a dialog that never opened would skip every check in the script unnoticed.
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(ReadSetting(app, kDisplayTransparentKey), QString::number(PackColour(40, 50, 60)));
  EXPECT_EQ(ReadSetting(app, kAutoTileKey), QStringLiteral("False"));
  // This box was never clicked, yet its state is stored too: OK writes what is shown, not only
  // what changed.
  EXPECT_EQ(ReadSetting(app, kAutoSetTransparentKey), QStringLiteral("True"));
  EXPECT_EQ(ReadSetting(app, kBestQualityBlendKey), QStringLiteral("True"));
  EXPECT_EQ(ReadSetting(app, kDitherBlendKey), QStringLiteral("True"));
}

TEST_F(SettingsDialogTest, EscapeAndTheCloseButtonWriteNothing) {
  auto window = ShowWindow();
  // Both rounds share one window and one set of settings, so anything Escape stored would still
  // show in the second.
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "close button");
    InDialog(*window, [&](SettingsDialog* dialog) {
      auto* autoTile = dialog->findChild<QCheckBox*>(QStringLiteral("autoTile"));
      // Changes a value first, so that there is something to discard.
      autoTile->setChecked(false);
      if (escape) {
        QTest::keyClick(dialog, Qt::Key_Escape);
      } else {
        dialog->close();
      }
    });
    // Empty means nothing was stored, since a saved check box reads True or False.
    EXPECT_TRUE(ReadSetting(app, kAutoTileKey).isEmpty());
    EXPECT_TRUE(ReadSetting(app, kDisplayTransparentKey).isEmpty());
  }
  // One per round, as the counter runs on through the loop.
  EXPECT_EQ(dialogs, 2);
}

}  // namespace
}  // namespace qor::test
