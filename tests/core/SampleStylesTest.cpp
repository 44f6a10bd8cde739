// The sample styles the build puts beside the program, made by the same code into a temporary
// folder: each imports cleanly into a fresh game of its own edition and resolution, bringing
// the pictures and text colours it was made with, and every other kind of game refuses it.
// A failed step fails the making instead of leaving a wrong style behind.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "WriteRefusal.h"
#include "app/PreviewExport.h"
#include "app/StyleCommands.h"
#include "buttons/TextColours.h"
#include "make-sample-styles/SampleStyles.h"

namespace qor::test {
namespace {

using samplestyles::SampleStyle;

// The kinds of game the folder dialog can open, as a style names them.
struct GameKind {
  const char* edition;
  const char* resolution;
};
constexpr GameKind kKinds[] = {{"ORN", "Low"}, {"ORN", "High"}, {"ZAR", ""}};

bool IsKindOf(const SampleStyle& style, const GameKind& kind) {
  return style.edition == QLatin1String(kind.edition) &&
         style.resolution == QLatin1String(kind.resolution);
}

class SampleStylesTest : public GameFixture {
 protected:
  // Making the styles opens three games and blends them, so every test shares one making.
  static void SetUpTestSuite() {
    s_folder = std::make_unique<TempFolder>();
    try {
      samplestyles::WriteSampleStyles(s_folder->Path());
    } catch (const std::exception& error) {
      s_error = error.what();
    }
  }
  static void TearDownTestSuite() { s_folder.reset(); }

  void SetUp() override {
    GameFixture::SetUp();
    ASSERT_EQ(s_error, "");
  }

  static QString StylePath(const SampleStyle& style) {
    return QDir(s_folder->Path()).filePath(style.fileName);
  }

  bool Refused() const {
    return ShownMessage(TextId::DifferentGameVersion, MessageStyle::Critical);
  }

  static std::unique_ptr<TempFolder> s_folder;
  static std::string s_error;
};

std::unique_ptr<TempFolder> SampleStylesTest::s_folder;
std::string SampleStylesTest::s_error;

TEST_F(SampleStylesTest, ThereIsOneStyleForEachKindOfGame) {
  const std::vector<SampleStyle> styles = samplestyles::SampleStyles();
  for (const GameKind& kind : kKinds) {
    int made = 0;
    for (const SampleStyle& style : styles) made += IsKindOf(style, kind) ? 1 : 0;
    EXPECT_EQ(made, 1) << kind.edition << kind.resolution;
  }
  QStringList written = QDir(s_folder->Path()).entryList(QDir::Files);
  QStringList names;
  for (const SampleStyle& style : styles) names << style.fileName;
  written.sort();
  names.sort();
  EXPECT_EQ(written, names);
}

TEST_F(SampleStylesTest, EachStyleFitsOnlyGamesOfItsOwnEditionAndResolution) {
  int copy = 0;
  for (const SampleStyle& style : samplestyles::SampleStyles()) {
    for (const GameKind& kind : kKinds) {
      SCOPED_TRACE(style.fileName.toStdString() + " into " + kind.edition + kind.resolution);
      const QString folder = MakeGame(QString::fromLatin1(kind.edition), false, false,
                                      QStringLiteral("Game%1").arg(copy++));
      Open(folder, QString::fromLatin1(kind.resolution));
      ASSERT_TRUE(app.Game.GameOpen);
      ui.messages.clear();
      ImportStyle(app, StylePath(style));
      if (IsKindOf(style, kind)) {
        // The user picks a style by its name: it must name the games that take it.
        EXPECT_TRUE(style.fileName.startsWith(EditionNamePrefix(app.Game)));
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_TRUE(app.Game.PreviewActive);
        EXPECT_FALSE(app.Game.BlendNeeded);
        for (int n = kFirstPictureSlot; n <= kLastPictureSlot; ++n) {
          const bool carried =
              std::find(style.slots.begin(), style.slots.end(), n) != style.slots.end();
          EXPECT_EQ(app.Game.PictureChanged[static_cast<std::size_t>(n)], carried) << n;
        }
        EXPECT_FALSE(TextColoursAreDefault(app.Game.Edition, app.BasePalette()));
      } else {
        EXPECT_TRUE(Refused());
        EXPECT_FALSE(ShownError(QStringLiteral("modImpExp_ImportStyle")));
        EXPECT_FALSE(app.Game.PreviewActive);
        for (int n = kFirstPictureSlot; n <= kLastPictureSlot; ++n) {
          EXPECT_FALSE(app.Game.PictureChanged[static_cast<std::size_t>(n)]) << n;
        }
        EXPECT_TRUE(TextColoursAreDefault(app.Game.Edition, app.BasePalette()));
      }
      ui.Answer(MessageResult::No);  // an imported style is not saved into the game
      ASSERT_TRUE(CloseGame(app));
      ui.answers.clear();
    }
  }
}

// An export that fails shows the error box: the making stops there, names the style, and
// leaves no file of it behind.
TEST_F(SampleStylesTest, AFailedExportFailsTheMaking) {
  const SampleStyle first = samplestyles::SampleStyles().front();
  const QString folder = games.File(QStringLiteral("Styles"));
  const QString path = QDir(folder).filePath(first.fileName);
  RefusedWrites refused({path});
  try {
    samplestyles::WriteSampleStyles(folder);
    FAIL() << "the making went on past a failed export";
  } catch (const std::runtime_error& error) {
    const std::string what = error.what();
    EXPECT_NE(what.find(first.fileName.toStdString() + ": exporting"), std::string::npos) << what;
  }
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

}  // namespace
}  // namespace qor::test
