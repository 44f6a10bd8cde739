// The command line's subcommands on generated games, each run as the program runs it: a fresh
// editor core, the settings file in the program folder, words on the two streams.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "GameFixture.h"
#include "app/CommandLine.h"
#include "app/GameCommands.h"
#include "app/StyleCommands.h"
#include "app/Subcommands.h"
#include "gamefiles/StateFile.h"
#include "samplegen/SamplePictures.h"
#include "make-sample-styles/SampleStyles.h"

namespace qor::test {
namespace {

// What one run left behind. Command binds both strings to the streams it hands to RunSubcommand,
// so a test reads as text what a terminal or a pipe would have received.
struct CommandResult {
  int exit = -1;
  QString out;
  QString errors;
};

// Two editors are at work in these tests: the fixture's app stands for the window, while Command
// builds an AppState of its own. Command passes nothing from one run to the next except what lies
// on disk.
class SubcommandsTest : public GameFixture {
 protected:
  // GoogleTest calls this once per suite, not once per test. The parameterised classes below
  // inherit it and form suites of their own, so the styles are written again for each of those.
  static void SetUpTestSuite() {
    styles = new QTemporaryDir();
    samplestyles::WriteSampleStyles(styles->path());
  }
  static void TearDownTestSuite() {
    // Deleting the QTemporaryDir also removes the folder and the styles in it. The null leaves the
    // pointer as the next suite's SetUpTestSuite expects to find it.
    delete styles;
    styles = nullptr;
  }

  // A sample style by the start of its file name: "ZAR", "ORN800" or "ORN1024".
  static QString Style(const QString& prefix) {
    // The added space makes the prefix match a whole first word. "ORN" alone finds neither "ORN800
    // ..." nor "ORN1024 ...", so a caller has to give the size too.
    for (const samplestyles::SampleStyle& style : samplestyles::SampleStyles()) {
      if (style.fileName.startsWith(prefix + QLatin1Char(' '))) {
        return QDir(styles->path()).filePath(style.fileName);
      }
    }
    // ADD_FAILURE records the failure but does not end the test, so the caller goes on with an
    // empty path.
    ADD_FAILURE() << "no sample style " << prefix.toStdString();
    return {};
  }

  CommandResult Command(const QStringList& words, bool showProgress = false) {
    AppState cli;
    CommandResult result;
    QTextStream out(&result.out);
    QTextStream errors(&result.errors);
    // The first word stands where argv holds the program's own name, so the subcommand is the
    // second word of the list.
    result.exit = RunSubcommand(cli, ProgramFolders{program.Path(), ProgramLayout::Portable},
                                QStringList{QStringLiteral("qor-style-editor")} + words, out,
                                errors, showProgress);
    // The streams hold pointers to the strings in result. Flushing before the return ensures that
    // no text is still waiting in a stream when the strings are handed over.
    out.flush();
    errors.flush();
    return result;
  }

  // QImage::save takes the format from the ending of the file name, so name needs one, such as
  // .png. A failed save is reported, but the path is returned all the same.
  QString PictureFile(const QString& name, int width, int height) {
    const QString path = games.File(name);
    EXPECT_TRUE(samplegen::DrawLandscape(width, height).save(path));
    return path;
  }

  // Null outside a running suite, so Style may be called only after SetUpTestSuite has run.
  static QTemporaryDir* styles;
};

QTemporaryDir* SubcommandsTest::styles = nullptr;

// One way to ask for a game's description. The options are appended to both info calls, and the
// menu size is what info must then report.
struct InfoCase {
  const char* edition;
  QStringList options;
  int menuWidth;
  int menuHeight;
};

// SubcommandsTest is already a GoogleTest fixture, so only WithParamInterface is added to it.
// TestWithParam would bring in a second Test base class.
class SubcommandInfoTest : public SubcommandsTest, public ::testing::WithParamInterface<InfoCase> {};

// info reads a game never opened without writing a byte: not the game's files, not the
// settings, not even where a first opening would write back pictures.
TEST_P(SubcommandInfoTest, DescribesANeverOpenedGameAndWritesNothing) {
  const InfoCase& c = GetParam();
  const QString folder = MakeGame(QString::fromLatin1(c.edition));
  // This hash and the next must be taken before the first Command call, or a write made by that
  // call would become part of the reference.
  const std::string before = FolderHash(folder);
  // The settings file lives in the program folder.
  const std::string settings = FolderHash(program.Path());

  const CommandResult result =
      Command(QStringList{QStringLiteral("info"), folder, QStringLiteral("--json")} + c.options);
  ASSERT_EQ(result.exit, kExitDone) << result.errors.toStdString();
  EXPECT_EQ(FolderHash(folder), before);
  EXPECT_EQ(FolderHash(program.Path()), settings);

  // Text that is not valid JSON gives an empty object here. Its edition then reads as an empty
  // string, so the next check catches that case as well.
  const QJsonObject info = QJsonDocument::fromJson(result.out.toUtf8()).object();
  EXPECT_EQ(info[QStringLiteral("edition")].toString(), QLatin1String(c.edition));
  EXPECT_EQ(info[QStringLiteral("menu")][QStringLiteral("width")].toInt(), c.menuWidth);
  EXPECT_EQ(info[QStringLiteral("menu")][QStringLiteral("height")].toInt(), c.menuHeight);
  EXPECT_FALSE(info[QStringLiteral("opened_before")].toBool());
  const QJsonArray slots = info[QStringLiteral("slots")].toArray();
  // An ASSERT, because slots[0] is read straight after it.
  ASSERT_EQ(slots.size(), 7);
  EXPECT_EQ(slots[0][QStringLiteral("name")].toString(), QStringLiteral("background"));
  // The background covers the whole menu, so its canvas follows the resolution: 1024 wide for ORN
  // by default, 800 with --resolution 800x600.
  EXPECT_EQ(slots[0][QStringLiteral("canvas")][QStringLiteral("width")].toInt(), c.menuWidth);
  int present = 0;
  for (const auto& slot : slots) {
    EXPECT_FALSE(slot[QStringLiteral("changed")].toBool());
    // A slot the edition's menu lacks has no picture and no colours.
    if (!slot[QStringLiteral("present")].toBool()) {
      EXPECT_EQ(slot[QStringLiteral("colours")].toInt(), 0);
      continue;
    }
    ++present;
    EXPECT_GT(slot[QStringLiteral("colours")].toInt(), 0);
  }
  // Of the seven slots listed, at most one may be missing from an edition's menu.
  EXPECT_GE(present, 6);
  // For whole numbers this means all_pictures >= shown_pictures: with 200 colours shown, a total
  // of 200 passes and 199 fails.
  EXPECT_GT(info[QStringLiteral("colours")][QStringLiteral("all_pictures")].toInt(),
            info[QStringLiteral("colours")][QStringLiteral("shown_pictures")].toInt() - 1);

  // The same facts for people.
  const CommandResult text = Command(QStringList{QStringLiteral("info"), folder} + c.options);
  ASSERT_EQ(text.exit, kExitDone);
  // The spaces are part of what is checked: both labels are padded to 17 characters, so their
  // values start in the same column.
  EXPECT_TRUE(text.out.contains(QStringLiteral("Edition:         %1").arg(c.edition)));
  EXPECT_TRUE(text.out.contains(QStringLiteral("Opened before:   no")));
  EXPECT_EQ(FolderHash(folder), before);
}

// ORN runs twice, at 1024x768 without an option and at 800x600 with one, which shows that
// --resolution changes the answer for the same edition.
INSTANTIATE_TEST_SUITE_P(
    Editions, SubcommandInfoTest,
    ::testing::Values(InfoCase{"ZAR", {}, 800, 600}, InfoCase{"ORN", {}, 1024, 768},
                      InfoCase{"ORN", {QStringLiteral("--resolution"), QStringLiteral("800x600")},
                               800, 600}),
    [](const ::testing::TestParamInfo<InfoCase>& param) {
      // The width keeps the names apart: ZAR800, ORN1024 and ORN800. The edition alone would give
      // ORN twice, and GoogleTest needs unique names within a suite.
      return std::string(param.param.edition) + std::to_string(param.param.menuWidth);
    });

// The counterpart of the never opened game. The info run has a new AppState, so it can learn of
// the change only from what apply-style left on disk.
TEST_F(SubcommandsTest, InfoTellsWhatTheEditorChanged) {
  const QString folder = MakeGame(QStringLiteral("ZAR"));
  ASSERT_EQ(Command({QStringLiteral("apply-style"), folder, Style(QStringLiteral("ZAR"))}).exit,
            kExitDone);
  const CommandResult result = Command({QStringLiteral("info"), folder, QStringLiteral("--json")});
  ASSERT_EQ(result.exit, kExitDone) << result.errors.toStdString();
  const QJsonObject info = QJsonDocument::fromJson(result.out.toUtf8()).object();
  EXPECT_TRUE(info[QStringLiteral("opened_before")].toBool());
  int changed = 0;
  for (const auto& slot : info[QStringLiteral("slots")].toArray()) {
    changed += slot[QStringLiteral("changed")].toBool() ? 1 : 0;
  }
  EXPECT_GT(changed, 0);
}

// The files apply-style writes are those Import Style and Save to Game write in the window.
TEST_F(SubcommandsTest, ApplyStyleWritesWhatTheWindowsImportAndSaveWrite) {
  for (const char* prefix : {"ZAR", "ORN1024"}) {
    SCOPED_TRACE(prefix);
    // The first three letters name the edition, so "ORN1024" makes an ORN game, while the full
    // prefix picks the style.
    const QString edition = QString::fromLatin1(prefix).left(3);
    const QString style = Style(QString::fromLatin1(prefix));
    // The closing comparison relies on both games starting out with the same content, and on
    // FolderHash not depending on the name of the folder itself.
    const QString byWindow = MakeGame(edition, false, false, QStringLiteral("Window %1").arg(prefix));
    const QString byCommand = MakeGame(edition, false, false, QStringLiteral("Command %1").arg(prefix));

    // The window is told High for ORN, while the command gets no --resolution. Equal hashes
    // therefore also cover the resolution the command picks by itself.
    Open(byWindow, edition == QLatin1String("ORN") ? QStringLiteral("High") : QString());
    ASSERT_TRUE(app.Game.GameOpen);
    ImportStyle(app, style);
    SaveToGame(app);
    // Closing comes before the comparison, so anything it writes is part of the window's result.
    ASSERT_TRUE(CloseGame(app));
    // The text after << is evaluated only when the assertion fails, so front() is never called on
    // an empty list.
    ASSERT_TRUE(ui.messages.empty()) << ui.messages.front().text.toStdString();

    const CommandResult result = Command({QStringLiteral("apply-style"), byCommand, style});
    ASSERT_EQ(result.exit, kExitDone) << result.errors.toStdString();
    EXPECT_EQ(FolderHash(byCommand), FolderHash(byWindow));
  }
}

// apply-style, then restore: every original file back, byte for byte, and nothing more.
TEST_F(SubcommandsTest, RestoreAfterApplyStyleGivesBackEveryOriginalFile) {
  const QString folder = MakeGame(QStringLiteral("ORN"));
  const std::string original = FolderHash(folder);
  ASSERT_EQ(Command({QStringLiteral("apply-style"), folder, Style(QStringLiteral("ORN1024"))}).exit,
            kExitDone);
  // Without this check the test would also pass if apply-style had changed nothing.
  ASSERT_NE(FolderHash(folder), original);
  const CommandResult restored = Command({QStringLiteral("restore"), folder});
  ASSERT_EQ(restored.exit, kExitDone) << restored.errors.toStdString();
  EXPECT_EQ(FolderHash(folder), original);
  EXPECT_TRUE(Marker(folder).isEmpty());
  // Restoring what the editor never changed is done at once.
  const CommandResult again = Command({QStringLiteral("restore"), folder});
  // Having nothing to restore is no refusal: the second run ends with kExitDone, not kExitFailed.
  EXPECT_EQ(again.exit, kExitDone);
  EXPECT_TRUE(again.out.contains(QStringLiteral("nothing to restore")));
  EXPECT_EQ(FolderHash(folder), original);
}

// Refusals exit with 1, say why in the language's text and leave the game's files alone.
TEST_F(SubcommandsTest, ARefusedCommandSaysWhyAndChangesNothing) {
  const QString orn = MakeGame(QStringLiteral("ORN"));
  const QString notAGame = games.File(QStringLiteral("pictures"));
  QDir().mkpath(notAGame);
  // A sound picture that serves two refusals: as a style it has the wrong content, and as a
  // background it is turned down only because of --transparent.
  const QString photo = PictureFile(QStringLiteral("photo.png"), 320, 200);
  const QString broken = games.File(QStringLiteral("broken.png"));
  {
    // The eight bytes of the PNG signature followed by plain text, so the file announces a format
    // but holds no picture. The braces close the file before a command reads it.
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG\r\n\x1a\n not really");
  }
  // One command that has to fail. The name labels the trace, and says is a piece of the expected
  // error text; when it is empty, some error text is enough.
  struct Refusal {
    const char* name;
    QStringList words;
    QString says;
  };
  // The expected texts come from the fixture's app while the command runs on its own AppState, so
  // a match needs both to use the same language. The rows can share one ORN game only because none
  // of them may change it.
  const std::vector<Refusal> refusals = {
      {"ZarStyleOnOrnGame",
       {QStringLiteral("apply-style"), orn, Style(QStringLiteral("ZAR"))},
       app.Language[TextId::DifferentGameVersion]},
      {"NoStyleFile",
       {QStringLiteral("apply-style"), orn, photo},
       app.Language[TextId::NotAStyleFile].arg(QDir::toNativeSeparators(photo))},
      {"NoGameInFolder",
       {QStringLiteral("info"), notAGame},
       app.Language[TextId::NoGameInFolder]},
      {"DamagedPicture",
       {QStringLiteral("set-picture"), orn, QStringLiteral("background"), broken},
       QString()},
      {"TransparentBackground",
       {QStringLiteral("set-picture"), orn, QStringLiteral("background"), photo,
        QStringLiteral("--transparent"), QStringLiteral("auto")},
       QStringLiteral("transparent colour")},
      {"NothingToExport",
       {QStringLiteral("export-style"), orn, games.File(QStringLiteral("out.ysl"))},
       app.Language[TextId::NothingToExport]},
  };
  const std::string before = FolderHash(orn);
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    const CommandResult result = Command(refusal.words);
    EXPECT_EQ(result.exit, kExitFailed) << result.errors.toStdString();
    // Checked separately from says, because DamagedPicture leaves says empty.
    EXPECT_FALSE(result.errors.isEmpty());
    if (!refusal.says.isEmpty()) {
      EXPECT_TRUE(result.errors.contains(refusal.says)) << result.errors.toStdString();
    }
    // Hashed again inside the loop, so that a change is blamed on the command named in the trace.
    EXPECT_EQ(FolderHash(orn), before);
    EXPECT_TRUE(Marker(orn).isEmpty());
  }
  // A refused export must not even leave an empty file at its target.
  EXPECT_FALSE(QFileInfo::exists(games.File(QStringLiteral("out.ysl"))));
}

TEST_F(SubcommandsTest, ArgumentsNotUnderstoodExitWithTwo) {
  const QString folder = MakeGame(QStringLiteral("ZAR"));
  const std::string before = FolderHash(folder);
  // Each row has its own mistake: no folder, an unknown option, a resolution not on offer, an
  // unknown slot, two placements at once, a colour --transparent does not take, and one word too
  // many. The set-picture rows name the game folder as the picture; that they end with kExitUsage
  // shows the words are judged before a picture is loaded.
  const std::vector<QStringList> wrong = {
      {QStringLiteral("info")},
      {QStringLiteral("info"), folder, QStringLiteral("--no-such-option")},
      {QStringLiteral("info"), folder, QStringLiteral("--resolution"), QStringLiteral("640x480")},
      {QStringLiteral("set-picture"), folder, QStringLiteral("sky"), folder},
      {QStringLiteral("set-picture"), folder, QStringLiteral("logo"), folder, QStringLiteral("--fill"),
       QStringLiteral("--tile")},
      {QStringLiteral("set-picture"), folder, QStringLiteral("logo"), folder,
       QStringLiteral("--transparent"), QStringLiteral("white")},
      {QStringLiteral("restore"), folder, folder},
  };
  for (const QStringList& words : wrong) {
    SCOPED_TRACE(words.join(QLatin1Char(' ')).toStdString());
    const CommandResult result = Command(words);
    EXPECT_EQ(result.exit, kExitUsage);
    EXPECT_TRUE(result.errors.contains(QStringLiteral("--help"))) << result.errors.toStdString();
  }
  EXPECT_EQ(FolderHash(folder), before);
}

TEST_F(SubcommandsTest, EachSubcommandHasItsHelp) {
  // Walks the program's own list, so a new subcommand is tested here without being added by hand.
  for (const SubcommandInfo& command : Subcommands()) {
    SCOPED_TRACE(command.Name.toStdString());
    const CommandResult result = Command({command.Name, QStringLiteral("--help")});
    EXPECT_EQ(result.exit, kExitDone);
    // For info the help must contain "[options] info game-folder".
    EXPECT_TRUE(result.out.contains(QStringLiteral("[options] ") + command.Name + QStringLiteral(" game-folder")))
        << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(command.Summary));
  }
}

// export-style and preview read a game: one they opened first is left as they found it.
TEST_F(SubcommandsTest, ExportAndPreviewWriteTheirFilesAndLeaveTheGameAsItWas) {
  const QString folder = MakeGame(QStringLiteral("ORN"));
  // The export needs this step: on a game the editor has not changed, export-style refuses with
  // NothingToExport.
  ASSERT_EQ(Command({QStringLiteral("apply-style"), folder, Style(QStringLiteral("ORN1024"))}).exit,
            kExitDone);
  const std::string applied = FolderHash(folder);
  const QString exported = games.File(QStringLiteral("out.ysl"));
  const CommandResult exportResult = Command({QStringLiteral("export-style"), folder, exported});
  ASSERT_EQ(exportResult.exit, kExitDone) << exportResult.errors.toStdString();
  EXPECT_EQ(CheckStyleFile(exported), StyleFileCheck::Style);
  EXPECT_EQ(FolderHash(folder), applied);

  // The exported style applied to a fresh game makes the same game files.
  const QString second = MakeGame(QStringLiteral("ORN"), false, false, QStringLiteral("Second"));
  // A round trip from style to game to exported style to second game. Equal hashes mean the export
  // lost nothing that reaches the game's files.
  ASSERT_EQ(Command({QStringLiteral("apply-style"), second, exported}).exit, kExitDone);
  EXPECT_EQ(FolderHash(second), applied);

  const QString never = MakeGame(QStringLiteral("ZAR"), false, false, QStringLiteral("Never"));
  const std::string untouched = FolderHash(never);
  for (const QString& folderOf : {folder, never}) {
    // Named after the game's folder, so the two previews do not overwrite each other. It lies
    // outside that folder and so cannot alter its hash.
    const QString png = games.File(QDir(folderOf).dirName() + QStringLiteral(".png"));
    const std::string before = FolderHash(folderOf);
    const CommandResult preview = Command({QStringLiteral("preview"), folderOf, png});
    ASSERT_EQ(preview.exit, kExitDone) << preview.errors.toStdString();
    const QImage written(png);
    // A PNG that cannot be read gives a null QImage with an invalid format and an empty size, so
    // this check and the next also catch a failed write.
    EXPECT_EQ(written.format(), QImage::Format_Indexed8);
    EXPECT_EQ(written.size(), folderOf == never ? QSize(800, 600) : QSize(1024, 768));
    EXPECT_EQ(FolderHash(folderOf), before);
  }
  EXPECT_EQ(FolderHash(never), untouched);
  EXPECT_TRUE(Marker(never).isEmpty());
}

// One picture to place in a slot. The option is written without its dashes, and the picture's size
// is chosen to differ from case to case.
struct PlacingCase {
  const char* slot;
  const char* option;  // empty: as loaded
  QSize picture;
};

class SubcommandSetPictureTest : public SubcommandsTest,
                                 public ::testing::WithParamInterface<PlacingCase> {};

// set-picture loads, places and saves: the game then holds a picture of the placement's size
// in that slot, and restore takes it back out.
TEST_P(SubcommandSetPictureTest, PlacesThePictureAndSavesIt) {
  const PlacingCase& c = GetParam();
  const QString folder = MakeGame(QStringLiteral("ZAR"));
  const std::string original = FolderHash(folder);
  const QString picture =
      PictureFile(QStringLiteral("picture.png"), c.picture.width(), c.picture.height());
  QStringList words = {QStringLiteral("set-picture"), folder, QLatin1String(c.slot), picture};
  // An empty option starts with its terminating zero and adds no word, while "fill" adds "--fill".
  if (*c.option) words << QStringLiteral("--%1").arg(QLatin1String(c.option));
  const CommandResult result = Command(words);
  ASSERT_EQ(result.exit, kExitDone) << result.errors.toStdString();
  ASSERT_NE(FolderHash(folder), original);

  const CommandResult info = Command({QStringLiteral("info"), folder, QStringLiteral("--json")});
  const QJsonObject object = QJsonDocument::fromJson(info.out.toUtf8()).object();
  const int slot = SlotNamed(QLatin1String(c.slot));
  // SlotNamed counts from 1 and the JSON list from 0: background is slot 1 and stands at index 0.
  const QJsonObject record = object[QStringLiteral("slots")].toArray()[slot - 1].toObject();
  EXPECT_TRUE(record[QStringLiteral("changed")].toBool());

  ASSERT_EQ(Command({QStringLiteral("restore"), folder}).exit, kExitDone);
  EXPECT_EQ(FolderHash(folder), original);
}

// One picture goes in as loaded, at the size of the ZAR menu, and then each of four placements is
// used once.
INSTANTIATE_TEST_SUITE_P(
    Placings, SubcommandSetPictureTest,
    ::testing::Values(PlacingCase{"background", "", QSize(800, 600)},
                      PlacingCase{"background", "fill", QSize(300, 200)},
                      PlacingCase{"logo", "fit", QSize(90, 90)},
                      PlacingCase{"buttons", "tile", QSize(40, 30)},
                      PlacingCase{"left-decoration", "distribute", QSize(60, 90)}),
    [](const ::testing::TestParamInfo<PlacingCase>& param) {
      // The hyphens become underscores to suit GoogleTest's test names: "left-decoration" with
      // "distribute" gives left_decoration_distribute, and an empty option gives
      // background_asloaded.
      QString name = QLatin1String(param.param.slot) + QLatin1Char('_') +
                     (*param.param.option ? QLatin1String(param.param.option)
                                          : QLatin1String("asloaded"));
      return name.replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
    });

// --transparent auto: the picture's top-left colour is transparent in the saved game, so the
// composed menu shows what lies beneath where the logo's corner is.
TEST_F(SubcommandsTest, TransparentAutoClearsThePicturesCornerColour) {
  const QString folder = MakeGame(QStringLiteral("ZAR"));
  // Magenta all over, with a blue block of 60 by 30 in the middle. That leaves 7200 - 1800 = 5400
  // magenta pixels, the top-left corner among them.
  QImage logo(120, 60, QImage::Format_RGB32);
  logo.fill(qRgb(255, 0, 255));
  for (int y = 15; y < 45; ++y) {
    for (int x = 30; x < 90; ++x) logo.setPixel(x, y, qRgb(20, 90, 200));
  }
  const QString path = games.File(QStringLiteral("logo.png"));
  ASSERT_TRUE(logo.save(path));
  const QString plain = games.File(QStringLiteral("plain.png"));
  const QString cleared = games.File(QStringLiteral("cleared.png"));
  const QString copy = MakeGame(QStringLiteral("ZAR"), false, false, QStringLiteral("Copy"));
  // Both games get the same picture and differ only in the --transparent option, so the two
  // previews can be compared pixel by pixel.
  ASSERT_EQ(Command({QStringLiteral("set-picture"), folder, QStringLiteral("logo"), path}).exit,
            kExitDone);
  ASSERT_EQ(Command({QStringLiteral("set-picture"), copy, QStringLiteral("logo"), path,
                     QStringLiteral("--transparent"), QStringLiteral("auto")})
                .exit,
            kExitDone);
  ASSERT_EQ(Command({QStringLiteral("preview"), folder, plain}).exit, kExitDone);
  ASSERT_EQ(Command({QStringLiteral("preview"), copy, cleared}).exit, kExitDone);
  const QImage withCorner = QImage(plain).convertToFormat(QImage::Format_RGB32);
  const QImage withoutCorner = QImage(cleared).convertToFormat(QImage::Format_RGB32);
  int magenta = 0;
  for (int y = 0; y < withCorner.height(); ++y) {
    for (int x = 0; x < withCorner.width(); ++x) {
      const QRgb a = withCorner.pixel(x, y);
      const QRgb b = withoutCorner.pixel(x, y);
      // A range rather than exactly 255, 0, 255, because the preview is an 8-bit image and its
      // palette may hold only a colour close to the one drawn.
      if (qRed(a) > 200 && qGreen(a) < 60 && qBlue(a) > 200) {
        ++magenta;
        EXPECT_FALSE(qRed(b) > 200 && qGreen(b) < 60 && qBlue(b) > 200) << x << "," << y;
      }
    }
  }
  // Guards against an empty success: with no magenta in the first preview, the loop would have
  // compared nothing. The bound lies well below the 5400 pixels drawn.
  EXPECT_GT(magenta, 1000);
}

// On a terminal the busy texts and the decode's percentages show on the error stream; in a
// script's pipe nothing but what went wrong does.
TEST_F(SubcommandsTest, ProgressShowsOnlyWhenAsked) {
  const QString photo = PictureFile(QStringLiteral("photo.png"), 640, 480);
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown);
    // Each pass gets a game of its own, so the second does not start from what the first one
    // saved.
    const QString folder =
        MakeGame(QStringLiteral("ZAR"), false, false, shown ? QStringLiteral("Shown") : QStringLiteral("Quiet"));
    const CommandResult result =
        Command({QStringLiteral("set-picture"), folder, QStringLiteral("background"), photo}, shown);
    ASSERT_EQ(result.exit, kExitDone) << result.errors.toStdString();
    // Comparing with shown tests both directions: the text must be there when progress is asked
    // for and absent when it is not.
    EXPECT_EQ(result.errors.contains(QStringLiteral("100%")), shown) << result.errors.toStdString();
    EXPECT_EQ(result.errors.contains(app.Language[TextId::BusySaving]), shown);
  }
}

}  // namespace
}  // namespace qor::test
