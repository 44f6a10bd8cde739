// The command line: what the parser makes of the arguments, the quick look that tells a style
// file from anything else, and a style named at start offered once a game opened: Yes imports
// it, No leaves the game alone, and it is asked once.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QtEndian>

#include "GameFixture.h"
#include "app/CommandLine.h"
#include "app/EditCommands.h"
#include "app/StyleCommands.h"
#include "engine/PictureBuffers.h"
#include "style/StyleFile.h"
#include "style/StylePacking.h"

namespace qor::test {
namespace {

// The parse of the arguments after the program's name.
CommandLineRequest Parsed(const QStringList& arguments, bool* printsOnly = nullptr) {
  QCommandLineParser parser;
  DescribeCommandLine(parser);
  // The parser takes the first string for the program's name and skips it, so one must be put in
  // front. parse() is used because process() would print and end the test program on --help or an
  // unknown option.
  parser.parse(QStringList{QStringLiteral("qor-style-editor")} + arguments);
  // The pointer may be null when only the request matters.
  if (printsOnly) *printsOnly = PrintsOnly(parser);
  return ReadCommandLine(parser);
}

TEST(CommandLine, TheArgumentsAreReadIntoARequest) {
  struct Case {
    QStringList arguments;
    QString stylePath;  // relative ones are made absolute in the current folder
    bool checkInstall;
    // True when the program should print something and end without a window. The row with -reverse
    // alone expects false: read letter by letter it would contain v, the short form of --version.
    bool printsOnly;
  };
  // Read at run time, because the expected absolute path depends on where the tests are started.
  const QString here = QDir::currentPath();
  const Case cases[] = {
      {{}, {}, false, false},
      {{QStringLiteral("/styles/Night.ysl")}, QStringLiteral("/styles/Night.ysl"), false, false},
      {{QStringLiteral("mine/Night.ysl")}, here + QStringLiteral("/mine/Night.ysl"), false, false},
      {{QStringLiteral("file:///styles/Stone%20Hall.ysl")},
       QStringLiteral("/styles/Stone Hall.ysl"),
       false,
       false},
      {{QStringLiteral("/a.ysl"), QStringLiteral("/b.ysl")},
       QStringLiteral("/a.ysl"),
       false,
       false},
      {{QStringLiteral("--check-install")}, {}, true, true},
      {{QStringLiteral("--help")}, {}, false, true},
      {{QStringLiteral("-h")}, {}, false, true},
      {{QStringLiteral("--help-all")}, {}, false, true},
      {{QStringLiteral("--version")}, {}, false, true},
      {{QStringLiteral("-v"), QStringLiteral("/a.ysl")}, QStringLiteral("/a.ysl"), false, true},
      // Unknown options, such as Qt's own window options, are left for the window's start.
      {{QStringLiteral("-reverse"), QStringLiteral("--version")}, {}, false, true},
      {{QStringLiteral("-reverse")}, {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
    bool printsOnly = false;
    const CommandLineRequest request = Parsed(c.arguments, &printsOnly);
    EXPECT_EQ(request.StylePath, c.stylePath);
    EXPECT_EQ(request.CheckInstall, c.checkInstall);
    EXPECT_EQ(printsOnly, c.printsOnly);
  }
}

// A consistent style of one 2 x 3 picture in slot 2, as the writer makes it.
QByteArray PictureStyle() {
  StyleFile style;
  // The value and its copy must be equal, or the file is not accepted as a style.
  style.CheckValue = style.CheckValueCopy = 0x1234;
  style.Edition = 1;
  style.Resolution = 1;
  // Height comes first: 3 high and 2 wide. Index 1 is slot 2, and with two 16-bit numbers per slot
  // its height lies 4 bytes into the size table, where the patches below hit it.
  style.Slots[1] = {3, 2};
  const std::vector<std::uint8_t> pixels = {1, 2, 3, 4, 5, 6};
  style.EscapeByte = 0;
  style.Packed = PackStylePixels(pixels, style.EscapeByte);
  // Must equal height times width, here 3 x 2 = 6.
  style.UnpackedLength = static_cast<std::int64_t>(pixels.size());
  return WriteStyleFile(style);
}

// With no pictures the file is nothing but the header, so cutting a single byte makes it too
// short. The negative check value is as good as any other as long as both agree.
QByteArray ColoursStyle() {
  StyleFile style;
  style.CheckValue = style.CheckValueCopy = -7;
  style.TextColours = {1, 2, 3, 4};
  return WriteStyleFile(style);
}

// Works on its own copy and replaces as many bytes as it puts in, so the length and the later
// offsets stay as they were.
QByteArray Patched(QByteArray bytes, int offset, const QByteArray& with) {
  bytes.replace(offset, with.size(), with);
  return bytes;
}

// The file's numbers are little-endian, so the bytes are laid out that way whatever the machine's
// own order.
QByteArray Int16(std::int16_t value) {
  QByteArray bytes(2, '\0');
  qToLittleEndian(value, bytes.data());
  return bytes;
}

// The rejected variants of the two good files break one thing at a time. Height 4, for example,
// asks for 4 x 2 = 8 pixels where the header still says 6. Content that fails gives NotAStyle;
// Unreadable is kept for what cannot be opened as a file.
TEST(CommandLine, TheQuickLookTellsAStyleFileFromOtherFiles) {
  struct Case {
    const char* name;
    // An empty array is different from none: it creates a file of 0 bytes, which is readable but
    // no style.
    std::optional<QByteArray> file;  // none: nothing there
    StyleFileCheck check;
  };
  const QByteArray pictures = PictureStyle();
  const QByteArray colours = ColoursStyle();
  const Case cases[] = {
      {"a style with a picture", pictures, StyleFileCheck::Style},
      {"a style of text colours alone", colours, StyleFileCheck::Style},
      {"no file", std::nullopt, StyleFileCheck::Unreadable},
      {"an empty file", QByteArray(), StyleFileCheck::NotAStyle},
      {"one byte short of a header", colours.chopped(1), StyleFileCheck::NotAStyle},
      {"a picture file", QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(80, 'x'),
       StyleFileCheck::NotAStyle},
      {"unequal check values", Patched(pictures, StyleFile::kCheckCopyOffset, Int16(0x1235)),
       StyleFileCheck::NotAStyle},
      {"an unknown edition", Patched(pictures, StyleFile::kEditionOffset, "\x02"),
       StyleFileCheck::NotAStyle},
      {"an unknown resolution", Patched(colours, StyleFile::kResolutionOffset, "\x05"),
       StyleFileCheck::NotAStyle},
      {"a picture 0 pixels high", Patched(pictures, StyleFile::kSlotSizesOffset + 4, Int16(0)),
       StyleFileCheck::NotAStyle},
      {"a picture size without pixels",
       Patched(colours, StyleFile::kSlotSizesOffset, Int16(3) + Int16(2)),
       StyleFileCheck::NotAStyle},
      {"a picture size the pixel count disagrees with",
       Patched(pictures, StyleFile::kSlotSizesOffset + 4, Int16(4)), StyleFileCheck::NotAStyle},
      {"cut off in the palette", pictures.chopped(1), StyleFileCheck::NotAStyle},
      {"a byte after the palette", pictures + '\0', StyleFileCheck::NotAStyle},
      {"header lengths without pictures",
       Patched(colours, StyleFile::kPackedLengthOffset, QByteArray("\x01", 1)),
       StyleFileCheck::NotAStyle},
  };
  const TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = folder.File(QStringLiteral("%1.ysl").arg(QLatin1String(c.name)));
    if (c.file) {
      // The file object ends with this block, which closes it and writes out its buffer before the
      // check reads the path.
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      ASSERT_EQ(file.write(*c.file), c.file->size());
    }
    EXPECT_EQ(CheckStyleFile(path), c.check);
  }
  // A folder is no file to read.
  EXPECT_EQ(CheckStyleFile(folder.Path()), StyleFileCheck::Unreadable);
  // What the look passes the reader takes.
  EXPECT_NO_THROW(ReadStyleFile(pictures));
  // Reports failure by throwing, so both good files have to pass the full reader as well as the
  // quick look.
  EXPECT_NO_THROW(ReadStyleFile(colours));
}

// Exports a real style from one game and then opens fresh copies, so that the offer runs through
// the same opening path as in the program.
class StyleArgumentTest : public GameFixture {
 protected:
  // A style that makes text colour entry 233 of an "ORN" 1024 x 768 game this colour.
  QString MakeStyle(PackedColour colour) {
    Open(MakeGame(QStringLiteral("ORN"), false, false, QStringLiteral("Source")),
         QStringLiteral("High"));
    EXPECT_TRUE(app.Game.GameOpen);
    // Writing to the palette directly sets no change flags, so the following lines mark the slots
    // and invalidate the blend by hand before the blend is run and the result exported.
    app.BasePalette()[233].SetColour(colour);
    app.Game.PictureChanged[kPreviewSlot] = app.Game.PictureChanged[kScratchSlot] = true;
    InvalidateBlend(app);
    EXPECT_TRUE(RunBlend(app, true));
    const QString path = games.File(QStringLiteral("Sunrise.ysl"));
    ExportStyle(app, path);
    // The game is closed and the messages dropped, so a test starts with no game open and counts
    // only its own messages. The exported file stays in the temporary folder.
    EXPECT_TRUE(CloseGame(app));
    ui.messages.clear();
    return path;
  }

  // Opens a new copy of the game, with the answer to the offer when one comes.
  void OpenCopy(const QString& name, MessageResult answer = MessageResult::Ok) {
    ui.answers = {answer};
    ui.messages.clear();
    Open(MakeGame(QStringLiteral("ORN"), false, false, name), QStringLiteral("High"));
    // A fatal assertion needs a function returning void and leaves only this helper. That is why
    // MakeStyle, which returns a path, uses EXPECT instead.
    ASSERT_TRUE(app.Game.GameOpen);
    // An answer that no question used up must not be left for a later one.
    ui.answers.clear();
  }

  // Picks out the offers by how their text begins, so other messages shown while opening do not
  // count as offers.
  std::vector<ScriptedUi::Message> Offers() const {
    std::vector<ScriptedUi::Message> offers;
    for (const ScriptedUi::Message& message : ui.messages) {
      if (message.text.startsWith(QStringLiteral("Import the style"))) offers.push_back(message);
    }
    return offers;
  }

  const PackedColour kStyled = PackColour(200, 201, 202);
};

TEST_F(StyleArgumentTest, AStyleFromTheCommandLineIsOfferedOnceAfterAGameOpened) {
  struct Case {
    const char* name;
    MessageResult answer;
    bool imported;
  };
  const Case cases[] = {
      {"Yes imports", MessageResult::Yes, true},
      {"No leaves the game alone", MessageResult::No, false},
  };
  const QString style = MakeStyle(kStyled);
  // Gives every opened game a new folder name, so an import into one copy cannot show up in the
  // next.
  int copy = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.messages.clear();
    // At start the path is only checked and remembered. The question has to wait until there is a
    // game to import into.
    TakeStyleArgument(app, style);
    EXPECT_TRUE(ui.messages.empty()) << "a style is not told about at start";
    EXPECT_EQ(app.StyleToOffer, style);

    OpenCopy(QStringLiteral("Copy %1").arg(++copy), c.answer);
    const auto offers = Offers();
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].text, QStringLiteral("Import the style \"Sunrise.ysl\" into this game?"));
    EXPECT_EQ(offers[0].style, MessageStyle::QuestionYesNo);
    // The offer is the only message, so a successful import reports nothing further.
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(app.BasePalette()[233].Colour == kStyled, c.imported);
    EXPECT_EQ(app.Game.PreviewActive, c.imported);
    // The path is forgotten after No as well as after Yes, which is what makes the offer come
    // once.
    EXPECT_TRUE(app.StyleToOffer.isEmpty());

    // The next game opens without the question.
    ASSERT_TRUE(CloseGame(app));
    // Yes is prepared although no question is expected: if one came after all, the style would be
    // imported and the colour check below would fail too.
    OpenCopy(QStringLiteral("Copy %1").arg(++copy), MessageResult::Yes);
    EXPECT_TRUE(Offers().empty());
    EXPECT_NE(app.BasePalette()[233].Colour, kStyled);
    ASSERT_TRUE(CloseGame(app));
  }
}

// An attempt that ends without an open game must neither ask nor use up the waiting style, whether
// the dialog was cancelled or the folder held no game.
TEST_F(StyleArgumentTest, WithNoGameOpenedTheStyleWaitsForTheNextGame) {
  const QString style = MakeStyle(kStyled);
  TakeStyleArgument(app, style);

  // Cancelled in the folder dialog, then OK on a folder with no game in it.
  ui.cancel = true;
  OpenGame(app);
  ui.cancel = false;
  Open(games.File(QStringLiteral("not a game/")));
  ASSERT_FALSE(app.Game.GameOpen);
  EXPECT_TRUE(Offers().empty());
  EXPECT_EQ(app.StyleToOffer, style);

  OpenCopy(QStringLiteral("Game"), MessageResult::Yes);
  EXPECT_EQ(Offers().size(), 1u);
  EXPECT_EQ(app.BasePalette()[233].Colour, kStyled);
}

TEST_F(StyleArgumentTest, AStyleOfAnotherGameIsRefusedAfterYesAsImportStyleRefusesIt) {
  const QString style = MakeStyle(kStyled);
  TakeStyleArgument(app, style);
  // Set directly because OpenCopy always makes an "ORN" game, and this one has to differ from the
  // style's edition.
  ui.answers = {MessageResult::Yes};
  Open(MakeGame(QStringLiteral("ZAR"), false, false, QStringLiteral("Other")));
  ASSERT_TRUE(app.Game.GameOpen);
  // The offer does not look at the edition. The mismatch comes out only in the import, after Yes,
  // and the style is dropped even though nothing was imported.
  EXPECT_EQ(Offers().size(), 1u);
  EXPECT_TRUE(ShownMessage(TextId::DifferentGameVersion, MessageStyle::Critical));
  EXPECT_TRUE(app.StyleToOffer.isEmpty());
}

TEST_F(StyleArgumentTest, AFileThatIsNoStyleIsToldAtStartAndNeverOffered) {
  struct Case {
    const char* name;
    std::optional<QByteArray> file;
    QString message;  // %1 is the path
  };
  const Case cases[] = {
      {"missing", std::nullopt, QStringLiteral("The style file \"%1\" cannot be found or read.")},
      {"not a style", QByteArray("[Desktop Entry]\n") + QByteArray(100, '#'),
       QStringLiteral("\"%1\" is not a Qor menu style file.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = games.File(QStringLiteral("%1.ysl").arg(QLatin1String(c.name)));
    if (c.file) {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      ASSERT_EQ(file.write(*c.file), c.file->size());
    }
    // A path already waiting must be cleared by a bad argument, or the next game would be offered
    // a style that the latest argument did not name.
    app.StyleToOffer = QStringLiteral("/an/earlier.ysl");
    ui.messages.clear();

    TakeStyleArgument(app, path);

    // Fatal, because the next lines read the first message and would go out of range on an empty
    // list.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, c.message.arg(QDir::toNativeSeparators(path)));
    EXPECT_EQ(ui.messages[0].style, MessageStyle::Exclamation);
    EXPECT_TRUE(app.StyleToOffer.isEmpty());
  }
  // Opening a game with Yes ready shows that neither the bad files nor the earlier path is still
  // waiting.
  OpenCopy(QStringLiteral("Game"), MessageResult::Yes);
  EXPECT_TRUE(Offers().empty());
}

}  // namespace
}  // namespace qor::test
