/*
 * Tests how a game folder is chosen: telling its edition, fixing the resolution from the state
 * file, and moving, typing, picking, confirming and cancelling in the chooser. The tests build
 * sample games with MakeGame, damage some of them, and drive the calls on two shared objects: app,
 * which receives folder, edition and paths, and browse, which holds the state of the dialog. Moves
 * and picks are checked only after BeginFolderChoice has activated browse, so the dialog tests run
 * ResetFolderChoice, BeginFolderChoice, a move if wanted, then confirm or cancel. The ui records
 * boxes and beeps, which tell a silent refusal from a reported one.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstring>
#include <functional>
#include <optional>

#include "GameFixture.h"
#include "gamefiles/GameFolder.h"
#include "samplegen/GameFiles.h"

namespace qor {
namespace {

using test::GameFixture;

// Returns void because the ASSERT macros need it. A failure leaves only this helper, and the
// calling test goes on.
void Remove(const QString& folder, const QString& relative) {
  ASSERT_TRUE(QFile::remove(ResolveIn(folder, relative))) << relative.toStdString();
}

// ResolveIn goes by the names on disk, so writing over an existing file hits that file even when
// the letter case differs, instead of putting a second one beside it.
void Write(const QString& folder, const QString& relative, const QByteArray& bytes) {
  samplegen::WriteFile(ResolveIn(folder, relative), bytes);
}

// An executable of the given length holding the fingerprint bytes at their offsets.
QByteArray Executable(qsizetype length, const QByteArray& first, const QByteArray& second) {
  // Filled with zeros, so outside the two fingerprint parts there is nothing that could match.
  QByteArray bytes(length, '\0');
  // As many bytes are taken out as are put in, so the offsets after this part and the total length
  // stay the same.
  bytes.replace(650064, first.size(), first);
  bytes.replace(650276, second.size(), second);
  // Cuts off what a replacement reaching over the end would have added, so the length is the one
  // asked for.
  return bytes.left(length);
}

// The bytes of the release that is refused: 49 46 53 ... spell
// "4946535232826976860370115032085067".
const QByteArray kFingerprintFirst("\x31\x2E\x35\x34\x20\x52\x45\x4C", 8);
// The explicit length is needed: without it the array would end before the first zero byte, after
// one byte instead of eleven.
const QByteArray kFingerprintSecond("\x56\x00\x25\x00\x73\x00\x20\x00\x55\x00\x43", 11);

// The check value and its copy are separate arguments so that a test can make them differ, which
// makes the state file count as not valid. Fields not set here keep the defaults of StateFile.
StateFile State(std::int16_t check, std::int16_t checkCopy, std::uint8_t resolution,
                std::uint8_t edition = 0) {
  StateFile state;
  state.Edition = edition;
  state.Resolution = resolution;
  state.CheckValue = check;
  state.CheckValueCopy = checkCopy;
  return state;
}

// Adds the dialog state to the game fixture. GoogleTest builds a new object for each test, but
// loops inside a test share it and have to reset it themselves.
class GameFolderTest : public GameFixture {
 protected:
  // CheckPath takes the folder from app rather than as an argument, and writes the result back
  // there: the folder with its slash and the edition found.
  bool Check(const QString& folder) {
    app.Game.GameFolder = folder;
    return CheckPath(app, browse);
  }

  GameFolderChoice browse;
};

// The digits are joined without separators, and a zero byte still adds its own "0".
TEST(FingerprintDigits, EachByteGivesItsDecimalNumberWithoutLeadingZeros) {
  // The bytes are 7, 120 and 0, so the text is "7" + "120" + "0" = "71200".
  EXPECT_EQ(FingerprintDigits(QByteArray("\x07\x78\x00", 3)), QStringLiteral("71200"));
  EXPECT_EQ(FingerprintDigits(kFingerprintFirst + kFingerprintSecond),
            QStringLiteral("4946535232826976860370115032085067"));
}

// The check has three outcomes. A clear set of signs gives the edition; missing or mixed signs, or
// the refused fingerprint, give "Unknown"; and a missing basic file or folder leaves the edition
// empty.
TEST_F(GameFolderTest, EditionsAreToldBySignsAndTheFingerprint) {
  struct Case {
    const char* name;
    const char* edition;  // of the sample game the case starts from
    std::function<void(const QString&)> change;
    bool accepted;
    const char* detected;
  };
  const auto none = [](const QString&) {};
  // Makes the change for a case that swaps the executable. The inner lambda copies length and
  // second, because it runs long after this call has returned and references to them would dangle.
  const auto exe = [](qsizetype length, const QByteArray& second) {
    return [=](const QString& folder) {
      Write(folder, QStringLiteral("QN_ZAR.exe"), Executable(length, kFingerprintFirst, second));
    };
  };
  QByteArray otherSecond = kFingerprintSecond;
  // The last byte goes from 67 to 68, so the digits end in 68 and no longer match. Writing through
  // the index detaches the copy, and the shared constant keeps its value.
  otherSecond[10] = 'D';
  // The fingerprint ends at byte 650276 + 10 = 650286, so files of 650288 and 650289 bytes both
  // hold it whole. Only the longer one is refused, which pins the length from which the
  // fingerprint counts. The file of 700000 bytes with another last byte shows that length alone
  // refuses nothing.
  const Case cases[] = {
      {"first edition", "ORN", none, true, "ORN"},
      {"second edition", "ZAR", none, true, "ZAR"},
      {"both signs", "ORN",
       [](const QString& folder) {
         // Both files are added to a complete first-edition game, so the signs of the two editions
         // are there at once and neither can be chosen.
         Write(folder, QStringLiteral("QN_ZAR_Setup.exe"), "MZ");
         Write(folder, QStringLiteral("Data/Gfx/mapgold.lbm"), "FORM");
       },
       false, "Unknown"},
      {"one first-edition executable", "ORN",
       [](const QString& folder) { Remove(folder, QStringLiteral("Qor_1024.exe")); }, false,
       "Unknown"},
      {"second edition without mapgold", "ZAR",
       [](const QString& folder) { Remove(folder, QStringLiteral("Data/Gfx/mapgold.lbm")); }, false,
       "Unknown"},
      {"missing Pal3.bbm", "ORN",
       [](const QString& folder) { Remove(folder, QStringLiteral("Data/Gfx/Pal3.bbm")); }, false,
       ""},
      {"missing fonts folder", "ZAR",
       [](const QString& folder) {
         ASSERT_TRUE(QDir(ResolveIn(folder, QStringLiteral("Data/Gfx/Fonts"))).removeRecursively());
       },
       false, ""},
      {"fingerprint in a file of 650288 bytes", "ZAR", exe(650288, kFingerprintSecond), true,
       "ZAR"},
      {"fingerprint in a file of 650289 bytes", "ZAR", exe(650289, kFingerprintSecond), false,
       "Unknown"},
      {"other fingerprint", "ZAR", exe(700000, otherSecond), true, "ZAR"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a folder of its own, game0, game1 and so on, so that damage done by one case
    // cannot reach the next.
    const QString folder =
        MakeGame(QString::fromLatin1(c.edition), false, false, QStringLiteral("game%1").arg(n++));
    c.change(folder);
    // A new choice is not activated, yet the check still works: only the dialog calls look at
    // activation, not CheckPath.
    browse = GameFolderChoice{};
    // MakeGame returns the path with a trailing slash. It is taken off here so that the next line
    // can prove the check puts it back.
    EXPECT_EQ(Check(folder.chopped(1)), c.accepted);
    EXPECT_EQ(app.Game.GameFolder, folder) << "the folder gets its trailing slash";
    EXPECT_EQ(app.Game.Edition, QString::fromLatin1(c.detected));
    // The resolution options belong to the first edition alone, so they stay hidden for "ZAR",
    // "Unknown" and an empty edition.
    EXPECT_EQ(browse.ResolutionVisible, app.Game.Edition == kEditionOrn);
  }
  // Refusals while browsing are silent, since a user walks through many folders that hold no game.
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ui.beeps, 0);
}

// On a file system that tells letter case apart, a copy with upper-case names is found only if
// each name is looked up without regard to case.
TEST_F(GameFolderTest, UpperCaseNamesAreFound) {
  const QString folder = MakeGame(QStringLiteral("ORN"), false, true);
  EXPECT_TRUE(Check(folder));
  EXPECT_EQ(app.Game.Edition, kEditionOrn);
}

// For the first edition, a state file takes the choice of resolution away from the user: the
// options are still shown, but disabled and set from the file.
TEST_F(GameFolderTest, StateFileFixesTheResolution) {
  struct Case {
    const char* name;
    // Without a value no state file is written.
    std::optional<StateFile> state;
    bool enabled;
    bool low;
    bool high;
  };
  // Equal check values let the resolution byte decide: 1 is high, 0 is low, and 2 checks neither
  // option. With 1234 against 4321 the byte is not used, so low is checked although it says 1.
  // With no file the options stay open and start at high.
  const Case cases[] = {
      {"no state file", std::nullopt, true, false, true},
      {"high", State(1234, 1234, 1), false, false, true},
      {"low", State(1234, 1234, 0), false, true, false},
      {"check values differ", State(1234, 4321, 1), false, true, false},
      {"resolution byte 2", State(77, 77, 2), false, false, false},
  };
  const QString folder = MakeGame(QStringLiteral("ORN"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one folder, so the state file of the case before has to go. On the first
    // pass there is none, and the failed removal does not matter.
    QFile::remove(StateFilePath(folder));
    if (c.state) WriteStateFile(StateFilePath(folder), *c.state);
    // Puts the options back to their starting state, so that the values compared below come from
    // this check.
    ResetFolderChoice(browse);
    EXPECT_TRUE(Check(folder));
    EXPECT_TRUE(browse.ResolutionVisible);
    EXPECT_EQ(browse.ResolutionEnabled, c.enabled);
    EXPECT_EQ(browse.LowResolutionChecked, c.low);
    EXPECT_EQ(browse.HighResolutionChecked, c.high);
  }
}

// Browsing reads only bytes 2 to 14 of the state file: one too short for both check values
// counts as not valid, without an error box, so it does not stop the user walking past; a
// longer one is read whatever its length (opening refuses the short ones later).
TEST_F(GameFolderTest, BrowsingReadsTheStateFileOnlyUpToTheCheckValues) {
  // A valid file with resolution 1. Cut short, it can only give 1 while both check values are
  // still complete.
  const QByteArray whole = State(1234, 1234, 1).ToBytes();
  // Bytes count from 0: a file of 14 bytes ends at byte 13 and lacks the last byte of the copy, so
  // it gives 0, while 15 bytes include byte 14 and give 1.
  const std::pair<int, int> cases[] = {{0, 0}, {3, 0}, {14, 0}, {15, 1}, {1038, 1}, {1039, 1}};
  const QString folder = MakeGame(QStringLiteral("ORN"));
  for (const auto& [length, resolution] : cases) {
    SCOPED_TRACE(length);
    Write(folder, QStringLiteral("MNX.dat"), whole.left(length));
    EXPECT_EQ(StoredResolution(folder), resolution);
    ResetFolderChoice(browse);
    EXPECT_TRUE(Check(folder));
    // Even an empty state file locks the options; only its absence leaves them open.
    EXPECT_FALSE(browse.ResolutionEnabled);
    EXPECT_EQ(browse.LowResolutionChecked, resolution == 0);
    EXPECT_EQ(browse.HighResolutionChecked, resolution == 1);
  }
  EXPECT_TRUE(ui.messages.empty());
}

// A state file that cannot even be opened is still reported, and the folder refused.
TEST_F(GameFolderTest, UnreadableStateFileIsReportedAndRefused) {
  const QString folder = MakeGame(QStringLiteral("ZAR"));
  // A socket in the file's place exists but opens for no one, not even root.
  const QByteArray path = QFile::encodeName(StateFilePath(folder));
  // Zeroed, so the path copied in below is followed by a terminating zero.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Strictly less keeps room for that zero. The field is short, 108 bytes on Linux, so a deeply
  // nested temporary folder would stop the test here.
  ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof(address.sun_path));
  std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
  // The local variable hides the function of the same name, hence the leading colons.
  const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(socket, 0);
  // Binding is what creates the entry in the file system; nothing has to listen on it.
  ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  EXPECT_FALSE(Check(folder));
  ::close(socket);
  // Stops here if there is no box, as the next check looks at the one shown.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ShownError(QStringLiteral("frmBrowse_CheckPath")));
}

// A row picked with a click is checked like a folder walked into, but the focus stays in the
// list so the arrow keys go on working.
TEST_F(GameFolderTest, PickingARowChecksItAndLeavesTheFocus) {
  const QString folder = MakeGame(QStringLiteral("ORN"));
  ResetFolderChoice(browse);
  // Reset but not yet activated, so the pick has to be ignored.
  FolderChoiceSelected(app, browse, folder);
  EXPECT_FALSE(browse.ResolutionVisible) << "nothing is checked before activation";

  // The argument is evaluated first: it activates the choice and returns the folder to show, which
  // the move then checks.
  FolderChoiceMoved(app, browse, BeginFolderChoice(app, browse));
  // Makes sure the focus was set, so that None at the end is the work of the pick and not a
  // leftover from the reset.
  ASSERT_EQ(browse.FocusTarget, GameFolderChoice::Focus::Ok);
  FolderChoiceSelected(app, browse, folder.chopped(1));
  EXPECT_EQ(app.Game.GameFolder, folder);
  EXPECT_EQ(app.Game.Edition, kEditionOrn);
  EXPECT_TRUE(browse.ResolutionVisible);
  EXPECT_EQ(browse.FocusTarget, GameFolderChoice::Focus::None);
}

// Typed and pasted paths: the folder they name, or nothing when there is none.
TEST_F(GameFolderTest, TypedPathsNameAnExistingFolder) {
  // A home folder inside the temporary one, passed to TypedFolder explicitly so that the result
  // does not depend on who runs the test.
  const QString home = games.File(QStringLiteral("home"));
  const QString qor = home + QStringLiteral("/Games/Qor");
  const QString driveC = home + QStringLiteral("/.wine/drive_c");
  QDir().mkpath(qor);
  // The same game path also exists on the Wine drive, so a result shows which of the two places
  // was searched.
  QDir().mkpath(driveC + QStringLiteral("/Games/Qor"));
  Write(qor, QStringLiteral("QN_ZAR.exe"), "MZ");
  struct Case {
    QString typed;
    QString shown;
    QString folder;  // empty: nothing there, the user hears a beep
  };
  const Case cases[] = {
      {qor, home, qor},
      {qor + QStringLiteral("//"), home, qor},
      {QStringLiteral("  '") + qor + QStringLiteral("'  "), home, qor},
      {QLatin1Char('"') + qor + QLatin1Char('"'), home, qor},
      {QStringLiteral("file://") + qor, home, qor},
      {QStringLiteral("~/Games/Qor"), driveC, qor},
      {QStringLiteral("~"), driveC, home},
      {QStringLiteral("Qor"), home + QStringLiteral("/Games"), qor},
      {QStringLiteral(".."), qor, home + QStringLiteral("/Games")},
      {QStringLiteral("~/games/QOR"), home, qor},
      {QStringLiteral("~/Games/Qor/QN_ZAR.exe"), home, qor},
      {QStringLiteral("C:\\Games\\Qor"), driveC, driveC + QStringLiteral("/Games/Qor")},
      {QStringLiteral("C:\\Games\\Qor"), home, QString()},
      {QStringLiteral("~/Games/Missing"), home, QString()},
      {QStringLiteral("Missing"), qor, QString()},
      {QStringLiteral("   "), home, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString() + " in " + c.shown.toStdString());
    EXPECT_EQ(TypedFolder(c.typed, c.shown, home), c.folder);
    // Enter in the field goes by the user's real home folder.
    if (c.typed.trimmed().startsWith(QLatin1Char('~'))) continue;
    // The counter adds up over the cases, so it starts again for each one.
    ui.beeps = 0;
    EXPECT_EQ(FolderChoiceTyped(app, c.typed, c.shown), c.folder);
    EXPECT_EQ(ui.beeps, c.folder.isEmpty() ? 1 : 0);
  }
}

TEST_F(GameFolderTest, ActivationStartsInTheProgramFolderAndReadsTheStoredChoice) {
  // No game path is stored yet, so the program folder is shown and high is the default.
  EXPECT_EQ(BeginFolderChoice(app, browse), WithTrailingSlash(app.ProgramFolder));
  EXPECT_TRUE(browse.Ready);
  EXPECT_TRUE(browse.HighResolutionChecked);

  const QString folder = MakeGame(QStringLiteral("ORN"));
  WriteSetting(app, QStringLiteral("GamePath"), folder);
  // Deliberately not the edition of the sample game, so that the stored value and the one found by
  // the check can be told apart.
  WriteSetting(app, QStringLiteral("GameVersion"), QStringLiteral("ZAR"));
  WriteSetting(app, QStringLiteral("Resolution"), QStringLiteral("Low"));
  ResetFolderChoice(browse);
  EXPECT_FALSE(browse.Ready);
  // Emptied so that a move that is wrongly obeyed would show up.
  app.Game.GameFolder.clear();
  FolderChoiceMoved(app, browse, folder);
  EXPECT_TRUE(app.Game.GameFolder.isEmpty()) << "folder changes before activation do nothing";

  // Activation only reads the settings back; the folder itself is checked by the move that
  // follows.
  const QString shown = BeginFolderChoice(app, browse);
  EXPECT_EQ(shown, folder);
  EXPECT_EQ(app.Game.Edition, QStringLiteral("ZAR"));
  EXPECT_EQ(app.Game.Resolution, QStringLiteral("Low"));
  EXPECT_TRUE(browse.LowResolutionChecked);
  EXPECT_FALSE(browse.HighResolutionChecked);
  FolderChoiceMoved(app, browse, shown);
  EXPECT_EQ(app.Game.Edition, kEditionOrn) << "the check replaces the stored edition";
  // With the resolution open to choice, the focus goes to the option that is checked, here the
  // stored "Low".
  EXPECT_EQ(browse.FocusTarget, GameFolderChoice::Focus::LowResolution);
}

TEST_F(GameFolderTest, OkOnTheDataFolderChoosesTheGameAboveIt) {
  for (const bool upper : {false, true}) {
    SCOPED_TRACE(upper ? "upper case" : "mixed case");
    const QString folder = MakeGame(QStringLiteral("ZAR"), false, upper,
                                    upper ? QStringLiteral("B") : QStringLiteral("A"));
    // Two levels below the game and spelled as on disk, so in the second round the way up starts
    // from upper-case names.
    const QString gfx = ResolveIn(folder, QStringLiteral("Data/Gfx"));
    ResetFolderChoice(browse);
    BeginFolderChoice(app, browse);
    // No move comes before this, so confirming has to check the folder itself.
    ConfirmFolderChoice(app, browse, gfx);
    EXPECT_TRUE(browse.Closed);
    EXPECT_EQ(app.Game.GameFolder, folder);
    EXPECT_EQ(app.Game.Edition, kEditionZar);
    // A fresh sample game has neither marker nor copies and counts as never opened.
    EXPECT_TRUE(app.Game.FirstOpen);
  }
  EXPECT_EQ(ui.beeps, 0);
}

TEST_F(GameFolderTest, RefusedFoldersBeepAndStay) {
  const QString folder = MakeGame(QStringLiteral("ORN"));
  // "Setup.?bm" is there, but neither name of the menu palette.
  QFile::rename(ResolveIn(folder, QStringLiteral("Data/Gfx/setup.bbm")),
                ResolveIn(folder, QStringLiteral("Data/Gfx/setup.xbm")));
  // Two different reasons for refusal: the program folder holds no game, and the other one lacks
  // only the menu palette.
  for (const QString& chosen : {program.Path(), folder}) {
    SCOPED_TRACE(chosen.toStdString());
    // Leftovers of an earlier choice, which a refusal has to clear together with folder and
    // edition.
    app.Game.ContainerPath = QStringLiteral("stale");
    app.Game.PalettePath = QStringLiteral("stale");
    ResetFolderChoice(browse);
    BeginFolderChoice(app, browse);
    ConfirmFolderChoice(app, browse, chosen);
    EXPECT_FALSE(browse.Closed);
    EXPECT_EQ(browse.FocusTarget, GameFolderChoice::Focus::Cancel);
    EXPECT_TRUE(app.Game.GameFolder.isEmpty());
    EXPECT_TRUE(app.Game.Edition.isEmpty());
    EXPECT_TRUE(app.Game.ContainerPath.isEmpty());
    EXPECT_TRUE(app.Game.PalettePath.isEmpty());
  }
  // One beep for each refused folder and no box.
  EXPECT_EQ(ui.beeps, 2);
  EXPECT_TRUE(ui.messages.empty());
  // A refused folder must not be stored, or the next activation would start in it.
  EXPECT_TRUE(ReadSetting(app, QStringLiteral("GamePath")).isEmpty());
}

TEST_F(GameFolderTest, OkStoresTheChoiceAndPicksTheContainer) {
  struct Case {
    const char* edition;
    const char* resolution;  // option checked before OK; empty for none shown
    const char* container;
    const char* stored;  // "Resolution" setting afterwards
  };
  // The order matters: all cases share the settings, and the last one expects the "High" that the
  // case before it stored, because a second-edition game leaves that setting alone.
  const Case cases[] = {
      {"ORN", "Low", "data/gfx/res/guimain.rx", "Low"},
      {"ORN", "High", "data/gfx/res/guimainh.rx", "High"},
      {"ZAR", "", "data/gfx/res/guimain.rx", "High"},  // left as the first-edition game set it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edition) + c.resolution);
    const QString folder = MakeGame(QString::fromLatin1(c.edition), false, false,
                                    QString::fromLatin1(c.edition) + c.resolution);
    ResetFolderChoice(browse);
    FolderChoiceMoved(app, browse, BeginFolderChoice(app, browse));
    FolderChoiceMoved(app, browse, folder);
    const QString resolution = QString::fromLatin1(c.resolution);
    if (!resolution.isEmpty()) {
      // Stands for the user's click. It comes after the move because the check sets the options
      // itself and would overwrite it.
      browse.LowResolutionChecked = resolution == QLatin1String("Low");
      browse.HighResolutionChecked = !browse.LowResolutionChecked;
    }
    ConfirmFolderChoice(app, browse, folder);
    ASSERT_TRUE(browse.Closed);
    EXPECT_EQ(app.Game.ContainerPath, folder + QString::fromLatin1(c.container));
    EXPECT_EQ(app.Game.PalettePath, folder + QStringLiteral("data/gfx/setup.bbm"));
    EXPECT_EQ(ReadSetting(app, QStringLiteral("GamePath")), folder);
    EXPECT_EQ(ReadSetting(app, QStringLiteral("GameVersion")), QString::fromLatin1(c.edition));
    EXPECT_EQ(ReadSetting(app, QStringLiteral("Resolution")), QString::fromLatin1(c.stored));
    if (!resolution.isEmpty()) {
      EXPECT_EQ(app.Game.Resolution, resolution);
    }
  }
}

TEST_F(GameFolderTest, CancelEmptiesTheFolderAndEdition) {
  const QString folder = MakeGame(QStringLiteral("ZAR"));
  ResetFolderChoice(browse);
  BeginFolderChoice(app, browse);
  FolderChoiceMoved(app, browse, folder);
  // Shows that there was something to empty before cancelling.
  EXPECT_EQ(app.Game.Edition, kEditionZar);
  CancelFolderChoice(app, browse);
  EXPECT_TRUE(browse.Closed);
  EXPECT_TRUE(app.Game.GameFolder.isEmpty());
  EXPECT_TRUE(app.Game.Edition.isEmpty());
}

// Which of this editor's files and marker a folder has decides whether it was opened before.
TEST_F(GameFolderTest, MarkerAndFilesDecideTheFirstOpening) {
  struct Case {
    const char* name;
    // Whether the marker and each of the three files are put in place before confirming.
    bool marker, state, containerCopy, paletteCopy;
    MessageResult answer;  // to the question whether to go on without the copies
    std::optional<TextId> message;
    bool accepted;
    // Compared only for accepted folders.
    bool firstOpen;
    bool markerAfter;
  };
  // With all three files the game was opened before, and a lost marker is written again. With none
  // it is a first opening, but if the marker says otherwise the user is asked: Yes goes on and
  // removes the marker, No refuses and keeps it. Some files without the others are an error that
  // refuses the folder and leaves the marker as it was.
  const Case cases[] = {
      {"all present", true, true, true, true, MessageResult::Ok, std::nullopt, true, false, true},
      {"never opened", false, false, false, false, MessageResult::Ok, std::nullopt, true, true,
       false},
      {"files gone, continue", true, false, false, false, MessageResult::Yes, TextId::NoBackupFiles,
       true, true, false},
      {"files gone, stop", true, false, false, false, MessageResult::No, TextId::NoBackupFiles,
       false, false, true},
      {"marker lost", false, true, true, true, MessageResult::Ok, std::nullopt, true, false, true},
      {"copies gone", true, true, false, false, MessageResult::Ok, TextId::SomeBackupFilesMissing,
       false, false, true},
      {"state file only missing", true, false, true, true, MessageResult::Ok,
       TextId::SomeBackupFilesMissing, false, false, true},
      {"palette copy only", false, false, false, true, MessageResult::Ok,
       TextId::SomeBackupFilesMissing, false, false, false},
      {"state file without marker", false, true, false, false, MessageResult::Ok,
       TextId::SomeBackupFilesMissing, false, false, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder =
        MakeGame(QStringLiteral("ZAR"), false, false, QStringLiteral("decide%1").arg(n++));
    // The marker is a setting whose name is the folder's own path, trailing slash included.
    if (c.marker) WriteSetting(app, folder, QStringLiteral("True"));
    if (c.state) WriteStateFile(StateFilePath(folder), State(5, 5, 0, 1));
    if (c.containerCopy) Write(folder, QStringLiteral("data/gfx/res/RollBack.mnx"), "copy");
    if (c.paletteCopy) Write(folder, QStringLiteral("data/gfx/RollBack.mnx"), "copy");
    ui.messages.clear();
    // Most cases ask no question and leave their answer unused; it would otherwise be given to a
    // later one.
    ui.answers.clear();
    ui.Answer(c.answer);

    ResetFolderChoice(browse);
    BeginFolderChoice(app, browse);
    ConfirmFolderChoice(app, browse, folder);

    EXPECT_EQ(browse.Closed, c.accepted);
    if (!c.message) {
      EXPECT_TRUE(ui.messages.empty());
    } else {
      ASSERT_EQ(ui.messages.size(), 1u);
      // Going on without any copies is a question; an incomplete set is only reported.
      EXPECT_TRUE(ShownMessage(*c.message, c.message == TextId::NoBackupFiles
                                               ? MessageStyle::ExclamationYesNo
                                               : MessageStyle::Critical));
    }
    if (c.accepted) {
      EXPECT_EQ(app.Game.FirstOpen, c.firstOpen);
      EXPECT_EQ(app.Game.GameFolder, folder);
    } else {
      EXPECT_TRUE(app.Game.GameFolder.isEmpty());
      EXPECT_TRUE(app.Game.PalettePath.isEmpty());
      EXPECT_EQ(browse.FocusTarget, GameFolderChoice::Focus::Cancel);
    }
    // Checked for refused folders too, since a refusal must not change what is known about the
    // game.
    EXPECT_EQ(Marker(folder), c.markerAfter ? QStringLiteral("True") : QString());
  }
  // These refusals are explained by a box, so none of them beeps as well.
  EXPECT_EQ(ui.beeps, 0);
}

}  // namespace
}  // namespace qor
