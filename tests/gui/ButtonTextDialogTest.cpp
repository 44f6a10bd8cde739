// The button text colours dialog through the real window on generated games: the swatches and
// the pickers they open, right clicks, OK and Cancel, and the preview drawn again afterwards.

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QTest>

#include "WindowTestSupport.h"
#include "buttons/TextColours.h"
#include "dialogs/ButtonTextDialog.h"
#include "dialogs/ShadePickDialog.h"
#include "engine/PictureBuffers.h"
#include "platform/DibBlit.h"
#include "samplegen/SampleGame.h"

namespace qor::test {
namespace {

// Opens a generated game in the real window and drives the dialog by scripts that are registered
// before the action that opens it.
class ButtonTextDialogTest : public ::testing::Test, public WindowFixture {
 protected:
  std::unique_ptr<MainWindow> OpenSample(const QString& edition) {
    auto window = ShowWindow();
    OpenSampleGame(*window, games.File(edition + QLatin1Char('/')), edition);
    EXPECT_TRUE(app.Game.GameOpen);
    return window;
  }

  // Opens the dialog from its mode button and runs script in it once it is up.
  void InDialog(MainWindow& window, std::function<void(ButtonTextDialog*)> script) {
    // Registered before the trigger, so the script is waiting when the dialog comes up; dialogs
    // counts the runs and lets the tests prove that it did.
    AnswerNext<ButtonTextDialog>(&window, std::move(script), &dialogs);
    window.Actions()->ModeButton(EditorMode::ButtonText)->trigger();
    QApplication::processEvents();
  }

  // The colour dialog that the next left press on a swatch opens answers colour.
  void AnswerColourDialog(MainWindow& window, QColor colour) {
    // The colour is captured by value, because the script runs after this function has returned.
    AnswerNext<QColorDialog>(&window, [colour](QColorDialog* dialog) {
      dialog->setCurrentColor(colour);
      dialog->accept();
    });
  }

  // Reads the palette as it is at the moment of the call, so the same expression gives the old
  // colour before OK and the new one after it.
  PackedColour Base(int entry) const { return app.BasePalette()[entry].Colour; }

  TempFolder games;
  int dialogs = 0;
};

// Colours one swatch and takes it back, colours another and presses OK, then looks for the new
// colour in the preview on screen.
TEST_F(ButtonTextDialogTest, SwatchesRightClickAndOkRedrawThePreview) {
  auto window = OpenSample(kEditionZar);
  SizeViewTo(*window, QSize(800, 600));
  window->Actions()->ModeButton(EditorMode::Preview)->trigger();
  QApplication::processEvents();
  // Gives the palette entry behind each swatch, by the swatch's number.
  const TextColourEntries& texts = TextColoursOf(kEditionZar);
  const QColor picked(250, 3, 140);

  InDialog(*window, [&](ButtonTextDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Qor Style Editor - Set Button Text Colour"));
    for (int k = 0; k < kTextColourCount; ++k) {
      EXPECT_EQ(dialog->Swatch(k)->property("entry").toInt(), texts[k].Entry);
      EXPECT_EQ(dialog->Swatch(k)->Colour(), Base(texts[k].Entry));
    }
    // Kept to show that the sample changes with a pick and returns to exactly this picture after
    // the right click.
    const QImage before = dialog->Sample()->Picture();
    EXPECT_EQ(before.size(), dialog->Sample()->contentsRect().size());

    AnswerColourDialog(*window, picked);
    QTest::mouseClick(dialog->Swatch(1), Qt::LeftButton);
    EXPECT_EQ(dialog->Swatch(1)->Colour(), PackColour(250, 3, 140));
    EXPECT_NE(dialog->Sample()->Picture(), before);

    QTest::mouseClick(dialog->Swatch(1), Qt::RightButton);
    // Nothing has reached the palette yet, so Base still gives the colour the dialog opened with.
    EXPECT_EQ(dialog->Swatch(1)->Colour(), Base(texts[1].Entry));
    EXPECT_EQ(dialog->Sample()->Picture(), before);

    // A second answer is needed, as each one serves a single colour dialog. Swatch 1 is back to
    // its old colour, so swatch 3 is the change that OK applies.
    AnswerColourDialog(*window, picked);
    QTest::mouseClick(dialog->Swatch(3), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
  });
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(Base(texts[3].Entry), PackColour(250, 3, 140));
  EXPECT_TRUE(app.Game.PictureChanged[kPreviewSlot]);
  // Back in the preview, blended again: the lettering on screen is in the new colour.
  EXPECT_TRUE(app.Game.PreviewActive);
  EXPECT_FALSE(app.Game.BlendNeeded);
  const QImage shown = window->View()->Surface()->Picture();
  // Converted to RGB32 for the comparison, and cropped below from the top left corner to the size
  // of the view.
  const QImage menu = ToQImage(app.Buffer(kPreviewSlot)).convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown, menu.copy(QRect(QPoint(0, 0), shown.size())));
  int letteringPixels = 0;
  for (int y = 0; y < shown.height(); ++y) {
    // The comparison adds 1 for each pixel that has exactly the picked colour.
    for (int x = 0; x < shown.width(); ++x) letteringPixels += shown.pixel(x, y) == picked.rgb();
  }
  EXPECT_GT(letteringPixels, 100);
}

// Pressing OK without a change must leave no picture marked as changed and no blending due, and
// the editor goes back to the Background mode.
TEST_F(ButtonTextDialogTest, OkWithTheGamesOwnColoursMarksNothing) {
  auto window = OpenSample(kEditionZar);
  // The test means something only if the game starts with its default colours.
  ASSERT_TRUE(TextColoursAreDefault(kEditionZar, app.BasePalette()));
  InDialog(*window, [](ButtonTextDialog* dialog) {
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
  });
  EXPECT_EQ(dialogs, 1);
  EXPECT_FALSE(app.Game.PictureChanged[kPreviewSlot]);
  EXPECT_FALSE(app.Game.PictureChanged[kScratchSlot]);
  EXPECT_FALSE(app.Game.BlendNeeded);
  EXPECT_FALSE(window->Actions()->ModeButton(EditorMode::ButtonText)->isChecked());
  EXPECT_TRUE(window->Actions()->ModeButton(EditorMode::Background)->isChecked());
}

// In this edition swatch 0 opens the shade picker instead of the colour dialog. The shade taken
// there shows on the swatch, but Cancel must drop it.
TEST_F(ButtonTextDialogTest, OrnShadeSwatchOffersTheShadesAndCancelKeepsEverything) {
  auto window = OpenSample(kEditionOrn);
  const SlotFlags changed = app.Game.PictureChanged;
  const PackedColour before = Base(208);
  // Stays -1 unless the picker's script runs, which is checked at the end.
  PackedColour chosen = -1;
  InDialog(*window, [&](ButtonTextDialog* dialog) {
    // Registered from inside the outer script, since the picker opens on top of the dialog and has
    // it as its parent.
    AnswerNext<ShadePickDialog>(window.get(), [&](ShadePickDialog* pick) {
      EXPECT_EQ(pick->parentWidget(), dialog);
      const PaletteCell& cell = pick->Grid()->Cells().at(5);
      chosen = cell.Colour;
      // Clicks the middle of cell 5, the same cell whose colour was noted above.
      QTest::mouseClick(pick->Grid(), Qt::LeftButton, {}, CellRect(kShadeGrid, 5).center());
      QTest::mouseClick(pick->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    });
    QTest::mouseClick(dialog->Swatch(0), Qt::LeftButton);
    EXPECT_EQ(dialog->Swatch(0)->Colour(), chosen);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancelButton")),
                      Qt::LeftButton);
  });
  EXPECT_EQ(dialogs, 1);
  EXPECT_NE(chosen, -1);
  // Had the shade equalled the old colour, the next check could not tell a cancelled change from
  // an applied one.
  EXPECT_NE(chosen, before);
  EXPECT_EQ(Base(208), before);
  EXPECT_EQ(app.Game.PictureChanged, changed);
  EXPECT_TRUE(app.TextTemplate.IsEmpty());
}

}  // namespace
}  // namespace qor::test
