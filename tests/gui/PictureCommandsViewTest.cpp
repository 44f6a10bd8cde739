// The picture commands through the real window on a generated game: the real file dialog,
// the colour dialogs, the transparent colour dialog after a decoration is loaded, clearing,
// reloading, a dropped file and the palette editor.

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "WindowTestSupport.h"
#include "dialogs/EditPaletteDialog.h"
#include "dialogs/ShadePickDialog.h"
#include "dialogs/TransparentColourDialog.h"
#include "engine/Colours.h"
#include "engine/PictureBuffers.h"
#include "platform/DibBlit.h"
#include "platform/Twips.h"
#include "samplegen/SampleGame.h"

namespace qor::test {
namespace {

// Runs picture commands through the main window on a sample game generated in a temporary folder,
// and checks both the application's buffers and what the window shows. A test opens the game,
// picks a slot with a mode button, sets up an answer for the dialog it expects, and then triggers
// the command. That order matters, because the dialog opens while the command runs. The checks
// then read the slot's buffer and palette, the rendered view and the enabled state of the actions.
// Pictures to load are small indexed PNGs with a known pattern, so single pixels can be predicted.
class PictureCommandsViewTest : public ::testing::Test, public WindowFixture {
 protected:
  std::unique_ptr<MainWindow> OpenGame() {
    auto window = ShowWindow();
    // The sample game is written into the test's own temporary folder, so commands that change
    // files cannot touch anything outside it.
    OpenSampleGame(*window, games.File(QStringLiteral("ZAR/")), kEditionZar);
    // EXPECT and not ASSERT, because this function returns a value and ASSERT needs one that
    // returns void.
    EXPECT_TRUE(app.Game.GameOpen);
    QDir().mkpath(games.File(QStringLiteral("pictures")));
    return window;
  }

  static void Trigger(MainWindow& window, Action action) {
    // trigger() runs the command before it returns, so any dialog answer must already be set up.
    // The events processed afterwards let queued updates reach the view before the test looks at
    // it.
    window.Actions()->Get(action)->trigger();
    QApplication::processEvents();
  }

  // An 8-bit PNG whose pixel (x, y) is entry (x + 2 y) mod 6.
  QString Png(const QString& name, int w, int h) {
    QImage image(w, h, QImage::Format_Indexed8);
    image.setColorTable({qRgb(250, 0, 0), qRgb(0, 120, 0), qRgb(0, 0, 200), qRgb(90, 90, 90),
                         qRgb(200, 200, 0), qRgb(10, 200, 200)});
    for (int y = 0; y < h; ++y) {
      // Along a row the entries run 0 to 5 and repeat, and each line starts 2 further on: (1, 0)
      // is entry 1, and (5, 1) is 7 % 6 = 1.
      for (int x = 0; x < w; ++x) image.setPixel(x, y, static_cast<uint>((x + 2 * y) % 6));
    }
    const QString path = games.File(QStringLiteral("pictures/") + name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
  }

  // Loads path through the real file dialog; the dialog's title and first filter are kept.
  void LoadThroughDialog(MainWindow& window, const QString& path) {
    AnswerNext<QFileDialog>(&window, [this, path](QFileDialog* dialog) {
      // Title and filter are copied here because the dialog is only at hand while this answer
      // runs; tests compare them after the command has finished.
      dialogTitle = dialog->windowTitle();
      dialogFilter = dialog->selectedNameFilter();
      dialog->selectFile(path);
      // The file dialog's accept() is not public; its OK button runs this slot.
      QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    });
    Trigger(window, Action::LoadPicture);
  }

  QSize CanvasPixels(int slot) const {
    // The slot does not keep its canvas size in pixels, so both sides are converted before they
    // are compared with a buffer's size.
    return QSize(PixelsX(app.Slot(slot).CanvasWidth), PixelsY(app.Slot(slot).CanvasHeight));
  }

  TempFolder games;
  QString dialogTitle;
  QString dialogFilter;
};

TEST_F(PictureCommandsViewTest, LoadPictureThroughTheFileDialogForEveryKindOfSlot) {
  auto window = OpenGame();
  LoadThroughDialog(*window, Png(QStringLiteral("hills.png"), 900, 700));
  EXPECT_EQ(dialogTitle, QStringLiteral("Qor Style Editor - Open Picture File"));
  EXPECT_TRUE(dialogFilter.startsWith(QStringLiteral("Picture Files")));
  EXPECT_EQ(app.Buffer(1).Width(), 900);
  // The view shows the new picture's top-left corner.
  EXPECT_EQ(window->View()->Selection()->Rendered().pixel(1, 0), qRgb(0, 120, 0));
  EXPECT_TRUE(window->Actions()->Get(Action::BlendColourPalettes)->isEnabled());

  // A texture smaller than the Buttons' canvas is tiled over it at once.
  window->Actions()->ModeButton(EditorMode::Buttons)->trigger();
  LoadThroughDialog(*window, Png(QStringLiteral("stone.png"), 24, 24));
  EXPECT_GE(app.Buffer(2).Width(), CanvasPixels(2).width());
  EXPECT_GE(app.Buffer(2).Height(), CanvasPixels(2).height());
  // The height has to be a whole number of tiles: a canvas 100 pixels high would need at least
  // five tiles of 24, which makes 120.
  EXPECT_EQ(app.Buffer(2).Height() % 24, 0);

  // A decoration opens the transparent colour dialog.
  window->Actions()->ModeButton(EditorMode::LeftDecoration)->trigger();
  int transparentDialogs = 0;
  // Set up before the file dialog's answer although it is needed later: each answer waits for its
  // own dialog type, and this dialog opens while the load command is still running. Rejecting it
  // leaves the decoration loaded, as the width check shows.
  AnswerNext<TransparentColourDialog>(
      window.get(), [](TransparentColourDialog* dialog) { dialog->reject(); }, &transparentDialogs);
  LoadThroughDialog(*window, Png(QStringLiteral("crest.png"), 40, 50));
  EXPECT_EQ(app.Buffer(4).Width(), 40);
  EXPECT_EQ(transparentDialogs, 1);
}

// The palette editor from the window: Auto Change and OK give the Background's colours the
// nearest game colours; the view shows them and Save to Game has something to save. The
// Buttons' palette is the game's own and is not offered.
TEST_F(PictureCommandsViewTest, EditColourPaletteAutoChangeAndOkOnTheBackground) {
  auto window = OpenGame();
  LoadThroughDialog(*window, Png(QStringLiteral("hills.png"), 60, 40));
  // A full copy and not a reference, since the editor works on the buffer itself and the old
  // pixels are needed for comparison.
  const PictureBuffer loaded = app.Buffer(1);
  int dialogs = 0;
  AnswerNext<EditPaletteDialog>(
      window.get(),
      [](EditPaletteDialog* dialog) {
        // Auto Change only sets pending replacements; the click on OK after it makes them the
        // palette's own colours.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("autoChangeButton")),
                          Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")),
                          Qt::LeftButton);
      },
      &dialogs);
  Trigger(*window, Action::EditColourPalette);
  // If the editor never opened, the checks below would be judging an unedited palette, so the test
  // stops here.
  ASSERT_EQ(dialogs, 1);

  const SlotPalette& palette = app.Palette(1);
  const SlotPalette& base = app.BasePalette();
  // The PNG has six colours. Entry 0 is left out because Auto Change replaces every used entry but
  // that one.
  for (int t = 1; t < 6; ++t) {
    const int nearest = NearestColour(base, palette[t].Colour, 0, EntryReserved, 1);
    EXPECT_GT(nearest, 1) << "entry " << t << " took a colour of the game palette";
    EXPECT_EQ(palette[t].Map, -1);
  }
  EXPECT_TRUE(std::equal(loaded.Bits(), loaded.Bits() + loaded.ImageSize(), app.Buffer(1).Bits()));
  // The index is read from the buffer and then looked up in the edited palette, so the view is
  // compared with the new colour and not the one in the PNG.
  const PackedColour first = palette[app.Buffer(1).At(0, 0)].Colour;
  EXPECT_EQ(window->View()->Selection()->Rendered().pixel(0, 0),
            qRgb(RedOf(first), GreenOf(first), BlueOf(first)));
  EXPECT_TRUE(window->Actions()->Get(Action::SaveToGame)->isEnabled());

  window->Actions()->ModeButton(EditorMode::Buttons)->trigger();
  EXPECT_FALSE(window->Actions()->Get(Action::EditColourPalette)->isEnabled());
}

TEST_F(PictureCommandsViewTest, ClearAndReloadOnADecoration) {
  auto window = OpenGame();
  window->Actions()->ModeButton(EditorMode::RightDecoration)->trigger();
  // Copied before clearing, both to know how many pixels there are and to compare with after the
  // reload.
  const PictureBuffer game = app.Buffer(5);
  Trigger(*window, Action::ClearPicture);
  const std::array<std::int64_t, 256> use = CountEntryUse(app.Buffer(5));
  // Every pixel must now be the canvas entry, so its use equals width times height. The cast comes
  // before the multiplication, so the product is worked out in 64 bits.
  EXPECT_EQ(use[app.Slot(5).CanvasColorIndex],
            static_cast<std::int64_t>(game.Width()) * game.Height());
  EXPECT_FALSE(window->Actions()->Get(Action::SetTransparentColour)->isEnabled());
  EXPECT_TRUE(window->Actions()->Get(Action::ReloadPicture)->isEnabled());

  Trigger(*window, Action::ReloadPicture);
  EXPECT_EQ(ReadDIBPixels(app, 5),
            std::vector<std::uint8_t>(game.Bits(), game.Bits() + game.ImageSize()));
  // Clearing switched Reload on; once the game's own picture is back there is nothing left to
  // reload and it goes off again.
  EXPECT_FALSE(window->Actions()->Get(Action::ReloadPicture)->isEnabled());
}

TEST_F(PictureCommandsViewTest, CanvasColourOnTheBackgroundTheButtonsAndADecoration) {
  auto window = OpenGame();
  const auto answerColour = [&window](QColor colour) {
    // The colour is captured by value because the answer runs later, after this helper has
    // returned and its parameter is gone.
    AnswerNext<QColorDialog>(window.get(), [colour](QColorDialog* dialog) {
      dialog->setCurrentColor(colour);
      dialog->accept();
    });
  };
  answerColour(QColor(12, 34, 56));
  Trigger(*window, Action::SetCanvasColour);
  // On the Background the chosen colour is stored in a palette entry whose number the slot
  // remembers, so the test looks the entry up instead of assuming one.
  const int entry = app.Slot(1).CanvasColorIndex;
  EXPECT_EQ(app.Palette(1)[entry].Colour, PackColour(12, 34, 56));
  EXPECT_EQ(window->CanvasSwatch()->Colour(), QColor(12, 34, 56));
  // The selection border takes the opposite of the canvas colour so that it stands out: (12, 34,
  // 56) gives (243, 221, 199).
  EXPECT_EQ(window->View()->Selection()->BorderColour(), QColor(255 - 12, 255 - 34, 255 - 56));

  window->Actions()->ModeButton(EditorMode::LeftDecoration)->trigger();
  answerColour(QColor(200, 10, 20));
  // The swatch is a second way to the same colour dialog, used here in place of the menu command.
  window->CanvasSwatch()->Clicked();
  QApplication::processEvents();
  // On a decoration the canvas colour is entry 0, the same entry that transparent pixels use, so
  // the index is fixed and only the colour changes.
  EXPECT_EQ(app.Slot(4).CanvasColorIndex, 0);
  EXPECT_EQ(app.Palette(4)[0].Colour, PackColour(200, 10, 20));

  window->Actions()->ModeButton(EditorMode::Buttons)->trigger();
  const PackedColour before = app.Slot(2).CanvasColor;
  // Stays -1 if the dialog never opens or no shade fits, and the ASSERT_GE below then stops the
  // test before it is used as an index.
  int chosenEntry = -1;
  AnswerNext<ShadePickDialog>(window.get(), [&chosenEntry, before, this](ShadePickDialog* dialog) {
    // A click on the first shade that is not the present canvas colour, then OK.
    const PaletteCells cells = ShadeCells(app.ButtonShades);
    for (int cell = 0; cell < static_cast<int>(cells.size()); ++cell) {
      // Skipping the present canvas colour means the final check cannot pass when nothing was
      // changed. Cells that are not visible are passed over as they offer no shade to click.
      if (cells[static_cast<std::size_t>(cell)].Visible() &&
          cells[static_cast<std::size_t>(cell)].Colour != before) {
        // The cell's position is used for the click, but its palette entry is what the slot's
        // colour is compared with, so the two numbers are kept apart.
        chosenEntry = cells[static_cast<std::size_t>(cell)].Entry;
        QTest::mouseClick(dialog->Grid(), Qt::LeftButton, {}, CellRect(kShadeGrid, cell).center());
        break;
      }
    }
    dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
  });
  Trigger(*window, Action::SetCanvasColour);
  ASSERT_GE(chosenEntry, 0);
  EXPECT_EQ(app.Slot(2).CanvasColor, app.ButtonShades[chosenEntry].Colour);
}

TEST_F(PictureCommandsViewTest, DroppedFileLoadsIntoTheCurrentSlot) {
  auto window = OpenGame();
  const QString path = Png(QStringLiteral("dropped.png"), 120, 90);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  CanvasView* view = window->View();
  const QPoint at = view->rect().center();
  // Both events hold only a pointer to the mime data, so it has to live until they have been
  // delivered; sendEvent delivers them before it returns.
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &drop);
  QApplication::processEvents();
  EXPECT_EQ(app.Buffer(1).Width(), 120);

  // Anything but one local file is not taken.
  QMimeData text;
  text.setText(QStringLiteral("hello"));
  QDragEnterEvent other(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  // Cleared first, so the flag can be true afterwards only if a handler accepts the event.
  other.setAccepted(false);
  QApplication::sendEvent(view, &other);
  EXPECT_FALSE(other.isAccepted());
}

TEST_F(PictureCommandsViewTest, PreviewBlendsAComposedMenuAndShowsItWithScrollBars) {
  auto window = OpenGame();
  // The view is made smaller than the composed menu, without which neither scroll bar would have a
  // range to check.
  SizeViewTo(*window, QSize(500, 400));
  // Opening a game leaves a blend due. Switching to the preview has to carry it out, which is why
  // the flag is false afterwards.
  ASSERT_TRUE(app.Game.BlendNeeded);
  window->Actions()->ModeButton(EditorMode::Preview)->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(app.Game.BlendNeeded);
  EXPECT_TRUE(app.Game.PreviewActive);
  const PictureBuffer& menu = app.Buffer(kPreviewSlot);
  // The menu is as wide as the working copy of the Background, which is kept a fixed offset above
  // the slot's own buffer.
  ASSERT_EQ(menu.Width(), app.Buffer(kBackgroundSlot + kWorkingOffset).Width());
  // The 800 x 600 menu in a smaller view at 100 %: both bars scroll over it.
  const QSize view = window->View()->Surface()->size();
  ASSERT_LT(view.width(), menu.Width());
  ASSERT_LT(view.height(), menu.Height());
  EXPECT_TRUE(window->View()->HorizontalBar()->isEnabled());
  EXPECT_TRUE(window->View()->VerticalBar()->isEnabled());
  // At 100 % the range is the part that does not fit: a surface 500 wide over a menu 800 wide
  // would scroll from 0 to 300.
  EXPECT_EQ(window->View()->HorizontalBar()->maximum(), menu.Width() - view.width());
  EXPECT_EQ(window->View()->VerticalBar()->maximum(), menu.Height() - view.height());
  // The surface holds a picture of only the visible part, not of the whole menu.
  EXPECT_EQ(window->View()->Surface()->Picture().size(), view);
  // Unscrolled, the view's first pixel is the menu's first pixel. The indexed menu is converted to
  // RGB32 so that both sides are plain colours.
  EXPECT_EQ(window->View()->Surface()->Picture().pixel(0, 0),
            ToQImage(menu).convertToFormat(QImage::Format_RGB32).pixel(0, 0));
  EXPECT_TRUE(window->View()->Busy()->isHidden());
}

TEST_F(PictureCommandsViewTest, SavePreviewAsPngFromThePreviewsOwnMenu) {
  auto window = OpenGame();
  QAction* save = window->Actions()->Get(Action::SavePreviewAsPng);
  EXPECT_FALSE(save->isEnabled());
  window->Actions()->ModeButton(EditorMode::Preview)->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(save->isEnabled());
  EXPECT_EQ(save->text(), QStringLiteral("&Save Preview as PNG..."));
  // The View menu and the preview's own menu share one action object, so enabling or disabling it
  // acts on both.
  EXPECT_TRUE(window->findChild<QMenu*>(QStringLiteral("viewMenu"))->actions().contains(save));

  // A right click on the preview opens its menu, with the command first.
  QMenu* menu = window->Actions()->PreviewMenu();
  // Only the press is sent, which is enough to open the menu; the release follows after the menu
  // has been hidden.
  QTest::mousePress(window->View()->Surface(), Qt::RightButton, {}, QPoint(40, 40));
  ASSERT_TRUE(WaitFor([menu] { return menu->isVisible(); }));
  EXPECT_EQ(menu->actions().constFirst(), save);
  menu->hide();
  // QTest keeps the pressed button for the next test's drags until it is released.
  QTest::mouseRelease(window->View()->Surface(), Qt::RightButton, {}, QPoint(40, 40));

  const QString path = games.File(QStringLiteral("menu.png"));
  // The captures are by reference, which holds because the dialog opens and closes inside the
  // Trigger call below, while the path is still alive.
  AnswerNext<QFileDialog>(window.get(), [&](QFileDialog* dialog) {
    dialogTitle = dialog->windowTitle();
    dialog->selectFile(path);
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
  });
  Trigger(*window, Action::SavePreviewAsPng);
  EXPECT_EQ(dialogTitle, QStringLiteral("Qor Style Editor - Save Preview as PNG"));
  // Read back from disk, so the checks cover the written file: still indexed, and the full size of
  // the menu rather than of the visible part.
  QImage saved(path);
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.format(), QImage::Format_Indexed8);
  EXPECT_EQ(saved.size(),
            QSize(app.Buffer(kPreviewSlot).Width(), app.Buffer(kPreviewSlot).Height()));

  window->Actions()->ModeButton(EditorMode::Background)->trigger();
  QApplication::processEvents();
  // The command goes off again on leaving the preview, just as it was before the preview was first
  // opened.
  EXPECT_FALSE(save->isEnabled());
}

}  // namespace
}  // namespace qor::test
