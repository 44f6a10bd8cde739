// One modder's session on generated games of both editions, with every file it leaves hashed:
// open, change a picture and a text colour, blend and save, change another picture and save
// again, export the style, open again, restore, open once more and import the style. The
// hashes pin the bytes of every file the editor writes: any change to them must be meant.
// They were taken from the editor before it had an undo history, and it still writes them;
// the sky has more than 256 colours, and its pins changed once, when the import stopped
// dithering the pictures it quantises.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QImage>

#include "GameFixture.h"
#include "app/EditCommands.h"
#include "app/GameCommands.h"
#include "app/PictureCommands.h"
#include "app/StyleCommands.h"
#include "buttons/TextColours.h"
#include "gamefiles/StateFile.h"
#include "style/StyleFile.h"

namespace qor::test {
namespace {

struct Scenario {
  const char* code;
  const char* resolution;
  // The first 16 hex digits of the hash after each stage.
  std::vector<const char*> hashes;
  friend void PrintTo(const Scenario& s, std::ostream* out) { *out << s.code << s.resolution; }
};

class ScenarioFilesTest : public GameFixture, public ::testing::WithParamInterface<Scenario> {
 protected:
  // A picture of w x h in bands of colours of its own; outside the game folder.
  QString Picture(const QString& name, int w, int h, int seed) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        image.setPixel(x, y, qRgb((x / 9 * 23 + seed) % 256, (y / 7 * 31 + seed) % 256,
                                  (x / 13 + y / 11) * 17 % 256));
      }
    }
    const QString path = games.File(QStringLiteral("pictures/") + name);
    QDir().mkpath(QFileInfo(path).path());
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
  }

  void Open(const QString& folder) {
    GameFixture::Open(folder, QString::fromLatin1(GetParam().resolution));
    ASSERT_TRUE(app.Game.GameOpen);
  }
};

TEST_P(ScenarioFilesTest, WritesTheFilesItAlwaysWrote) {
  const QString folder = MakeGame(QString::fromLatin1(GetParam().code));
  const QString style = games.File(QStringLiteral("session.ysl"));
  std::vector<std::string> hashes;
  Open(folder);
  hashes.push_back(FolderHash(folder).substr(0, 16));

  SwitchMode(app, EditorMode::Background);
  ASSERT_TRUE(LoadDIB(app, Picture(QStringLiteral("sky.png"), 900, 500, 3)));
  app.BasePalette()[TextColoursOf(app.Game.Edition)[1].Entry].SetColour(PackColour(10, 200, 30));
  app.Game.PictureChanged[kTextColoursFlag] = app.Game.PictureChanged[0] = true;
  InvalidateBlend(app);
  ASSERT_TRUE(RunBlend(app, true));
  SaveToGame(app);
  hashes.push_back(FolderHash(folder).substr(0, 16));

  SwitchMode(app, EditorMode::LeftDecoration);
  ASSERT_TRUE(LoadDIB(app, Picture(QStringLiteral("crest.png"), 60, 90, 101)));
  SaveToGame(app);
  hashes.push_back(FolderHash(folder).substr(0, 16));
  ExportStyle(app, style);
  // The style's check value is drawn anew at each export too.
  QByteArray exported = ReadAll(style);
  exported.replace(StyleFile::kCheckOffset, 2, QByteArray(2, '\0'));
  exported.replace(StyleFile::kCheckCopyOffset, 2, QByteArray(2, '\0'));
  hashes.push_back(QCryptographicHash::hash(exported, QCryptographicHash::Sha256)
                       .toHex()
                       .left(16)
                       .toStdString());

  ASSERT_TRUE(CloseGame(app));
  Open(folder);
  hashes.push_back(FolderHash(folder).substr(0, 16));
  RestoreGame(app);
  hashes.push_back(FolderHash(folder).substr(0, 16));

  ASSERT_TRUE(CloseGame(app));
  Open(folder);
  ImportStyle(app, style);
  SaveToGame(app);
  hashes.push_back(FolderHash(folder).substr(0, 16));
  EXPECT_TRUE(ui.messages.empty());

  EXPECT_EQ(hashes, std::vector<std::string>(GetParam().hashes.begin(), GetParam().hashes.end()));
}

INSTANTIATE_TEST_SUITE_P(Editions, ScenarioFilesTest,
                         ::testing::Values(
                             Scenario{"ORN",
                                      "High",
                                      {"5bbc47b02bb2645a", "48e741660ef9f9a3", "95595808c68d13a7",
                                       "dbdc9f9e88d09fd6", "95595808c68d13a7", "864777b4b9c649f0",
                                       "22c3d7293a4b39f9"}},
                             Scenario{"ZAR",
                                      "",
                                      {"26d93d725c98a330", "ca45d7103ace82e2", "402a9dedcb86a610",
                                       "055b77a6a7007fa9", "402a9dedcb86a610", "e83d1edbe031eed8",
                                       "f29e491c0359e387"}}),
                         [](const ::testing::TestParamInfo<Scenario>& param) {
                           return std::string(param.param.code) + param.param.resolution;
                         });

}  // namespace
}  // namespace qor::test
