// The undo history on an opened sample game: each edit is one step; undoing it returns the
// whole document (pictures, palettes, placements, text colours, flags) to what it was, and
// redoing brings the edit back; the clean point follows the saves.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <functional>

#include "GameFixture.h"
#include "app/EditCommands.h"
#include "app/EditHistory.h"
#include "app/PictureCommands.h"

namespace qor::test {
namespace {

// Everything an edit may change, scroll positions aside.
QByteArray DocumentHash(const AppState& app) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  const auto add = [&hash](const void* data, std::size_t size) {
    hash.addData(QByteArrayView(static_cast<const char*>(data), static_cast<qsizetype>(size)));
  };
  for (int n = kFirstPictureSlot; n <= kLastPictureSlot; ++n) {
    PictureSlot record = app.Slot(n);
    record.ScrollX = record.ScrollY = record.ScrollSet = 0;
    add(&record, sizeof record);
    const PictureBuffer& picture = app.Buffer(n);
    const int sides[] = {picture.Width(), picture.Height()};
    add(sides, sizeof sides);
    if (!picture.IsEmpty()) add(picture.Bits(), picture.ImageSize());
    add(picture.Colours().data(), sizeof(RgbQuad) * picture.Colours().size());
    add(app.Palette(n).Entries.data(), sizeof(ColourEntry) * kPaletteSize);
  }
  add(app.BasePalette().Entries.data(), sizeof(ColourEntry) * kPaletteSize);
  const GameState& game = app.Game;
  for (const SlotFlags* flags :
       {&game.PictureChanged, &game.SaveNeeded, &game.FromGame, &game.ReloadAllowed}) {
    add(flags->data(), flags->size());
  }
  return hash.result();
}

class EditHistoryTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Open(MakeGame(QString(kEditionZar)));
    ASSERT_TRUE(app.Game.GameOpen);
  }

  QString Png(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, 90));
    }
    const QString path = games.File(QStringLiteral("picture%1x%2.png").arg(w).arg(h));
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
  }
};

struct EditRow {
  const char* name;
  EditorMode mode;
  TextId text;
  std::function<void(AppState&, FolderDialogUi&, EditHistoryTest&)> edit;
};

TEST_F(EditHistoryTest, EachEditIsOneStepThatUndoesAndRedoesTheWholeDocument) {
  const QString large = Png(1200, 900);
  const QString small = Png(40, 30);
  const EditRow rows[] = {
      {"clear", EditorMode::Background, TextId::ClearPicture,
       [](AppState& a, FolderDialogUi&, EditHistoryTest&) { ClearPictureCommand(a); }},
      {"load", EditorMode::LeftDecoration, TextId::LoadPicture,
       [&](AppState& a, FolderDialogUi& u, EditHistoryTest&) {
         u.pictureFile = large;
         LoadPictureCommand(a);
       }},
      // The large picture loaded just before is scaled to its canvas.
      {"fill canvas", EditorMode::LeftDecoration, TextId::FillCanvas,
       [](AppState& a, FolderDialogUi&, EditHistoryTest&) { FillCanvasCommand(a); }},
      {"tile", EditorMode::Buttons, TextId::TileSelection,
       [&](AppState& a, FolderDialogUi& u, EditHistoryTest&) {
         u.pictureFile = small;
         LoadPictureCommand(a);
       }},
      {"canvas colour", EditorMode::Background, TextId::SetCanvasColour,
       [](AppState& a, FolderDialogUi& u, EditHistoryTest&) {
         u.colourAnswer = PackColour(1, 2, 3);
         SetCanvasColourCommand(a);
       }},
      {"text colours", EditorMode::Background, TextId::ModeButtonText,
       [](AppState& a, FolderDialogUi& u, EditHistoryTest&) {
         u.colourAnswer = PackColour(200, 10, 10);
         u.buttonTextScript = [](ButtonTextColours& colours) {
           colours.PressSwatch(1, Qt::LeftButton);
           colours.Confirm();
         };
         SwitchMode(a, EditorMode::ButtonText);
         u.buttonTextScript = nullptr;
       }},
  };
  int steps = 0;
  for (const EditRow& row : rows) {
    SCOPED_TRACE(row.name);
    SwitchMode(app, row.mode);
    const QByteArray before = DocumentHash(app);
    app.History.Record(row.text, [&] { row.edit(app, ui, *this); });
    const QByteArray after = DocumentHash(app);
    ASSERT_NE(after, before);
    ASSERT_EQ(app.History.Stack().count(), ++steps);
    QString name = app.Language[row.text];
    name.remove(QLatin1Char('&'));
    EXPECT_EQ(app.History.Stack().undoText(), name);

    app.History.Undo();
    EXPECT_EQ(DocumentHash(app), before);
    EXPECT_TRUE(app.Game.BlendNeeded);
    app.History.Redo();
    EXPECT_EQ(DocumentHash(app), after);
  }
  // A command that changes nothing leaves no step.
  app.History.Record(TextId::SetCanvasColour, [] {});
  EXPECT_EQ(app.History.Stack().count(), steps);
}

TEST_F(EditHistoryTest, SavingMarksTheCleanPointAndClosingClearsTheHistory) {
  EXPECT_TRUE(app.History.Stack().isClean());
  SwitchMode(app, EditorMode::Background);
  app.History.Record(TextId::ClearPicture, [&] { ClearPictureCommand(app); });
  EXPECT_FALSE(app.History.Stack().isClean());
  SaveToGame(app);
  EXPECT_TRUE(app.History.Stack().isClean());
  app.History.Undo();
  EXPECT_FALSE(app.History.Stack().isClean());
  app.History.Redo();
  EXPECT_TRUE(app.History.Stack().isClean());
  ASSERT_TRUE(CloseGame(app));
  EXPECT_EQ(app.History.Stack().count(), 0);
}

// Past the limit the oldest steps go; the newer ones still undo to what they changed.
TEST_F(EditHistoryTest, TheOldestStepsGoPastTheLimit) {
  SwitchMode(app, EditorMode::Background);
  const QString photo = Png(800, 600);
  // A step of a loaded background holds two 800 x 600 pictures, before and after.
  app.History.SetLimit(std::size_t{3} * 800 * 600 + 4096);
  std::vector<QByteArray> states{DocumentHash(app)};
  for (int k = 0; k < 4; ++k) {
    app.History.Record(TextId::LoadPicture, [&] {
      if (k % 2 == 0) {
        ui.pictureFile = photo;
        LoadPictureCommand(app);
      } else {
        ClearPictureCommand(app);
      }
    });
    states.push_back(DocumentHash(app));
  }
  EXPECT_LE(app.History.Bytes(), std::size_t{3} * 800 * 600 + 4096);
  const int kept = app.History.Stack().count();
  ASSERT_GE(kept, 1);
  ASSERT_LT(kept, 4);
  for (int k = 0; k < kept; ++k) {
    app.History.Undo();
    EXPECT_EQ(DocumentHash(app), states[states.size() - 2 - static_cast<std::size_t>(k)]) << k;
  }
  EXPECT_FALSE(app.History.Stack().canUndo());
}

}  // namespace
}  // namespace qor::test
