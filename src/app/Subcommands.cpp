/*
 * Runs the editor's work from a command line: parses the words, picks a row of a static table and
 * calls that row's function on the caller's AppState, with a console standing in for the window.
 * Usage faults are answered before the core is started. Commands that open a game first locate it
 * through a throwaway core, then queue the folder dialog's answer and call OpenGame. A failure
 * inside a core call may show only in the console's failure count, so the commands read that count
 * between steps to decide whether to go on, undo a first opening, and which exit code to give.
 */
#include "app/Subcommands.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <algorithm>
#include <functional>
#include <optional>

#include "app/CommandLine.h"
#include "app/ConsoleUi.h"
#include "app/EditCommands.h"
#include "app/EditHistory.h"
#include "app/GameCommands.h"
#include "app/GameFolderChoice.h"
#include "app/Language.h"
#include "app/Messages.h"
#include "app/PaletteDialogs.h"
#include "app/PictureCommands.h"
#include "app/PreviewExport.h"
#include "app/Settings.h"
#include "app/StyleCommands.h"
#include "app/WindowState.h"
#include "engine/Colours.h"
#include "gamefiles/GameFiles.h"
#include "gamefiles/PaletteFile.h"
#include "gamefiles/SpriteContainer.h"
#include "gamefiles/StateFile.h"
#include "platform/GamePath.h"
#include "platform/QorError.h"
#include "platform/Twips.h"

namespace qor {
namespace {

// Texts the language table has none for; %1 is the game folder.
const QString kNothingToRestoreText = QStringLiteral(
    "Qor Style Editor has not changed the game in %1, so there is nothing to restore.");
// Shown when a journal file lies in the game folder and the command may not write, so it cannot
// finish or roll back the change itself.
const QString kInterruptedText = QStringLiteral(
    "A change to the game's files in %1 was interrupted. Open the game once, in the editor or "
    "with a command that changes it, and the files are put right first.");
const QString kPlacementRefusedText =
    QStringLiteral("The picture cannot be placed that way in this slot.");
const QString kTransparentRefusedText = QStringLiteral(
    "Only the Logo, the decorations, the mouse pointer and the net logo have a transparent "
    "colour.");

// These names are handed to Trapped as the source of an error raised inside the guarded block.
const QString kInfoSource = QStringLiteral("CommandLine_Info");
const QString kPreviewSource = QStringLiteral("CommandLine_Preview");

// Option names are kept without dashes, as QCommandLineParser wants them both when declaring and
// when asking.
const QString kResolutionOption = QStringLiteral("resolution");
const QString kJsonOption = QStringLiteral("json");
const QString kTransparentOption = QStringLiteral("transparent");

struct SlotNameRow {
  int slot;
  // The word typed on the command line, matched exactly by SlotNamed and printed by info as the
  // slot's name, so changing one breaks scripts. The help of set-picture repeats the list by hand.
  const char* name;
};
// The row order is the order info prints the slots in and the order the "no such slot" message
// lists them. No row may use slot 0, because SlotNamed returns 0 for an unknown name.
constexpr SlotNameRow kSlotNames[] = {
    {kBackgroundSlot, "background"},       {kButtonsSlot, "buttons"},
    {kLogoSlot, "logo"},                   {kLeftDecorationSlot, "left-decoration"},
    {kRightDecorationSlot, "right-decoration"}, {kMousepointerSlot, "pointer"},
    {kRizEzeziLogoSlot, "net-logo"},
};

// A placement option, the command it runs and the action that offers it.
struct Placing {
  const char* option;
  // Used twice in RunSetPicture: to ask whether the command is available now, and to find its
  // history step. An action added here must have a history step, since that result is dereferenced
  // without a test.
  Action action;
  void (*command)(AppState&);
  const char* description;
};
// ArgumentFault lets at most one of these through per run. Its message names the four options by
// hand, so a new row needs that text changed too, while the option itself is declared from the
// row.
constexpr Placing kPlacings[] = {
    {"fill", Action::FillCanvas, FillCanvasCommand, "Stretches the picture over the whole canvas."},
    {"fit", Action::FitCanvas, FitCanvasCommand,
     "Stretches the picture to fit the canvas, keeping its shape."},
    {"tile", Action::TileSelection, TileSelectionCommand, "Repeats the picture over the canvas."},
    {"distribute", Action::DistributeSelection, DistributeSelectionCommand,
     "Spreads the picture's parts evenly over the canvas."},
};

QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

// Makes a relative argument absolute against the current directory before anything uses it: with
// /home/u current, "games/orn" becomes "/home/u/games/orn/".
QString AsFolder(const QString& argument) {
  return WithTrailingSlash(QFileInfo(argument).absoluteFilePath());
}

// One run of a subcommand: its parsed arguments and where its words go.
struct Run {
  AppState& app;
  ConsoleUi& console;
  QCommandLineParser& parser;
  QTextStream& out;
  // ArgumentFault has already compared their number with the table's row, so a command may index
  // up to its own argument count without checking.
  QStringList arguments;  // the positional ones after the subcommand's name

  // "Low" or "High" as --resolution asks, or empty.
  QString Resolution() const {
    // Looks in the list of options actually given instead of calling isSet, because restore does
    // not declare this option and Qt prints a warning when asked about an undeclared one.
    if (!parser.optionNames().contains(kResolutionOption)) return {};
    const QString value = parser.value(kResolutionOption);
    if (value == QLatin1String("800x600")) return QStringLiteral("Low");
    if (value == QLatin1String("1024x768")) return QStringLiteral("High");
    // ArgumentFault has turned away other values before a command runs, so in practice an empty
    // result means the option was not given.
    return {};
  }
  // The count belongs to the console, not to a core, so a message shown through a ScratchCore
  // counts too. Nothing in the commands resets it: after one failure, each later test in the same
  // run also says failed.
  bool Failed() const { return console.Failures() > 0; }
};

// Needs both traces: the setting stored under the folder's own path and the state file. With only
// one of them the game counts as never opened and is prepared again. The folder must be the
// located one, since its text is the settings key.
bool OpenedBefore(const AppState& app, const QString& folder) {
  return !ReadSetting(app, folder).isEmpty() && FileExists(StateFilePath(folder));
}

// A second core with the command's settings and language, to look at a game before the
// command's own core opens it.
class ScratchCore {
 public:
  // Sharing the settings file makes stored settings read the same as in the command's core, and
  // sharing the console puts messages and failures in the same place.
  explicit ScratchCore(const Run& run) {
    app.ProgramFolder = run.app.ProgramFolder;
    app.SettingsFile = run.app.SettingsFile;
    app.Language = run.app.Language;
    app.SetUserInterface(&run.console);
  }
  // The console outlives this core, so the core only lets go of the pointer and never deletes it.
  ~ScratchCore() { app.SetUserInterface(nullptr); }
  ScratchCore(const ScratchCore&) = delete;
  ScratchCore& operator=(const ScratchCore&) = delete;

  // Holds a game state of its own, so whatever LocateGame or a read fills in here leaves the
  // command's core as it was.
  AppState app;
};

// Reads the game into app as an opening does, writing nothing: no preparation is saved, no
// setting stored and no interrupted change put right. False after saying why it cannot.
bool ReadGameWithoutWriting(Run& run, const QString& folder) {
  AppState& app = run.app;
  // Besides checking, this fills app.Game, whose GameFolder the steps below use in place of the
  // argument, as the two may differ.
  if (const std::optional<TextId> refusal = LocateGame(app, folder, run.Resolution())) {
    ShowMessage(app, *refusal, MessageStyle::Critical);
    return false;
  }
  GameState& game = app.Game;
  // Must come before any reading: with a change half done the files may not belong together, and
  // putting them right would mean writing.
  if (FileExists(JournalPath(game.GameFolder))) {
    ShowMessage(app, kInterruptedText.arg(Shown(game.GameFolder)), MessageStyle::Critical);
    return false;
  }
  // Chooses between the two ways of reading below: a known game has its stored state read, a new
  // one is prepared in memory only.
  const bool openedBefore = OpenedBefore(app, game.GameFolder);
  bool read = false;
  // The flag is set on the block's last line alone, so an early return or an exception leaves it
  // false without further care.
  Trapped(app, kInfoSource, [&] {
    try {
      if (!ReadPalette(app, DisplayTransparentColour(ReadSetting(app, kDisplayTransparentKey))) ||
          !PopulateGraphics(app)) {
        ShowMessage(app, TextId::OpenFailed, MessageStyle::Critical);
        return;
      }
      // Plans what an opening would write; nothing here writes it.
      RollbackJournal journal = GameJournal(game);
      if (openedBefore) {
        // The stored state has to be in place before the pictures are read. A refusal here ends
        // the read, with no fallback to a fresh preparation.
        if (const std::optional<TextId> refusal = ReadStoredState(app)) {
          ShowMessage(app, *refusal, MessageStyle::Critical);
          return;
        }
        ReadEditablePictures(app, false, journal);
      } else {
        PrepareGame(app, journal);
        ReadEditablePictures(app, true, journal);
      }
      read = true;
    } catch (const WriteAbandoned&) {
      // Its error has been shown.
    }
  });
  // Both tests are needed: the block can reach its end although a step has shown an error on the
  // way.
  return read && !run.Failed();
}

// The game folder the folder dialog would find in folder, found without opening the game; a
// folder that holds no game is told as the dialog tells it, and gives nothing.
std::optional<QString> LocatedFolder(Run& run, const QString& folder) {
  // LocateGame writes its findings into the core it is given. A scratch core takes them, so the
  // command's core is still untouched when OpenGame starts.
  ScratchCore scratch(run);
  if (const std::optional<TextId> refusal = LocateGame(scratch.app, folder, run.Resolution())) {
    ShowMessage(run.app, *refusal, MessageStyle::Critical);
    return std::nullopt;
  }
  return scratch.app.Game.GameFolder;
}

// Opens the game as Open Game does, with its first-opening preparation. Returns whether this
// was the game's first opening, or nothing when it did not open.
std::optional<bool> OpenForCommand(Run& run, const QString& folder) {
  AppState& app = run.app;
  const std::optional<QString> located = LocatedFolder(run, folder);
  if (!located) return std::nullopt;
  // Has to be worked out before OpenGame, because the opening itself leaves the setting and the
  // state file behind, and afterwards every game would look opened before.
  const bool first = !OpenedBefore(app, *located);
  // OpenGame asks for the folder through the user interface, so the answer must be waiting before
  // the call. It is the folder as given, not the located one, so the opening repeats the same
  // search with the same resolution.
  run.console.AnswerFolder(folder, run.Resolution());
  OpenGame(app);
  // OpenGame's outcome is read from the core and the console. A game that is open but reported an
  // error counts as not opened.
  if (!app.Game.GameOpen || run.Failed()) return std::nullopt;
  return first;
}

// The opening a command made, undone when the command is not to leave the game prepared: the
// files go back to the rollback copies and the editor's own files go.
void UndoFirstOpening(Run& run, bool firstOpening) {
  // Does nothing for a game that was opened before: restoring that one would throw away the user's
  // earlier work. It also does nothing when no game is open.
  if (firstOpening && run.app.Game.GameOpen) RestoreGame(run.app);
}

int Finish(Run& run) { return run.Failed() ? kExitFailed : kExitDone; }

// ---- The subcommands ------------------------------------------------------------------------

QJsonObject SizeObject(int width, int height) {
  return QJsonObject{{QStringLiteral("width"), width}, {QStringLiteral("height"), height}};
}

QString SizeText(int width, int height) { return QStringLiteral("%1 x %2").arg(width).arg(height); }

int RunInfo(Run& run) {
  AppState& app = run.app;
  // Reads into the command's own core, as no opening follows that would need it empty.
  if (!ReadGameWithoutWriting(run, AsFolder(run.arguments[0]))) return kExitFailed;
  const GameState& game = app.Game;
  const PictureSlot& background = app.Slot(kBackgroundSlot);
  // The background's canvas stands for the whole menu. Canvas sizes are converted to pixels here,
  // while picture sizes further down are printed as the buffer gives them.
  const int menuWidth = PixelsX(background.CanvasWidth);
  const int menuHeight = PixelsY(background.CanvasHeight);
  // Asked after the read, yet still the answer from before the run, since the read stores nothing.
  const bool openedBefore = OpenedBefore(app, game.GameFolder);
  const int shownColours = CountPictureColours(app, kFirstPictureSlot, false, ShownSlots(app));
  const int allColours = CountPictureColours(app, 0, false, kEverySlot);

  // Built for both outputs: the text table below reads its values back from these objects, so the
  // two forms cannot disagree.
  QJsonArray slots;
  for (const SlotNameRow& row : kSlotNames) {
    const PictureSlot& slot = app.Slot(row.slot);
    const PictureBuffer& picture = app.Buffer(row.slot);
    // An empty buffer means the slot has no picture. JSON then says present false with 0 colours,
    // and the table prints "-" for both picture and colours.
    const bool present = !picture.IsEmpty();
    QJsonObject entry{
        {QStringLiteral("name"), QLatin1String(row.name)},
        {QStringLiteral("present"), present},
        {QStringLiteral("canvas"),
         SizeObject(PixelsX(slot.CanvasWidth), PixelsY(slot.CanvasHeight))},
        {QStringLiteral("picture"), SizeObject(picture.Width(), picture.Height())},
        {QStringLiteral("changed"), bool(game.GameModified[static_cast<std::size_t>(row.slot)])},
        {QStringLiteral("colours"), present ? CountPaletteColours(app, row.slot, false) : 0},
    };
    slots.append(entry);
  }

  if (run.parser.isSet(kJsonOption)) {
    // These keys are what scripts read. The folder goes out as the core holds it, while the text
    // form turns it into native separators.
    const QJsonObject info{
        {QStringLiteral("folder"), game.GameFolder},
        {QStringLiteral("edition"), game.Edition},
        {QStringLiteral("menu"), SizeObject(menuWidth, menuHeight)},
        {QStringLiteral("opened_before"), openedBefore},
        {QStringLiteral("slots"), slots},
        {QStringLiteral("colours"),
         QJsonObject{{QStringLiteral("shown_pictures"), shownColours},
                     {QStringLiteral("all_pictures"), allColours}}},
    };
    run.out << QJsonDocument(info).toJson(QJsonDocument::Indented);
  } else {
    QTextStream& out = run.out;
    out << "Game folder:     " << Shown(game.GameFolder) << '\n';
    out << "Edition:         " << game.Edition << '\n';
    out << "Menu:            " << SizeText(menuWidth, menuHeight) << '\n';
    out << "Opened before:   " << (openedBefore ? "yes" : "no") << '\n';
    // A negative width in arg() pads on the right. The columns are sized for the longest entries:
    // "right-decoration" has 16 characters in 17, "1024 x 768" has 10 in 12. The rows below must
    // use the same widths.
    out << '\n'
        << QStringLiteral("%1 %2 %3 %4 %5\n")
               .arg(QStringLiteral("Slot"), -17)
               .arg(QStringLiteral("Canvas"), -12)
               .arg(QStringLiteral("Picture"), -12)
               .arg(QStringLiteral("Changed"), -8)
               .arg(QStringLiteral("Colours"));
    for (const auto& value : slots) {
      const QJsonObject slot = value.toObject();
      const auto size = [&slot](const char* key) {
        const QJsonObject object = slot[QLatin1String(key)].toObject();
        return SizeText(object[QStringLiteral("width")].toInt(),
                        object[QStringLiteral("height")].toInt());
      };
      const bool present = slot[QStringLiteral("present")].toBool();
      out << QStringLiteral("%1 %2 %3 %4 %5\n")
                 .arg(slot[QStringLiteral("name")].toString(), -17)
                 .arg(size("canvas"), -12)
                 .arg(present ? size("picture") : QStringLiteral("-"), -12)
                 .arg(slot[QStringLiteral("changed")].toBool() ? QStringLiteral("yes")
                                                                : QStringLiteral("no"),
                      -8)
                 .arg(present ? QString::number(slot[QStringLiteral("colours")].toInt())
                              : QStringLiteral("-"));
    }
    out << '\n';
    out << "Colours of the shown pictures: " << shownColours << '\n';
    out << "Colours of all pictures:       " << allColours << '\n';
  }
  run.out.flush();
  return kExitDone;
}

// A style is checked against the game, read without writing, before the game is opened, so a
// style of another game changes nothing at all.
bool StyleFitsBeforeOpening(Run& run, const QString& folder, const QString& style) {
  AppState& app = run.app;
  // Looks at the style file alone first, so a missing or wrong file is refused before any game
  // file is read.
  switch (CheckStyleFile(style)) {
    case StyleFileCheck::Style:
      break;
    case StyleFileCheck::Unreadable:
      ShowMessage(app, app.Language[TextId::StyleFileUnreadable].arg(Shown(style)),
                  MessageStyle::Critical);
      return false;
    case StyleFileCheck::NotAStyle:
      ShowMessage(app, app.Language[TextId::NotAStyleFile].arg(Shown(style)),
                  MessageStyle::Critical);
      return false;
  }
  ScratchCore scratch(run);
  // The same console and parser with another core: --resolution still applies, and an error shown
  // during this trial read makes the whole run count as failed.
  Run scratchRun{scratch.app, run.console, run.parser, run.out, run.arguments};
  if (!ReadGameWithoutWriting(scratchRun, folder)) return false;
  // Compares against the game now held by the scratch core, so this only works after the read
  // above has succeeded.
  if (!StyleFileFitsGame(scratch.app, style)) {
    ShowMessage(app, TextId::DifferentGameVersion, MessageStyle::Critical);
    return false;
  }
  return true;
}

int RunApplyStyle(Run& run) {
  AppState& app = run.app;
  const QString folder = AsFolder(run.arguments[0]);
  const QString style = QFileInfo(run.arguments[1]).absoluteFilePath();
  // Comes before OpenForCommand on purpose: opening may prepare the game and write to it, and a
  // style that does not fit must not cause that.
  if (!StyleFitsBeforeOpening(run, folder, style)) return kExitFailed;
  const std::optional<bool> opened = OpenForCommand(run, folder);
  if (!opened) return kExitFailed;
  const bool firstOpening = *opened;
  // Runs the import as one history step, as the window's command would. A failure inside shows
  // only in the console's count.
  app.History.Record(TextId::ImportStyle, [&] { ImportStyle(app, style); });
  // Skipped after a failed import, so a half-imported style is not written into the game.
  if (!run.Failed()) SaveToGame(app);
  // Catches a failure of the import or of the save. On success the preparation stays, because the
  // game now carries the style.
  if (run.Failed()) UndoFirstOpening(run, firstOpening);
  return Finish(run);
}

int RunExportStyle(Run& run) {
  AppState& app = run.app;
  const std::optional<bool> opened = OpenForCommand(run, AsFolder(run.arguments[0]));
  if (!opened) return kExitFailed;
  const bool firstOpening = *opened;
  // Exporting reads the game: a game this command opened first is left as it found it.
  const auto undo = qScopeGuard([&] { UndoFirstOpening(run, firstOpening); });
  // Blends only if the opened game asks for it, and before the test for something to export, so
  // that test sees the blended state.
  if (app.Game.BlendNeeded && !RunBlend(app, true)) {
    ShowMessage(app, TextId::BlendFailed, MessageStyle::Critical);
    return kExitFailed;
  }
  if (!SomethingToExport(app)) {
    ShowMessage(app, TextId::NothingToExport, MessageStyle::Critical);
    return kExitFailed;
  }
  ExportStyle(app, QFileInfo(run.arguments[1]).absoluteFilePath());
  return Finish(run);
}

int RunPreview(Run& run) {
  AppState& app = run.app;
  const std::optional<bool> opened = OpenForCommand(run, AsFolder(run.arguments[0]));
  if (!opened) return kExitFailed;
  const bool firstOpening = *opened;
  // Runs at every return below, after the return value has been computed, so the exit code tells
  // about the preview itself. Declared only once the game is open, as there is nothing to undo
  // earlier.
  const auto undo = qScopeGuard([&] { UndoFirstOpening(run, firstOpening); });
  // Switching to this mode is what composes the menu into the preview slot; the test on the next
  // line finds out whether it did.
  SwitchMode(app, EditorMode::Preview);
  if (run.Failed() || app.Buffer(kPreviewSlot).IsEmpty()) return kExitFailed;
  Trapped(app, kPreviewSource, [&] {
    SavePreviewPicture(app, QFileInfo(run.arguments[1]).absoluteFilePath());
  });
  return Finish(run);
}

int RunSetPicture(Run& run) {
  AppState& app = run.app;
  const QString folder = AsFolder(run.arguments[0]);
  // Not 0 here, because ArgumentFault has already refused unknown names.
  const int slot = SlotNamed(run.arguments[1]);
  const QString picture = QFileInfo(run.arguments[2]).absoluteFilePath();
  // Stays null when no placement option was given, and the picture then keeps the placement that
  // loading gave it.
  const Placing* placing = nullptr;
  for (const Placing& p : kPlacings) {
    if (run.parser.isSet(QLatin1String(p.option))) placing = &p;
  }
  const bool transparent = run.parser.isSet(kTransparentOption);
  // Compares slot numbers, so it relies on the background and the buttons being numbered below the
  // Logo. Checked before the opening, so a refusal leaves nothing to undo.
  if (transparent && slot < kLogoSlot) {
    ShowMessage(app, kTransparentRefusedText, MessageStyle::Critical);
    return kExitFailed;
  }

  const std::optional<bool> opened = OpenForCommand(run, folder);
  if (!opened) return kExitFailed;
  const bool firstOpening = *opened;
  // For failures after the opening: takes back a first opening and gives the exit code in one
  // expression. The returns above this point must not use it, as no game is open there.
  const auto fail = [&] {
    UndoFirstOpening(run, firstOpening);
    return kExitFailed;
  };
  // Slot numbers double as editor modes here, so the two numberings must stay equal. The load and
  // placement calls below take no slot: the mode tells them which one to work on.
  SwitchMode(app, static_cast<EditorMode>(slot));
  bool loaded = false;
  app.History.Record(TextId::LoadPicture, [&] { loaded = LoadDIB(app, picture); });
  if (!loaded || run.Failed()) return fail();
  if (placing) {
    // Asked after the load, so the answer fits the picture just loaded and not the one it
    // replaced.
    if (!app.Commands().IsAvailable(placing->action)) {
      ShowMessage(app, kPlacementRefusedText, MessageStyle::Critical);
      return fail();
    }
    app.History.Record(*HistoryStepOf(placing->action), [&] { placing->command(app); });
  }
  if (transparent) {
    // The picture's top-left pixel shows its background: its colour becomes transparent,
    // unless the picture file brought transparency of its own.
    const PictureBuffer& buffer = app.Buffer(slot);
    // An empty buffer is treated like entry 0, and entry 0 is never marked. With entry 37 in the
    // corner, colour 37 is marked; with 0 the step is passed over and the command still goes on to
    // save.
    const int entry = buffer.IsEmpty() ? 0 : buffer.At(0, 0);
    if (entry != 0 && CanMarkTransparent(app, entry)) {
      // Toggling only proposes the mark and confirming applies it, so both belong in the same
      // history step.
      app.History.Record(*HistoryStepOf(Action::SetTransparentColour), [&] {
        ToggleTransparentMark(app, entry);
        ConfirmTransparentMarks(app);
      });
    }
  }
  // The steps above return nothing, so this is where an error in placing or marking stops the
  // command before the game is written.
  if (run.Failed()) return fail();
  SaveToGame(app);
  if (run.Failed()) return fail();
  return kExitDone;
}

int RunRestore(Run& run) {
  AppState& app = run.app;
  const QString folder = AsFolder(run.arguments[0]);
  const std::optional<QString> found = LocatedFolder(run, folder);
  if (!found) return kExitFailed;
  const QString& located = *found;
  // Any one of the four traces is enough to go on: with only a journal left, for example, there is
  // still an interrupted change to roll back. With none, the command has nothing to do and ends as
  // done, with its message on the normal output.
  if (ReadSetting(app, located).isEmpty() && !FileExists(StateFilePath(located)) &&
      !FileExists(ContainerCopyPath(located)) && !FileExists(JournalPath(located))) {
    run.out << kNothingToRestoreText.arg(Shown(located)) << '\n';
    return kExitDone;
  }
  // An opening the editor's own files refuse offers to put the originals back: here that is
  // what was asked for.
  run.console.AnswerYesTo(app.Language[TextId::RestoreDamagedGame]);
  // No resolution is passed, since restore does not declare that option.
  run.console.AnswerFolder(folder, {});
  OpenGame(app);
  // If the opening was refused and put the originals back itself, no game is open and this is
  // passed over.
  if (app.Game.GameOpen) RestoreGame(app);
  // Judged by the traces left behind instead of by the console's count, because an opening that
  // was refused and then restored may have shown an error and still have done what was asked.
  const bool restored = ReadSetting(app, located).isEmpty() &&
                        !FileExists(StateFilePath(located)) && !FileExists(JournalPath(located));
  return restored && !app.Game.GameOpen ? kExitDone : kExitFailed;
}

// ---- The table ----------------------------------------------------------------------------

struct Subcommand {
  SubcommandInfo info;
  // Must be as long as argumentHelp: RunSubcommand walks both with one index. Its length is also
  // the exact number of arguments ArgumentFault demands.
  QStringList arguments;  // the positional arguments' names
  QStringList argumentHelp;
  // May be empty, as for restore, and is therefore tested before it is called.
  std::function<void(QCommandLineParser&)> options;
  std::function<int(Run&)> run;
};

// Passed directly as a row's options function, or called from a row's lambda when the command has
// further options.
void ResolutionOption(QCommandLineParser& parser) {
  parser.addOption(QCommandLineOption(
      kResolutionOption,
      QStringLiteral("The menu resolution of an ORN game opened for the first time: 800x600 or "
                     "1024x768 (the last one chosen otherwise). A game opened before keeps its "
                     "own."),
      QStringLiteral("size")));
}

// Built on first use and kept until the program ends, so references and iterators into it stay
// valid. The row order is the order Subcommands() lists.
const std::vector<Subcommand>& Table() {
  static const std::vector<Subcommand> table = {
      {{QStringLiteral("info"),
        QStringLiteral("Prints the game's edition, menu size, picture slots and colour counts; "
                       "writes nothing.")},
       {QStringLiteral("game-folder")},
       {QStringLiteral("The folder of the installed game.")},
       [](QCommandLineParser& parser) {
         parser.addOption(
             QCommandLineOption(kJsonOption, QStringLiteral("Prints the facts as JSON.")));
         ResolutionOption(parser);
       },
       RunInfo},
      {{QStringLiteral("apply-style"),
        QStringLiteral("Imports a style file into the game, blends and saves.")},
       {QStringLiteral("game-folder"), QStringLiteral("style")},
       {QStringLiteral("The folder of the installed game."),
        QStringLiteral("The style file (.ysl) to apply.")},
       ResolutionOption,
       RunApplyStyle},
      {{QStringLiteral("export-style"),
        QStringLiteral("Writes the game's style, as the editor last saved it, to a style file.")},
       {QStringLiteral("game-folder"), QStringLiteral("style")},
       {QStringLiteral("The folder of the installed game."),
        QStringLiteral("The style file (.ysl) to write; one already there is replaced.")},
       ResolutionOption,
       RunExportStyle},
      {{QStringLiteral("preview"),
        QStringLiteral("Writes the composed menu as an 8-bit palette PNG.")},
       {QStringLiteral("game-folder"), QStringLiteral("picture")},
       {QStringLiteral("The folder of the installed game."),
        QStringLiteral("The PNG file to write; one already there is replaced.")},
       ResolutionOption,
       RunPreview},
      {{QStringLiteral("set-picture"),
        QStringLiteral("Loads a picture into a slot, places it, blends and saves.")},
       {QStringLiteral("game-folder"), QStringLiteral("slot"), QStringLiteral("picture")},
       {QStringLiteral("The folder of the installed game."),
        QStringLiteral("background, buttons, logo, left-decoration, right-decoration, pointer "
                       "or net-logo."),
        QStringLiteral("The picture file: BMP, GIF, JPEG, PNG, ICO, WMF or EMF.")},
       [](QCommandLineParser& parser) {
         // One option per row of kPlacings, so the parser, the check for a single placement and
         // RunSetPicture all work from the same table.
         for (const Placing& p : kPlacings) {
           parser.addOption(QCommandLineOption(QLatin1String(p.option),
                                               QString::fromLatin1(p.description)));
         }
         parser.addOption(QCommandLineOption(
             kTransparentOption,
             QStringLiteral("auto: the colour of the picture's top-left pixel becomes "
                            "transparent (Logo, decorations, pointer and net logo)."),
             QStringLiteral("auto")));
         ResolutionOption(parser);
       },
       RunSetPicture},
      {{QStringLiteral("restore"),
        QStringLiteral("Puts the game's original files back from the rollback copies.")},
       {QStringLiteral("game-folder")},
       {QStringLiteral("The folder of the installed game.")},
       {},
       RunRestore},
  };
  return table;
}

// The arguments' own faults, found before anything is read: a usage message, or nothing.
std::optional<QString> ArgumentFault(const Subcommand& command, const QCommandLineParser& parser,
                                     const QStringList& positional) {
  // Comes first, because the checks below index the positional arguments. "set-picture game logo"
  // has 2 of 3 and gives "set-picture takes 3 argument(s): game-folder, slot, picture."
  if (positional.size() != command.arguments.size()) {
    return QStringLiteral("%1 takes %2 argument(s): %3.")
        .arg(command.info.Name)
        .arg(command.arguments.size())
        .arg(command.arguments.join(QStringLiteral(", ")));
  }
  // Uses the list of given options, as this runs for commands that never declared --resolution.
  if (parser.optionNames().contains(kResolutionOption)) {
    const QString value = parser.value(kResolutionOption);
    if (value != QLatin1String("800x600") && value != QLatin1String("1024x768")) {
      return QStringLiteral("--resolution is 800x600 or 1024x768, not \"%1\".").arg(value);
    }
  }
  // The options asked about in this block are declared by set-picture alone.
  if (command.info.Name == QLatin1String("set-picture")) {
    if (SlotNamed(positional[1]) == 0) {
      return QStringLiteral("There is no slot \"%1\". The slots: %2.")
          .arg(positional[1], [] {
            QStringList names;
            for (const SlotNameRow& row : kSlotNames) names << QLatin1String(row.name);
            return names.join(QStringLiteral(", "));
          }());
    }
    // Counts the placements given: --fill with --tile makes 2 and is refused, while 0 is allowed
    // and means no placement step.
    int placings = 0;
    for (const Placing& p : kPlacings) placings += parser.isSet(QLatin1String(p.option)) ? 1 : 0;
    if (placings > 1) {
      return QStringLiteral("Choose one of --fill, --fit, --tile and --distribute.");
    }
    if (parser.isSet(kTransparentOption) &&
        parser.value(kTransparentOption) != QLatin1String("auto")) {
      return QStringLiteral("--transparent takes \"auto\".");
    }
  }
  return std::nullopt;
}

}  // namespace

const std::vector<SubcommandInfo>& Subcommands() {
  // Copies the name and summary out of the private table once, so callers get a lasting reference
  // without seeing the run functions.
  static const std::vector<SubcommandInfo> infos = [] {
    std::vector<SubcommandInfo> list;
    for (const Subcommand& command : Table()) list.push_back(command.info);
    return list;
  }();
  return infos;
}

bool IsSubcommand(const QString& argument) {
  const auto& table = Table();
  return std::any_of(table.begin(), table.end(),
                     [&](const Subcommand& command) { return command.info.Name == argument; });
}

// The comparison is exact and case-sensitive: "logo" finds its slot, "Logo" gives 0.
int SlotNamed(const QString& name) {
  for (const SlotNameRow& row : kSlotNames) {
    if (name == QLatin1String(row.name)) return row.slot;
  }
  return 0;
}

int RunSubcommand(AppState& app, const ProgramFolders& folders, const QStringList& arguments,
                  QTextStream& out, QTextStream& errors, bool showProgress) {
  const auto& table = Table();
  const auto found = std::find_if(table.begin(), table.end(), [&](const Subcommand& command) {
    // The size is tested first, so a call without a subcommand finds no row and ends as a usage
    // fault instead of reading past the list.
    return arguments.size() > 1 && command.info.Name == arguments[1];
  });
  if (found == table.end()) return kExitUsage;
  const Subcommand& command = *found;

  QCommandLineParser parser;
  parser.setApplicationDescription(command.info.Summary);
  parser.addHelpOption();
  if (command.options) command.options(parser);
  // The command's name is declared as a positional argument of its own, so the help shows it in
  // the usage line. It is therefore also the first positional parsed, and is dropped again below.
  parser.addPositionalArgument(command.info.Name, QStringLiteral("The command."),
                               command.info.Name);
  for (qsizetype i = 0; i < command.arguments.size(); ++i) {
    parser.addPositionalArgument(command.arguments[i], command.argumentHelp[i]);
  }
  // parse() only reports faults; process() would print them and end the program itself, leaving
  // the caller without an exit code.
  if (!parser.parse(arguments)) {
    errors << parser.errorText() << '\n'
           << QStringLiteral("Try \"%1 --help\".\n").arg(command.info.Name);
    errors.flush();
    return kExitUsage;
  }
  // Comes before ArgumentFault, so "info --help" works without a game folder.
  if (parser.isSet(QStringLiteral("help"))) {
    out << parser.helpText();
    out.flush();
    return kExitDone;
  }
  const QStringList positional = parser.positionalArguments().mid(1);
  if (const std::optional<QString> fault = ArgumentFault(command, parser, positional)) {
    errors << *fault << '\n' << QStringLiteral("Try \"%1 --help\".\n").arg(command.info.Name);
    errors.flush();
    return kExitUsage;
  }

  ConsoleUi console(app, errors, showProgress);
  app.SetUserInterface(&console);
  // Declared after the console and so run before the console is destroyed, on every way out: the
  // caller's core never keeps a pointer to a dead object.
  const auto detach = qScopeGuard([&app] { app.SetUserInterface(nullptr); });
  StartWithoutWindow(app, folders);
  InitWindowState(app);
  // Anything reported while starting up is forgotten, so that Failed() speaks only of the command
  // itself.
  console.ForgetFailures();

  Run run{app, console, parser, out, positional};
  try {
    // If a command throws, its scope guards have already undone a first opening by the time the
    // handler below reports the error, and the console is still attached to show it.
    return command.run(run);
  } catch (const std::exception& error) {
    ReportError(app, QorError::From(error), QStringLiteral("CommandLine"));
    return kExitFailed;
  }
}

}  // namespace qor
