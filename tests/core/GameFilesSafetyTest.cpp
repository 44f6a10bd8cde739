// The game's own files survive what can go wrong around the editor's: a game with both menu
// palette files, a game that cannot be written, a state file of the other resolution, damaged
// files of the editor's own and a restore that cannot replace every file.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <functional>
#include <map>
#include <optional>

#include "GameFixture.h"
#include "WriteRefusal.h"
#include "samplegen/GameFiles.h"

namespace qor {
namespace {

using test::GameFixture;
using test::kContainerCopy;
using test::kHighContainer;
using test::kLowContainer;
using test::kPalette;
using test::kPaletteCopy;
using test::kState;
using test::Patch;
using test::RefusedWrites;
using test::TemporaryFiles;

const QString kLbm = QStringLiteral("data/gfx/setup.lbm");
const QString kOpenSource = QStringLiteral("frmStyleEditor_mnuFileOpen");
const QString kRestoreSource = QStringLiteral("frmStyleEditor_mnuFileRestore");

class GameFilesSafetyTest : public GameFixture {
 protected:
  // A first-edition game at both resolutions, with both palette files when asked.
  QString MakeOrnGame(const QString& name, bool bothPalettes = false) {
    samplegen::SampleOptions options;
    options.edition = QStringLiteral("ORN");
    options.bothPaletteFiles = bothPalettes;
    const QString folder = games.File(name) + QLatin1Char('/');
    samplegen::WriteSampleGame(folder, options);
    return folder;
  }

  // The bytes of every game and editor file there is, by name; absent files are left out.
  std::map<QString, QByteArray> Files(const QString& folder) const {
    std::map<QString, QByteArray> files;
    for (const QString& name :
         {kLowContainer, kHighContainer, kPalette, kLbm, kState, kContainerCopy, kPaletteCopy}) {
      if (Exists(folder, name)) files[name] = Bytes(folder, name);
    }
    return files;
  }

  // The files are the expected ones, named when they are not.
  void ExpectFiles(const QString& folder, const std::map<QString, QByteArray>& expected) {
    const std::map<QString, QByteArray> files = Files(folder);
    for (const auto& [name, bytes] : expected) {
      const auto found = files.find(name);
      if (found == files.end()) {
        ADD_FAILURE() << name.toStdString() << " is missing";
      } else {
        EXPECT_TRUE(found->second == bytes) << name.toStdString() << " differs";
      }
    }
    for (const auto& [name, bytes] : files) {
      EXPECT_TRUE(expected.contains(name)) << name.toStdString() << " is new";
    }
  }

  // Saves new colours for the free palette entries, as a blend of new text colours would.
  void SaveNewTextColours() {
    app.FinalPalette() = app.BasePalette();
    for (int k = 0; k < kPaletteSize; ++k) {
      ColourEntry& colour = app.FinalPalette()[k];
      if (colour.State == EntryFree) colour.SetRgb(static_cast<std::uint8_t>(k), 7, 99);
    }
    app.Game.PictureChanged[kTextColoursFlag] = app.Game.PictureChanged[0] = true;
    app.Game.BlendNeeded = false;
    SaveToGame(app);
  }

  // The game was left as the editor found it: no copies, state file or marker.
  void ExpectNewToTheEditor(const QString& folder) {
    EXPECT_FALSE(Exists(folder, kState));
    EXPECT_FALSE(Exists(folder, kContainerCopy));
    EXPECT_FALSE(Exists(folder, kPaletteCopy));
    EXPECT_TRUE(Marker(folder).isEmpty());
    EXPECT_TRUE(TemporaryFiles(folder).isEmpty());
  }

  // Opening now prepares the game as at its first opening.
  void ExpectOpensAsNew(const QString& folder) {
    ui.messages.clear();
    ui.busy.clear();
    Open(folder, QStringLiteral("Low"));
    ASSERT_TRUE(app.Game.GameOpen);
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text.toStdString();
    ASSERT_FALSE(ui.busy.isEmpty());
    EXPECT_EQ(ui.busy.front(), app.Language[TextId::BusyPreparing]);
    EXPECT_TRUE(Exists(folder, kState));
    EXPECT_EQ(Marker(folder), QStringLiteral("True"));
    CloseGameCommand(app);
  }
};

// Opening reads "setup.bbm" and saving writes "setup.lbm"; the rollback copy has to be of the
// written one, or restoring leaves the saved colours in the game.
TEST_F(GameFilesSafetyTest, WithBothPaletteFilesRestoreGivesBothBack) {
  for (const char* edition : {"ORN", "ZAR"}) {
    SCOPED_TRACE(edition);
    samplegen::SampleOptions options;
    options.edition = QString::fromLatin1(edition);
    options.bothPaletteFiles = true;
    const QString folder = games.File(options.edition) + QLatin1Char('/');
    samplegen::WriteSampleGame(folder, options);
    // A colour of the lbm's own shows which file was read.
    Patch(GameFile(folder, kLbm), 48 + 3 * 100, QByteArray("\x01\x02\x03", 3));
    const std::map<QString, QByteArray> before = Files(folder);
    const QByteArray bbm = Bytes(folder, kPalette);
    const QByteArray lbm = Bytes(folder, kLbm);

    Open(folder, QStringLiteral("Low"));
    ASSERT_TRUE(app.Game.GameOpen);
    const ColourEntry& read = app.Game.FilePalette[100];
    const char colour[] = {static_cast<char>(read.Red), static_cast<char>(read.Green),
                           static_cast<char>(read.Blue)};
    EXPECT_EQ(QByteArray(colour, 3), bbm.mid(48 + 3 * 100, 3));
    EXPECT_EQ(Bytes(folder, kPaletteCopy), lbm);

    SaveNewTextColours();
    ASSERT_TRUE(ui.messages.empty()) << ui.messages.front().text.toStdString();
    EXPECT_EQ(Bytes(folder, kPalette), bbm);
    EXPECT_NE(Bytes(folder, kLbm), lbm);

    RestoreGame(app);
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text.toStdString();
    EXPECT_FALSE(app.Game.GameOpen);
    ExpectFiles(folder, before);
    ExpectNewToTheEditor(folder);
  }
}

// A read-only container used to leave the marker and both copies without a state file, which
// every later opening refuses.
TEST_F(GameFilesSafetyTest, AFirstOpeningOfAGameThatCannotBeWrittenWritesNothing) {
  struct Case {
    const char* name;
    QString refused;  // below the game folder; empty for the folder itself
  };
  const Case cases[] = {
      {"container", kLowContainer},
      {"palette file saving writes", kLbm},
      {"game folder, where the state file goes", QString()},
      {"folder of the container copy", QStringLiteral("data/gfx/res")},
      {"folder of the palette copy", QStringLiteral("data/gfx")},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = MakeOrnGame(QStringLiteral("game%1").arg(n++), true);
    const std::map<QString, QByteArray> before = Files(folder);
    const QString refused =
        QDir::cleanPath(c.refused.isEmpty() ? folder : GameFile(folder, c.refused));
    ui.messages.clear();
    {
      const RefusedWrites readOnly({refused});
      Open(folder, QStringLiteral("Low"));
    }

    EXPECT_FALSE(app.Game.GameOpen);
    EXPECT_FALSE(ui.busyShown);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, app.Language[TextId::UnwritableGame].arg(refused));
    EXPECT_EQ(ui.messages[0].style, MessageStyle::Critical);
    ExpectFiles(folder, before);
    ExpectNewToTheEditor(folder);

    ExpectOpensAsNew(folder);
  }
}

// A failure the check cannot foresee, such as a full disk: what the opening wrote is undone,
// the container put back from its fresh copy.
TEST_F(GameFilesSafetyTest, AFirstOpeningThatFailsPartWayPutsTheGameBack) {
  int n = 0;
  for (const QString& failing : {kContainerCopy, kPaletteCopy, kState}) {
    SCOPED_TRACE(failing.toStdString());
    const QString folder = MakeOrnGame(QStringLiteral("game%1").arg(n++));
    const std::map<QString, QByteArray> before = Files(folder);
    ui.messages.clear();
    {
      const RefusedWrites failure({GameFile(folder, failing)});
      Open(folder, QStringLiteral("Low"));
    }

    EXPECT_FALSE(app.Game.GameOpen);
    EXPECT_FALSE(ui.busyShown);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ShownError(kOpenSource));
    // Preparing had rewritten the container before the failure.
    ExpectFiles(folder, before);
    ExpectNewToTheEditor(folder);

    ExpectOpensAsNew(folder);
  }
}

// The stored resolution chooses the container: a changed resolution byte would open the
// container that has no copy, save into it and restore the other one's copy over it.
TEST_F(GameFilesSafetyTest, AStateFileOfTheOtherResolutionIsRefused) {
  struct Case {
    const char* opened;
    char resolutionByte;
    QString chosen;  // the container the changed byte chooses
  };
  const Case cases[] = {
      {"Low", '\1', kHighContainer},
      {"High", '\0', kLowContainer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opened);
    const QString folder = MakeOrnGame(QString::fromLatin1(c.opened));
    Open(folder, QString::fromLatin1(c.opened));
    ASSERT_TRUE(app.Game.GameOpen);
    CloseGameCommand(app);
    Patch(GameFile(folder, kState), 2, QByteArray(1, c.resolutionByte));
    const std::map<QString, QByteArray> before = Files(folder);
    ui.messages.clear();
    ui.Answer(MessageResult::Ok);
    ui.Answer(MessageResult::No);

    Open(folder);

    EXPECT_EQ(app.Game.ContainerPath, folder + c.chosen);
    EXPECT_FALSE(app.Game.GameOpen);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, app.Language[TextId::StateFileInvalid]);
    EXPECT_EQ(ui.messages[0].style, MessageStyle::Critical);
    // The copies still belong to the container they were taken of.
    EXPECT_EQ(ui.messages[1].text, app.Language[TextId::RestoreDamagedGame]);
    ExpectFiles(folder, before);
    EXPECT_EQ(Marker(folder), QStringLiteral("True"));
  }
}

TEST_F(GameFilesSafetyTest, RestorePutsACopyBackOnlyOverTheContainerItWasTakenOf) {
  struct Case {
    const char* name;
    std::function<void(const QString& folder)> mismatch;
  };
  const Case cases[] = {
      {"the open container is the other one",
       [this](const QString& folder) { app.Game.ContainerPath = folder + kHighContainer; }},
      {"the copy is of the other container",
       [this](const QString& folder) {
         samplegen::WriteFile(GameFile(folder, kContainerCopy), Bytes(folder, kHighContainer));
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = MakeOrnGame(QStringLiteral("game%1").arg(n++));
    Open(folder, QStringLiteral("Low"));
    ASSERT_TRUE(app.Game.GameOpen);
    c.mismatch(folder);
    const std::map<QString, QByteArray> before = Files(folder);
    ui.messages.clear();

    RestoreGame(app);

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ShownError(kRestoreSource));
    EXPECT_TRUE(app.Game.GameOpen);
    ExpectFiles(folder, before);
    EXPECT_EQ(Marker(folder), QStringLiteral("True"));
    EXPECT_TRUE(TemporaryFiles(folder).isEmpty());
    CloseGameCommand(app);
  }
}

// A game whose state file the editor refuses can neither be opened nor restored from the
// menu; while the copies belong to the game's files, the opening offers the restore.
TEST_F(GameFilesSafetyTest, ADamagedStateFileOffersToPutTheOriginalsBack) {
  struct Case {
    const char* name;
    std::function<void(const QString& state)> damage;
    std::optional<TextId> refusal;  // none: the error box of the opening
  };
  const Case cases[] = {
      {"check values differ",
       [](const QString& state) { Patch(state, 13, QByteArray("\xFF\x7F", 2)); },
       TextId::OpenFailed},
      {"second-edition byte", [](const QString& state) { Patch(state, 0, QByteArray("\1", 1)); },
       TextId::StateFileInvalid},
      {"other resolution", [](const QString& state) { Patch(state, 2, QByteArray("\1", 1)); },
       TextId::StateFileInvalid},
      {"short file", [](const QString& state) { ASSERT_TRUE(QFile::resize(state, 1000)); },
       std::nullopt},
      // Values the editor never writes.
      {"edition byte 9", [](const QString& state) { Patch(state, 0, QByteArray("\x09", 1)); },
       TextId::StateFileInvalid},
      {"remapped value 2", [](const QString& state) { Patch(state, 1, QByteArray("\x02", 1)); },
       TextId::StateFileInvalid},
      {"resolution 7", [](const QString& state) { Patch(state, 2, QByteArray("\x07", 1)); },
       TextId::StateFileInvalid},
      {"modified flag 3", [](const QString& state) { Patch(state, 6, QByteArray("\x03", 1)); },
       TextId::StateFileInvalid},
      {"check value out of range",
       [](const QString& state) {
         Patch(state, 3, QByteArray("\x00\x80", 2));
         Patch(state, 13, QByteArray("\x00\x80", 2));
       },
       TextId::StateFileInvalid},
      {"negative count",
       [](const QString& state) { Patch(state, 15 + 4 * 7, QByteArray("\xFF\xFF\xFF\xFF", 4)); },
       TextId::StateFileInvalid},
      {"more pixels counted than the container holds",
       [](const QString& state) { Patch(state, 15 + 4 * 9, QByteArray("\x00\x00\x00\x70", 4)); },
       TextId::StateFileInvalid},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = MakeOrnGame(QStringLiteral("game%1").arg(n++));
    const std::map<QString, QByteArray> original = Files(folder);
    Open(folder, QStringLiteral("Low"));
    ASSERT_TRUE(app.Game.GameOpen);
    SaveNewTextColours();
    CloseGameCommand(app);
    ASSERT_TRUE(Bytes(folder, kPalette) != original.at(kPalette));
    c.damage(GameFile(folder, kState));
    ui.messages.clear();
    ui.Answer(MessageResult::Ok);
    ui.Answer(MessageResult::Yes);

    Open(folder);

    EXPECT_FALSE(app.Game.GameOpen);
    ASSERT_EQ(ui.messages.size(), 2u);
    if (c.refusal) {
      EXPECT_EQ(ui.messages[0].text, app.Language[*c.refusal]);
      EXPECT_EQ(ui.messages[0].style, MessageStyle::Critical);
    } else {
      EXPECT_TRUE(ShownError(kOpenSource));
    }
    EXPECT_EQ(ui.messages[1].text, app.Language[TextId::RestoreDamagedGame]);
    EXPECT_EQ(ui.messages[1].style, MessageStyle::ExclamationYesNo);
    ExpectFiles(folder, original);
    ExpectNewToTheEditor(folder);

    ExpectOpensAsNew(folder);
  }
}

TEST_F(GameFilesSafetyTest, ADamagedStateFileAsksNothingWhenTheCopiesAreNotOfTheGame) {
  struct Case {
    const char* name;
    std::function<void(const QString& folder)> change;
  };
  const Case cases[] = {
      {"palette copy of another length",
       [](const QString& folder) {
         const QString copy = ResolveIn(folder, kPaletteCopy);
         ASSERT_TRUE(QFile::resize(copy, QFileInfo(copy).size() - 1));
       }},
      {"container copy cut short",
       [](const QString& folder) {
         const QString copy = ResolveIn(folder, kContainerCopy);
         ASSERT_TRUE(QFile::resize(copy, QFileInfo(copy).size() / 2));
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = MakeOrnGame(QStringLiteral("game%1").arg(n++));
    Open(folder, QStringLiteral("Low"));
    ASSERT_TRUE(app.Game.GameOpen);
    CloseGameCommand(app);
    Patch(GameFile(folder, kState), 13, QByteArray("\xFF\x7F", 2));
    c.change(folder);
    const std::map<QString, QByteArray> before = Files(folder);
    ui.messages.clear();
    ui.Answer(MessageResult::Ok);
    ui.Answer(MessageResult::Yes);

    Open(folder);

    EXPECT_FALSE(app.Game.GameOpen);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ShownMessage(TextId::OpenFailed, MessageStyle::Critical));
    ExpectFiles(folder, before);
    EXPECT_EQ(Marker(folder), QStringLiteral("True"));
  }
}

// Both replacements are made before either file is replaced, and every name the restore
// changes is checked first: a palette file that cannot be replaced keeps the container too.
TEST_F(GameFilesSafetyTest, ARestoreThatCannotReplaceEveryFileChangesNone) {
  struct Case {
    const char* name;
    QString refused;  // below the game folder; empty for the folder itself
  };
  const Case cases[] = {
      {"palette file", kPalette},
      {"folder of the palette file", QStringLiteral("data/gfx")},
      {"container", kLowContainer},
      {"game folder, where the state file is removed", QString()},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = MakeOrnGame(QStringLiteral("game%1").arg(n++));
    const std::map<QString, QByteArray> original = Files(folder);
    Open(folder, QStringLiteral("Low"));
    ASSERT_TRUE(app.Game.GameOpen);
    SaveNewTextColours();
    const std::map<QString, QByteArray> saved = Files(folder);
    ASSERT_TRUE(saved.at(kPalette) != original.at(kPalette));
    ASSERT_TRUE(saved.at(kLowContainer) != original.at(kLowContainer));
    ui.messages.clear();
    {
      const RefusedWrites readOnly({c.refused.isEmpty() ? folder : GameFile(folder, c.refused)});
      RestoreGame(app);
    }

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ShownError(kRestoreSource));
    EXPECT_TRUE(app.Game.GameOpen);
    ExpectFiles(folder, saved);
    EXPECT_EQ(Marker(folder), QStringLiteral("True"));
    EXPECT_TRUE(TemporaryFiles(folder).isEmpty());

    // Once writable, the same restore goes through.
    ui.messages.clear();
    RestoreGame(app);
    EXPECT_TRUE(ui.messages.empty());
    ExpectFiles(folder, original);
    ExpectNewToTheEditor(folder);
  }
}

}  // namespace
}  // namespace qor
