// Export Style and Import Style through the real window on a generated game: the real file
// dialogs, the overwrite question, and the preview shown after an import.

#include <gtest/gtest.h>

#include <QFileDialog>

#include "WindowTestSupport.h"
#include "app/WindowState.h"
#include "buttons/TextColours.h"
#include "samplegen/SampleGame.h"

namespace qor::test {
namespace {

class StyleCommandsViewTest : public ::testing::Test, public WindowFixture {
 protected:
  std::unique_ptr<MainWindow> OpenGame() {
    auto window = ShowWindow();
    OpenSampleGame(*window, games.File(QStringLiteral("ZAR/")), kEditionZar);
    EXPECT_TRUE(app.Game.GameOpen);
    return window;
  }

  // The next file dialog chooses path; its title and starting folder are kept.
  void ChooseInNextFileDialog(MainWindow& window, const QString& path) {
    AnswerNext<QFileDialog>(&window, [this, path](QFileDialog* dialog) {
      dialogTitle = dialog->windowTitle();
      dialogFolder = dialog->directory().absolutePath();
      dialog->selectFile(path);
      QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    });
  }

  void Trigger(MainWindow& window, Action action) {
    window.Actions()->Get(action)->trigger();
    QApplication::processEvents();
  }

  TempFolder games;
  QString dialogTitle;
  QString dialogFolder;
};

TEST_F(StyleCommandsViewTest, ExportAsksBeforeReplacingAndImportShowsThePreview) {
  auto window = OpenGame();
  const TextColourEntry text = TextColoursOf(kEditionZar)[2];
  app.BasePalette()[text.Entry].SetColour(PackColour(5, 250, 5));
  app.Game.PictureChanged[kPreviewSlot] = app.Game.PictureChanged[kScratchSlot] = true;
  InvalidateBlend(app);
  // Export is offered once something changed, as Save to Game is.
  ASSERT_TRUE(window->Actions()->Get(Action::ExportStyle)->isEnabled());
  Trigger(*window, Action::BlendColourPalettes);

  const QString path = games.File(QStringLiteral("green.ysl"));
  ChooseInNextFileDialog(*window, path);
  Trigger(*window, Action::ExportStyle);
  EXPECT_EQ(dialogTitle, QStringLiteral("Qor Style Editor - Export Style"));
  EXPECT_EQ(dialogFolder, QDir(app.ProgramFolder).filePath(QStringLiteral("Styles")));
  ASSERT_EQ(ReadAll(path).size(), 59);

  // Exporting over it asks first; No keeps the file as it was.
  const QByteArray first = ReadAll(path);
  SeenBox question;
  ChooseInNextFileDialog(*window, path);
  AnswerNextBox(window.get(), QMessageBox::No, &question);
  Trigger(*window, Action::ExportStyle);
  EXPECT_TRUE(question.shown);
  EXPECT_EQ(question.message, app.Language[TextId::OverwriteStyle]);
  EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(ReadAll(path), first);

  // Back to the game's own colour, then the style brings the green back and shows the menu.
  app.BasePalette()[text.Entry].SetColour(text.Default);
  InvalidateBlend(app);
  ChooseInNextFileDialog(*window, path);
  Trigger(*window, Action::ImportStyle);
  EXPECT_EQ(dialogTitle, QStringLiteral("Qor Style Editor - Import Style"));
  EXPECT_EQ(app.BasePalette()[text.Entry].Colour, PackColour(5, 250, 5));
  EXPECT_TRUE(app.Game.PreviewActive);
  EXPECT_TRUE(window->Actions()->ModeButton(EditorMode::Preview)->isChecked());
  EXPECT_FALSE(app.Game.BlendNeeded);
  EXPECT_TRUE(window->View()->Busy()->isHidden());
}

}  // namespace
}  // namespace qor::test
