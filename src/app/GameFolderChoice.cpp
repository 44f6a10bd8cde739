/*
 * Turns a folder the user points at into the edition, file paths and menu resolution held in the
 * game state, or into a refusal with its reason. CheckPath is the shared judgement: moving,
 * selecting, confirming and LocateGame all go through it. The dialog's order is ResetFolderChoice,
 * BeginFolderChoice, any moves, then ConfirmFolderChoice or CancelFolderChoice; moves before
 * BeginFolderChoice are ignored. ConfirmFolderChoice also repairs the folder, compares its marker
 * setting with the files on disk to set FirstOpen, and writes the settings.
 */
#include "app/GameFolderChoice.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include "app/Messages.h"
#include "app/ProgramFolders.h"
#include "app/Settings.h"
#include "app/WinePrefixes.h"
#include "gamefiles/GameFiles.h"
#include "gamefiles/GameFolder.h"
#include "gamefiles/StateFile.h"
#include "platform/GamePath.h"

namespace qor {
namespace {

const QString kGamePathKey = QStringLiteral("GamePath");
const QString kGameVersionKey = QStringLiteral("GameVersion");
const QString kResolutionKey = QStringLiteral("Resolution");
const QString kResolutionLow = QStringLiteral("Low");
const QString kResolutionHigh = QStringLiteral("High");

// A game opened before keeps its resolution: the option buttons show it and are locked.
void ShowStoredResolution(const QString& folder, GameFolderChoice& choice) {
  const std::optional<int> resolution = StoredResolution(folder);
  if (!resolution) {
    // Unlocks the options again, as the folder looked at before may have locked them. What is
    // checked stays, so the user's choice survives the move.
    choice.ResolutionEnabled = true;
    return;
  }
  choice.LowResolutionChecked = *resolution == 0;
  choice.HighResolutionChecked = *resolution == 1;
  choice.ResolutionEnabled = false;
}

// The folder stays unchosen and the dialog open.
void Refuse(AppState& app, GameFolderChoice& choice) {
  // Resolution and FirstOpen keep their values; Closed is not set, so the user can pick another
  // folder.
  GameState& game = app.Game;
  game.GameFolder.clear();
  game.Edition.clear();
  game.ContainerPath.clear();
  game.PalettePath.clear();
  choice.FocusTarget = GameFolderChoice::Focus::Cancel;
}

// The container of the menu resolution chosen, where the edition offers a choice, and the
// resolution itself.
void SetMenuFiles(GameState& game, bool resolutionOffered, bool low) {
  // The paths are built by plain joining, so GameFolder must already end in "/", as CheckPath
  // leaves it: "/g/" gives "/g/data/gfx/res/guimain.rx". Without a choice of resolution,
  // game.Resolution is left as it was.
  if (!resolutionOffered) {
    game.ContainerPath = game.GameFolder + QStringLiteral("data/gfx/res/guimain.rx");
    return;
  }
  game.Resolution = low ? kResolutionLow : kResolutionHigh;
  game.ContainerPath = game.GameFolder + (low ? QStringLiteral("data/gfx/res/guimain.rx")
                                              : QStringLiteral("data/gfx/res/guimainh.rx"));
}

}  // namespace

bool CheckPath(AppState& app, GameFolderChoice& choice) {
  GameState& game = app.Game;
  game.GameFolder = WithTrailingSlash(game.GameFolder);
  // Emptied before the check, so a folder that fails early keeps no edition from the previous one
  // and its resolution options are hidden below.
  game.Edition.clear();
  const QString folder = game.GameFolder;

  bool result = false;
  // The reason that holds for an early return or an error; the cases below replace it when they
  // know better.
  choice.Verdict = TextId::NoGameInFolder;
  const bool completed = Trapped(app, QStringLiteral("frmBrowse_CheckPath"), [&] {
    if (folder.isEmpty() || !HasGameLayout(folder)) return;
    result = true;

    game.Edition = DetectEdition(folder);
    if (game.Edition == kEditionUnknown) {
      // No return here: the verdict is set, but the stored resolution is still shown.
      result = false;
      choice.Verdict = TextId::UnknownGameEdition;
    }

    if (game.Edition == kEditionZar && IsExcludedRelease(folder)) {
      game.Edition = kEditionUnknown;
      result = false;
      choice.Verdict = TextId::UnsupportedRelease;
      return;
    }
    ShowStoredResolution(folder, choice);
  });
  // An error can come after result was set to true, so a check that did not run to its end counts
  // as a refusal.
  if (!completed) result = false;

  choice.ResolutionVisible = game.Edition == kEditionOrn;
  return result;
}

void ResetFolderChoice(GameFolderChoice& choice) {
  choice = GameFolderChoice{};
  choice.ResolutionVisible = false;
}

QString BeginFolderChoice(AppState& app, GameFolderChoice& choice) {
  GameState& game = app.Game;
  game.GameFolder = ReadSetting(app, kGamePathKey);
  game.Edition = ReadSetting(app, kGameVersionKey);
  game.Resolution = ReadSetting(app, kResolutionKey);
  // Any other stored value leaves the options as ResetFolderChoice set them, with High checked.
  if (game.Resolution == kResolutionLow) {
    choice.LowResolutionChecked = true;
    choice.HighResolutionChecked = false;
  } else if (game.Resolution == kResolutionHigh) {
    choice.LowResolutionChecked = false;
    choice.HighResolutionChecked = true;
  }
  if (game.GameFolder.isEmpty()) game.GameFolder = WithTrailingSlash(DefaultGameFolder(app));
  choice.ResolutionVisible = false;
  // From here on FolderChoiceMoved and FolderChoiceSelected take effect. The edition read above is
  // provisional, since the first move runs CheckPath, which detects it anew.
  choice.Ready = true;
  return game.GameFolder;
}

void FolderChoiceMoved(AppState& app, GameFolderChoice& choice, const QString& folder) {
  if (!choice.Ready) return;
  app.Game.GameFolder = folder;
  CheckPath(app, choice);
  choice.Refusal.clear();
  using Focus = GameFolderChoice::Focus;
  choice.FocusTarget = Focus::Ok;
  // OK gets the focus unless the resolution can still be chosen; then the checked option does, so
  // the user passes it before confirming.
  if (choice.ResolutionVisible && choice.ResolutionEnabled) {
    if (choice.LowResolutionChecked) choice.FocusTarget = Focus::LowResolution;
    if (choice.HighResolutionChecked) choice.FocusTarget = Focus::HighResolution;
  }
}

void FolderChoiceSelected(AppState& app, GameFolderChoice& choice, const QString& folder) {
  if (!choice.Ready) return;
  app.Game.GameFolder = folder;
  CheckPath(app, choice);
  choice.Refusal.clear();
  choice.FocusTarget = GameFolderChoice::Focus::None;
}

QString TypedFolder(const QString& typed, const QString& shown, const QString& home) {
  QString text = typed.trimmed();
  // Paths copied from a terminal come quoted, from a file manager as addresses.
  if (text.size() >= 2 && (text.front() == QLatin1Char('"') || text.front() == QLatin1Char('\'')) &&
      text.back() == text.front()) {
    text = text.mid(1, text.size() - 2).trimmed();
  }
  if (text.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
    text = QUrl(text).toLocalFile();
  }
  // An empty text would count as a relative path below and name the shown folder itself.
  if (text.isEmpty()) return {};

  // Matches "C:\Games", "C:/Games" and a bare "C:", but not "C:Games". It is tested before the
  // relative case, which would otherwise take a drive path for a name under shown.
  static const QRegularExpression windowsDrive(QStringLiteral("^[A-Za-z]:([\\\\/]|$)"));
  QString path;
  if (windowsDrive.match(text).hasMatch()) {
    path = WindowsPathInPrefix(text, shown);
  } else if (text == QLatin1String("~") || text.startsWith(QStringLiteral("~/"))) {
    // Only the "~" is dropped: "~/g" with home "/home/u" gives "/home/u/g". A form such as "~name"
    // is not matched and is read as a relative path.
    path = home + text.mid(1);
  } else if (QDir::isRelativePath(text)) {
    path = shown + QLatin1Char('/') + text;
  } else {
    path = text;
  }
  if (path.isEmpty()) return {};

  const QFileInfo found(ResolvePath(QDir::cleanPath(path)));
  if (found.isDir()) return QDir::cleanPath(found.absoluteFilePath());
  if (found.exists()) return QDir::cleanPath(found.absolutePath());
  return {};
}

QString FolderChoiceTyped(AppState& app, const QString& typed, const QString& shown) {
  const QString folder = TypedFolder(typed, shown, QDir::homePath());
  if (folder.isEmpty()) app.Ui().Beep();
  return folder;
}

void ConfirmFolderChoice(AppState& app, GameFolderChoice& choice, const QString& folder) {
  GameState& game = app.Game;
  game.GameFolder = folder;
  bool accepted = CheckPath(app, choice);
  if (!accepted) {
    // Someone who picked the game's data folder, or a folder inside it, means the game.
    const qsizetype data =
        game.GameFolder.indexOf(QStringLiteral("/Data/"), 0, Qt::CaseInsensitive);
    if (data >= 0) {
      // Cuts at the first match: "/games/g/data/gfx/" becomes "/games/g", and CheckPath puts the
      // trailing "/" back. The chosen data folder itself matches too, because the first check
      // already added its "/".
      game.GameFolder = game.GameFolder.left(data);
      accepted = CheckPath(app, choice);
    }
  }
  const QString paletteName = accepted ? MenuPaletteName(game.GameFolder) : QString();
  if (!accepted || paletteName.isEmpty()) {
    app.Ui().Beep();
    // Verdict belongs to the last check made, so after a second try it speaks of the shortened
    // path. A folder that passed but has no menu palette is reported as holding no game.
    choice.Refusal = app.Language[accepted ? TextId::NoGameInFolder : choice.Verdict];
    Refuse(app, choice);
    return;
  }
  choice.Refusal.clear();
  // The path as CheckPath left it, with its trailing "/". It is both the start of the file paths
  // and the name of the marker setting, so the same form must be used for each.
  const QString gameFolder = game.GameFolder;
  game.PalettePath = gameFolder + QStringLiteral("data/gfx/") + paletteName;

  // What an interrupted save, restore or first opening left is put right before the folder's
  // files are judged.
  const bool recovered = Trapped(app, QStringLiteral("frmBrowse_RecoverGame"), [&] {
    const FolderRecovery recovery = RecoverGameFolder(gameFolder);
    // Has to happen before the marker is read below, or the folder would be judged by a marker the
    // recovery found out of date.
    if (recovery.MarkerToClear) WriteSetting(app, gameFolder, std::nullopt);
    if (recovery.RolledBack) {
      ShowMessage(app, TextId::GameFilesRecovered, MessageStyle::Information);
    }
  });
  if (!recovered) {
    Refuse(app, choice);
    return;
  }

  // Five cases follow from the marker and the three files. A mixture, such as a state file without
  // the palette copy, makes both allFiles and noFiles false and is refused whatever the marker
  // says.
  const bool marked = !ReadSetting(app, gameFolder).isEmpty();
  const bool state = FileExists(StateFilePath(gameFolder));
  const bool containerCopy = FileExists(ContainerCopyPath(gameFolder));
  const bool paletteCopy = FileExists(PaletteCopyPath(gameFolder));
  const bool allFiles = state && containerCopy && paletteCopy;
  const bool noFiles = !state && !containerCopy && !paletteCopy;

  if (marked && allFiles) {
    game.FirstOpen = false;
  } else if (!marked && noFiles) {
    game.FirstOpen = true;
  } else if (marked && noFiles) {
    // The marker says the game was opened, but nothing is left to roll back to. Only a Yes drops
    // the marker and treats this as a first opening.
    if (ShowMessage(app, TextId::NoBackupFiles, MessageStyle::ExclamationYesNo) !=
        MessageResult::Yes) {
      Refuse(app, choice);
      return;
    }
    WriteSetting(app, gameFolder, std::nullopt);
    game.FirstOpen = true;
  } else if (!marked && allFiles) {
    // The settings were lost, but the folder's own files show that it was opened.
    WriteSetting(app, gameFolder, kMarkerValue);
    game.FirstOpen = false;
  } else {
    ShowMessage(app, TextId::SomeBackupFilesMissing, MessageStyle::Critical);
    Refuse(app, choice);
    return;
  }

  SetMenuFiles(game, choice.ResolutionVisible, choice.LowResolutionChecked);
  // Written only when it was offered, so opening the other edition does not overwrite the last
  // choice.
  if (choice.ResolutionVisible) WriteSetting(app, kResolutionKey, game.Resolution);
  WriteSetting(app, kGamePathKey, gameFolder);
  WriteSetting(app, kGameVersionKey, game.Edition);
  choice.Closed = true;
}

void CancelFolderChoice(AppState& app, GameFolderChoice& choice) {
  // The settings stay untouched, so the next BeginFolderChoice starts from the last confirmed
  // folder.
  app.Game.GameFolder.clear();
  app.Game.Edition.clear();
  choice.Closed = true;
}

void AnswerFolderChoice(AppState& app, const QString& folder, const QString& resolution) {
  GameFolderChoice choice;
  ResetFolderChoice(choice);
  // BeginFolderChoice runs first, as the argument, and sets Ready; without that the move would be
  // ignored.
  FolderChoiceMoved(app, choice, BeginFolderChoice(app, choice));
  if (!folder.isEmpty()) {
    // The move comes before the resolution is applied, because CheckPath decides whether this
    // folder's options are locked.
    FolderChoiceMoved(app, choice, folder);
    if (!resolution.isEmpty() && choice.ResolutionEnabled) {
      // Any non-empty text other than "Low" selects High.
      choice.LowResolutionChecked = resolution == QLatin1String("Low");
      choice.HighResolutionChecked = !choice.LowResolutionChecked;
    }
    ConfirmFolderChoice(app, choice, folder);
  }
  // With no window to try again in, a refused confirmation ends as a cancel.
  if (!choice.Closed) CancelFolderChoice(app, choice);
}

std::optional<TextId> LocateGame(AppState& app, const QString& folder, const QString& resolution) {
  GameState& game = app.Game;
  GameFolderChoice choice;
  ResetFolderChoice(choice);
  // Unlike ConfirmFolderChoice, this neither repairs the folder, nor tries the parent of a data
  // folder, nor sets FirstOpen.
  game.GameFolder = folder;
  if (!CheckPath(app, choice)) {
    Refuse(app, choice);
    return choice.Verdict;
  }
  const QString paletteName = MenuPaletteName(game.GameFolder);
  if (paletteName.isEmpty()) {
    Refuse(app, choice);
    return TextId::NoGameInFolder;
  }
  game.PalettePath = game.GameFolder + QStringLiteral("data/gfx/") + paletteName;
  // A game opened before keeps its resolution; otherwise the one asked for, or the last chosen.
  bool low = choice.LowResolutionChecked;
  if (choice.ResolutionEnabled) {
    const QString wanted = resolution.isEmpty() ? ReadSetting(app, kResolutionKey) : resolution;
    // Anything but "Low", including a setting never stored, means High.
    low = wanted == kResolutionLow;
  }
  SetMenuFiles(game, choice.ResolutionVisible, low);
  return std::nullopt;
}

}  // namespace qor
