// Save Preview as PNG on opened sample games: the offered name, the 8-bit palette PNG of the
// composed menu, and a failed write that leaves an older file whole.

#include <gtest/gtest.h>

#include <QImage>

#include "GameFixture.h"
#include "WriteRefusal.h"
#include "app/PreviewExport.h"
#include "platform/FileCopy.h"

namespace qor::test {
namespace {

class PreviewExportTest : public GameFixture {
 protected:
  // Opens the edition's game and leaves it in Preview mode. A failed assertion ends only this
  // helper, so the calling test would still run on.
  void OpenInPreview(const QString& edition, const QString& resolution = {}) {
    Open(MakeGame(edition), resolution);
    ASSERT_TRUE(app.Game.GameOpen);
    SwitchMode(app, EditorMode::Preview);
    ASSERT_TRUE(app.Game.PreviewActive);
  }
};

TEST_F(PreviewExportTest, TheOfferedNameTellsEditionAndResolution) {
  struct Row {
    const char* edition;
    const char* resolution;
    const char* name;
  };
  const Row rows[] = {{"ORN", "Low", "ORN800 Menu Preview.png"},
                      {"ORN", "High", "ORN1024 Menu Preview.png"},
                      {"ZAR", "", "ZAR Menu Preview.png"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Chopping 4 characters takes off ".png", so each row hands MakeGame a text of its own, such
    // as "ORN800 Menu Preview".
    Open(MakeGame(QString::fromLatin1(row.edition), false, false,
                  QString::fromLatin1(row.name).chopped(4)),
         QString::fromLatin1(row.resolution));
    ASSERT_TRUE(app.Game.GameOpen);
    EXPECT_EQ(PreviewFileName(app.Game), QString::fromLatin1(row.name));
    ASSERT_TRUE(CloseGame(app));
  }
}

TEST_F(PreviewExportTest, WritesTheMenuAsAnEightBitPngInTheFinalPalette) {
  OpenInPreview(kEditionZar);
  EXPECT_TRUE(app.Commands().IsEnabled(Action::SavePreviewAsPng));
  // Typed without an extension: it gets one.
  ui.saveFile = games.File(QStringLiteral("shown"));
  SavePreviewAsPngCommand(app);
  ASSERT_EQ(ui.saveTitles.size(), 1);
  EXPECT_EQ(ui.saveTitles[0], QStringLiteral("Qor Style Editor - Save Preview as PNG"));
  EXPECT_TRUE(ui.savePaths[0].endsWith(QStringLiteral("/ZAR Menu Preview.png")));
  EXPECT_EQ(ui.saveFilters, QStringList{QStringLiteral("PNG (*.png)")});
  EXPECT_TRUE(ui.saveAsksOverwrite);
  EXPECT_TRUE(ui.messages.empty());

  const QString path = games.File(QStringLiteral("shown.png"));
  const QByteArray bytes = ReadAll(path);
  // IHDR: bit depth 8, colour type 3 (palette).
  ASSERT_GT(bytes.size(), 26);
  // A PNG starts with 8 signature bytes and a 4-byte length, so the first chunk's type is at 12
  // and its data at 16. Width and height take 4 bytes each, which puts the bit depth at 24 and the
  // colour type at 25.
  EXPECT_EQ(bytes.mid(12, 4), QByteArray("IHDR"));
  EXPECT_EQ(static_cast<int>(bytes[24]), 8);
  EXPECT_EQ(static_cast<int>(bytes[25]), 3);

  QImage image;
  ASSERT_TRUE(image.loadFromData(bytes, "PNG"));
  const PictureBuffer& menu = app.Buffer(kPreviewSlot);
  // The format, size and colour count are asserted first, because the palette and pixel
  // comparisons below rely on them.
  ASSERT_EQ(image.format(), QImage::Format_Indexed8);
  ASSERT_EQ(image.size(), QSize(menu.Width(), menu.Height()));
  ASSERT_EQ(image.colorCount(), 256);
  for (int k = 0; k < kPaletteSize; ++k) {
    const ColourEntry& entry = app.FinalPalette()[k];
    EXPECT_EQ(image.color(k), qRgb(entry.Red, entry.Green, entry.Blue)) << k;
  }
  // Differences are counted and checked once, so a wrong picture gives one failure and not one per
  // pixel.
  int differing = 0;
  for (int y = 0; y < menu.Height(); ++y) {
    for (int x = 0; x < menu.Width(); ++x) differing += image.pixelIndex(x, y) != menu.At(x, y);
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(PreviewExportTest, OnlyThePreviewOnDisplayIsSavedAndCancelWritesNothing) {
  Open(MakeGame(kEditionOrn));
  EXPECT_FALSE(app.Commands().IsEnabled(Action::SavePreviewAsPng));
  // An answer for the dialog is ready, so if the disabled command ran anyway, the file would be
  // written and the last check would notice.
  ui.saveFile = games.File(QStringLiteral("never.png"));
  SavePreviewAsPngCommand(app);
  EXPECT_TRUE(ui.saveTitles.isEmpty());

  SwitchMode(app, EditorMode::Preview);
  // An empty file name plays the cancelled dialog: it is shown, so one title is recorded, but
  // nothing is saved.
  ui.saveFile.clear();
  SavePreviewAsPngCommand(app);
  EXPECT_EQ(ui.saveTitles.size(), 1);
  SwitchMode(app, EditorMode::Background);
  EXPECT_FALSE(app.Commands().IsEnabled(Action::SavePreviewAsPng));
  EXPECT_FALSE(QFile::exists(games.File(QStringLiteral("never.png"))));
}

TEST_F(PreviewExportTest, AFailedWriteShowsTheErrorAndKeepsTheOlderFile) {
  OpenInPreview(kEditionOrn, QStringLiteral("High"));
  const QString path = games.File(QStringLiteral("older.png"));
  WriteFileReplacing(path, QByteArray("older picture"));
  ui.saveFile = path;
  {
    // Writing to the path is refused for the life of this object only. The block ends before the
    // checks, so the second save below meets no refusal.
    RefusedWrites refused({path});
    SavePreviewAsPngCommand(app);
  }
  EXPECT_TRUE(ShownError(QStringLiteral("SavePreviewAsPng")));
  EXPECT_EQ(ReadAll(path), QByteArray("older picture"));
  // A failed save must also clean up its staged file, not just leave the older one alone.
  EXPECT_TRUE(TemporaryFiles(games.Path()).isEmpty());
  // Once the file may be written, the same command replaces it.
  ui.messages.clear();
  SavePreviewAsPngCommand(app);
  EXPECT_TRUE(ui.messages.empty());
  // The older text is gone and the file begins with the PNG signature. The hex escape stops at P,
  // which is no hex digit.
  EXPECT_TRUE(ReadAll(path).startsWith("\x89PNG"));
}

}  // namespace
}  // namespace qor::test
