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
#include "app/GameCommands.h"
#include "app/PaletteDialogs.h"
#include "app/PaletteEdit.h"
#include "app/PictureCommands.h"
#include "app/SelectionDrag.h"
#include "app/StyleCommands.h"
#include "app/ViewLayout.h"
#include "app/ZoomCommands.h"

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

using Edit = std::function<void(AppState&, FolderDialogUi&)>;

struct EditRow {
  const char* name;
  EditorMode mode;
  TextId text;
  Edit edit;
  // Made ready before the step, outside the history.
  Edit prepare = nullptr;
  // The edit makes its step itself, as the selection's drags and nudges do.
  bool ownsStep = false;
};

// The selection box and canvas of the current slot as the view lays them out.
struct BoxAndCanvas {
  QRect box;
  QRect canvas;
};

BoxAndCanvas Layout(AppState& app) {
  const ContainerLayout layout = LayoutCurrentContainer(app, QSize(4000, 4000), false);
  return {layout.Selection, layout.Canvas};
}

// The first entry of the current slot the transparent colour dialog lets the user mark.
int MarkableEntry(const AppState& app) {
  for (int entry = 1; entry < kPaletteSize; ++entry) {
    if (CanMarkTransparent(app, entry)) return entry;
  }
  return -1;
}

TEST_F(EditHistoryTest, EachEditIsOneStepThatUndoesAndRedoesTheWholeDocument) {
  const QString large = Png(1200, 900);
  const QString small = Png(40, 30);
  const QString style = games.File(QStringLiteral("history.ysl"));
  const auto load = [](const QString& path) {
    return [path](AppState& a, FolderDialogUi& u) {
      u.pictureFile = path;
      LoadPictureCommand(a);
    };
  };
  const EditRow rows[] = {
      {"clear", EditorMode::Background, TextId::ClearPicture,
       [](AppState& a, FolderDialogUi&) { ClearPictureCommand(a); }},
      {"load", EditorMode::LeftDecoration, TextId::LoadPicture, load(large)},
      // The large picture loaded just before is scaled to its canvas.
      {"fill canvas", EditorMode::LeftDecoration, TextId::FillCanvas,
       [](AppState& a, FolderDialogUi&) { FillCanvasCommand(a); }},
      {"transparent colour", EditorMode::LeftDecoration, TextId::SetTransparentColour,
       [](AppState& a, FolderDialogUi&) {
         ASSERT_TRUE(ToggleTransparentMark(a, MarkableEntry(a)));
         ConfirmTransparentMarks(a);
       }},
      {"edit colour palette", EditorMode::LeftDecoration, TextId::EditColourPalette,
       [](AppState& a, FolderDialogUi&) {
         PaletteEdit edit(a);
         edit.AutoChange();
         edit.Ok();
       }},
      // Loading a small texture tiles it.
      {"tile", EditorMode::Buttons, TextId::LoadPicture, load(small)},
      {"canvas colour", EditorMode::Background, TextId::SetCanvasColour,
       [](AppState& a, FolderDialogUi& u) {
         u.colourAnswer = PackColour(1, 2, 3);
         SetCanvasColourCommand(a);
       }},
      {"text colours", EditorMode::Background, TextId::ModeButtonText,
       [](AppState& a, FolderDialogUi& u) {
         u.colourAnswer = PackColour(200, 10, 10);
         u.buttonTextScript = [](ButtonTextColours& colours) {
           colours.PressSwatch(1, Qt::LeftButton);
           colours.Confirm();
         };
         SwitchMode(a, EditorMode::ButtonText);
         u.buttonTextScript = nullptr;
       }},
      {"load a background", EditorMode::Background, TextId::LoadPicture, load(large)},
      {"resize by a handle", EditorMode::Background, TextId::ResizeSelection,
       [](AppState& a, FolderDialogUi&) {
         BeginSelectionDrag(a);
         BoxAndCanvas at = Layout(a);
         ASSERT_TRUE(ResizeSelection(a, 4, at.box, at.canvas, QPoint(-90, -70), QPoint()));
         ASSERT_TRUE(ResizeSelection(a, 4, at.box, at.canvas, QPoint(-30, -20), QPoint()));
         EndSelectionDrag(a);
       },
       nullptr, true},
      // Every move of the mouse in one drag is one step.
      {"move", EditorMode::Background, TextId::MoveSelection,
       [](AppState& a, FolderDialogUi&) {
         BeginSelectionDrag(a);
         for (int k = 1; k <= 3; ++k) {
           BoxAndCanvas at = Layout(a);
           ASSERT_TRUE(MoveSelection(a, at.box, at.canvas, QPoint(7, 5), QPoint()));
         }
         EndSelectionDrag(a);
       },
       nullptr, true},
      {"pan", EditorMode::Background, TextId::PanSelection,
       [](AppState& a, FolderDialogUi&) {
         BeginSelectionDrag(a);
         QPoint anchor(40, 40);
         ASSERT_TRUE(PanSelection(a, QPoint(30, 35), anchor));
         ASSERT_TRUE(PanSelection(a, QPoint(20, 25), anchor));
         EndSelectionDrag(a);
       },
       nullptr, true},
      {"select all", EditorMode::Background, TextId::SelectAll,
       [](AppState& a, FolderDialogUi&) { SelectAllCommand(a); }},
      {"fit canvas", EditorMode::Background, TextId::FitCanvas,
       [](AppState& a, FolderDialogUi&) { FitCanvasCommand(a); }, load(small)},
      {"distribute", EditorMode::Background, TextId::DistributeSelection,
       [](AppState& a, FolderDialogUi&) { DistributeSelectionCommand(a); }, load(small)},
      {"reload", EditorMode::Background, TextId::ReloadPicture,
       [](AppState& a, FolderDialogUi&) { ReloadPictureCommand(a); }},
      // The style holds the large background; the background is cleared before it comes in.
      {"import style", EditorMode::Background, TextId::ImportStyle,
       [&style](AppState& a, FolderDialogUi&) { ImportStyle(a, style); },
       [&](AppState& a, FolderDialogUi& u) {
         load(large)(a, u);
         ASSERT_TRUE(RunBlend(a, true));
         ExportStyle(a, style);
         ClearPictureCommand(a);
       }},
  };
  int steps = 0;
  for (const EditRow& row : rows) {
    SCOPED_TRACE(row.name);
    SwitchMode(app, row.mode);
    if (row.prepare) row.prepare(app, ui);
    app.History.Clear();
    ui.messages.clear();
    steps = 0;
    const QByteArray before = DocumentHash(app);
    if (row.ownsStep) {
      row.edit(app, ui);
    } else {
      app.History.Record(row.text, [&] { row.edit(app, ui); });
    }
    ASSERT_TRUE(ui.messages.empty()) << ui.messages.front().text.toStdString();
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
  // A command that changes nothing leaves no step, and neither does a click on the box.
  app.History.Record(TextId::SetCanvasColour, [] {});
  BeginSelectionDrag(app);
  EndSelectionDrag(app);
  EXPECT_EQ(app.History.Stack().count(), steps);
}

// Arrow-key nudges in a row are one step; one after a save starts a new step, and nudging
// back to where the box was leaves none.
TEST_F(EditHistoryTest, NudgesInARowMergeIntoOneStep) {
  SwitchMode(app, EditorMode::Background);
  ui.pictureFile = Png(40, 30);
  LoadPictureCommand(app);
  app.History.Clear();
  const QByteArray start = DocumentHash(app);
  for (int k = 0; k < 3; ++k) {
    BoxAndCanvas at = Layout(app);
    ASSERT_TRUE(NudgeSelection(app, at.box, at.canvas, 10, 1));
  }
  EXPECT_EQ(app.History.Stack().count(), 1);
  EXPECT_EQ(app.History.Stack().undoText(), app.Language[TextId::MoveSelection]);

  // Saving changes the flags of what was saved, not the pictures.
  SaveToGame(app);
  const QByteArray saved = DocumentHash(app);
  BoxAndCanvas at = Layout(app);
  ASSERT_TRUE(NudgeSelection(app, at.box, at.canvas, 0, 4));
  EXPECT_EQ(app.History.Stack().count(), 2);
  app.History.Undo();
  EXPECT_EQ(DocumentHash(app), saved);
  EXPECT_TRUE(app.History.Stack().isClean());
  app.History.Undo();
  EXPECT_EQ(DocumentHash(app), start);

  app.History.Clear();
  at = Layout(app);
  ASSERT_TRUE(NudgeSelection(app, at.box, at.canvas, 5, 0));
  at = Layout(app);
  ASSERT_TRUE(NudgeSelection(app, at.box, at.canvas, -5, 0));
  EXPECT_EQ(DocumentHash(app), start);
  EXPECT_EQ(app.History.Stack().count(), 0);
}

TEST_F(EditHistoryTest, TheDocumentSaysWhichSlotsEachStepChanged) {
  // Flags and status panels change on the way too; these notifications name no slot.
  std::vector<QList<int>> told;
  QObject::connect(&app, &StyleDocument::Changed, [&told](const QList<int>& slots) {
    if (!slots.isEmpty()) told.push_back(slots);
  });
  SwitchMode(app, EditorMode::LeftDecoration);
  ui.pictureFile = Png(40, 30);
  app.History.Record(TextId::LoadPicture, [this] { LoadPictureCommand(app); });
  SwitchMode(app, EditorMode::Background);
  // An edit that changes nothing names no slot.
  app.History.Record(TextId::SelectAll, [] {});
  app.History.Undo();
  app.History.Redo();
  const QList<int> left{kLeftDecorationSlot};
  EXPECT_EQ(told, (std::vector<QList<int>>{left, left, left}));
  // Undoing shows the slot it changed.
  EXPECT_EQ(app.Game.CurrentSlot, kLeftDecorationSlot);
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

// Undoing past a save leaves the editor unlike the game: the undone picture is marked changed,
// and the next save puts it back into the game.
TEST_F(EditHistoryTest, AnEditUndoneAfterASaveIsSavedAgain) {
  SwitchMode(app, EditorMode::Background);
  const auto colours = [this] {
    std::vector<PackedColour> shown;
    const PictureBuffer& picture = app.Buffer(kBackgroundSlot);
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x)
        shown.push_back(app.Palette(kBackgroundSlot)[picture.At(x, y)].Colour);
    }
    return shown;
  };
  const std::vector<PackedColour> original = colours();
  ui.pictureFile = Png(300, 200);
  app.History.Record(TextId::LoadPicture, [&] { LoadPictureCommand(app); });
  SaveToGame(app);
  app.History.Undo();
  EXPECT_EQ(colours(), original);
  EXPECT_TRUE(app.Game.PictureChanged[kBackgroundSlot]);
  ui.messages.clear();
  SaveToGame(app);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(app.History.Stack().isClean());

  const QString folder = app.Game.GameFolder;
  ASSERT_TRUE(CloseGame(app));
  Open(folder);
  ASSERT_TRUE(app.Game.GameOpen);
  SwitchMode(app, EditorMode::Background);
  EXPECT_EQ(colours(), original);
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
