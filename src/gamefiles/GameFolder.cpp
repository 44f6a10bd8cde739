#include "gamefiles/GameFolder.h"

#include <QByteArray>
#include <initializer_list>

#include "app/Messages.h"
#include "app/Settings.h"
#include "gamefiles/StateFile.h"
#include "platform/BinaryFile.h"
#include "platform/GamePath.h"

namespace qor {
namespace {

enum : int {
  kMsgNoBackupFiles = 112,
  kMsgSomeBackupFilesMissing = 113,
};

const QString kGamePathKey = QStringLiteral("GamePath");
const QString kGameVersionKey = QStringLiteral("GameVersion");
const QString kResolutionKey = QStringLiteral("Resolution");
const QString kResolutionLow = QStringLiteral("Low");
const QString kResolutionHigh = QStringLiteral("High");
const QString kMarkerValue = QStringLiteral("True");

// The second edition's executable of one release that must not be edited; its bytes at these
// offsets, written as decimal numbers one after the other, spell the fingerprint.
const QString kExcludedFingerprint = QStringLiteral("4946535232826976860370115032085067");
constexpr std::int64_t kFingerprintMinLength = 650288;  // only longer files are read
constexpr std::int64_t kFingerprintFirst = 650064;
constexpr std::int64_t kFingerprintFirstSize = 8;
constexpr std::int64_t kFingerprintSecond = 650276;
constexpr std::int64_t kFingerprintSecondSize = 11;

bool HasGameLayout(const QString& folder) {
  for (const char* sub : {"Data/Gfx/", "Data/Gfx/Fonts/", "Data/Gfx/Res/"}) {
    if (!FolderExists(ResolveIn(folder, QString::fromLatin1(sub)))) return false;
  }
  for (int i = 0; i <= 5; ++i) {
    if (!FileExists(ResolveIn(folder, QStringLiteral("Data/Gfx/Pal%1.bbm").arg(i)))) return false;
  }
  return FileMatchExists(folder, QStringLiteral("Data/Gfx/Setup.?bm"));
}

bool IsExcludedRelease(const QString& folder) {
  const QString path = ResolveIn(folder, QStringLiteral("QN_ZAR.exe"));
  if (!FileExists(path)) return false;
  BinaryFile file(path, BinaryFile::Mode::Read);
  if (file.Length() <= kFingerprintMinLength) return false;
  const QByteArray bytes = file.ReadAt(kFingerprintFirst, kFingerprintFirstSize) +
                           file.ReadAt(kFingerprintSecond, kFingerprintSecondSize);
  return FingerprintDigits(bytes) == kExcludedFingerprint;
}

// A game opened before keeps its resolution: the option buttons show it and are locked.
void ShowStoredResolution(const QString& folder, BrowseState& browse) {
  const QString path = StateFilePath(folder);
  if (!FileExists(path)) {
    browse.ResolutionEnabled = true;
    return;
  }
  const StateFile state = ReadStateFile(path);
  const int resolution = state.Valid() ? state.Resolution : 0;
  browse.ResLoChecked = resolution == 0;
  browse.ResHiChecked = resolution == 1;
  browse.ResolutionEnabled = false;
}

// The menu palette file's name in "data/gfx/", or an empty text when there is none.
QString MenuPaletteName(const QString& folder) {
  for (const char* name : {"setup.bbm", "setup.lbm"}) {
    const QString file = QString::fromLatin1(name);
    if (FileExists(ResolveIn(folder, QStringLiteral("data/gfx/") + file))) return file;
  }
  return {};
}

// The folder stays unchosen and the dialog open.
void Refuse(AppState& app, BrowseState& browse) {
  GameState& game = app.Game;
  game.GameFolder.clear();
  game.Edition.clear();
  game.ContainerPath.clear();
  game.PalettePath.clear();
  browse.FocusTarget = BrowseState::Focus::Cancel;
}

}  // namespace

QString FingerprintDigits(const QByteArray& bytes) {
  QString digits;
  for (const char byte : bytes) digits += QString::number(static_cast<std::uint8_t>(byte));
  return digits;
}

bool CheckPath(AppState& app, BrowseState& browse) {
  GameState& game = app.Game;
  game.GameFolder = WithTrailingSlash(game.GameFolder);
  game.Edition.clear();
  const QString folder = game.GameFolder;

  bool result = false;
  const bool completed = Trapped(app, QStringLiteral("frmBrowse_CheckPath"), [&] {
    if (folder.isEmpty() || !HasGameLayout(folder)) return;
    result = true;

    if (FileMatchExists(folder, QStringLiteral("QN_ZAR*.exe")) &&
        FileExists(ResolveIn(folder, QStringLiteral("Data/Gfx/mapgold.lbm")))) {
      game.Edition = kEditionZar;
    }
    const bool orn = FileMatchExists(folder, QStringLiteral("Qor*_800.exe")) &&
                     FileMatchExists(folder, QStringLiteral("Qor*_1024.exe"));
    if (orn == (game.Edition == kEditionZar)) {
      game.Edition = kEditionUnknown;
      result = false;
    } else if (orn) {
      game.Edition = kEditionOrn;
    }

    if (game.Edition == kEditionZar && IsExcludedRelease(folder)) {
      game.Edition = kEditionUnknown;
      result = false;
      return;
    }
    ShowStoredResolution(folder, browse);
  });
  if (!completed) result = false;

  browse.ResolutionVisible = game.Edition == kEditionOrn;
  return result;
}

void BrowseLoad(BrowseState& browse) {
  browse = BrowseState{};
  browse.ResolutionVisible = false;
}

QString BrowseActivate(AppState& app, BrowseState& browse) {
  GameState& game = app.Game;
  game.GameFolder = ReadSetting(app, kGamePathKey);
  game.Edition = ReadSetting(app, kGameVersionKey);
  game.Resolution = ReadSetting(app, kResolutionKey);
  if (game.Resolution == kResolutionLow) {
    browse.ResLoChecked = true;
    browse.ResHiChecked = false;
  } else if (game.Resolution == kResolutionHigh) {
    browse.ResLoChecked = false;
    browse.ResHiChecked = true;
  }
  if (game.GameFolder.isEmpty()) game.GameFolder = WithTrailingSlash(app.ProgramFolder);
  browse.ResolutionVisible = false;
  browse.Ready = true;
  return game.GameFolder;
}

void BrowseFolderChanged(AppState& app, BrowseState& browse, const QString& folder) {
  if (!browse.Ready) return;
  app.Game.GameFolder = folder;
  CheckPath(app, browse);
  using Focus = BrowseState::Focus;
  browse.FocusTarget = Focus::Ok;
  if (browse.ResolutionVisible && browse.ResolutionEnabled) {
    if (browse.ResLoChecked) browse.FocusTarget = Focus::ResLo;
    if (browse.ResHiChecked) browse.FocusTarget = Focus::ResHi;
  }
}

void BrowseOk(AppState& app, BrowseState& browse, const QString& folder) {
  GameState& game = app.Game;
  game.GameFolder = folder;
  bool accepted = CheckPath(app, browse);
  if (!accepted) {
    // Someone who picked the game's data folder, or a folder inside it, means the game.
    const qsizetype data =
        game.GameFolder.indexOf(QStringLiteral("/Data/"), 0, Qt::CaseInsensitive);
    if (data >= 0) {
      game.GameFolder = game.GameFolder.left(data);
      accepted = CheckPath(app, browse);
    }
  }
  const QString paletteName = accepted ? MenuPaletteName(game.GameFolder) : QString();
  if (!accepted || paletteName.isEmpty()) {
    app.Ui().Beep();
    Refuse(app, browse);
    return;
  }
  const QString gameFolder = game.GameFolder;
  game.PalettePath = gameFolder + QStringLiteral("data/gfx/") + paletteName;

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
    if (ShowMessage(app, app.Language[kMsgNoBackupFiles], kStyleExclamationYesNo) != kResultYes) {
      Refuse(app, browse);
      return;
    }
    WriteSetting(app, gameFolder, std::nullopt);
    game.FirstOpen = true;
  } else if (!marked && allFiles) {
    // The settings were lost, but the folder's own files show that it was opened.
    WriteSetting(app, gameFolder, kMarkerValue);
    game.FirstOpen = false;
  } else {
    ShowMessage(app, app.Language[kMsgSomeBackupFilesMissing], kStyleCritical);
    Refuse(app, browse);
    return;
  }

  if (browse.ResolutionVisible) {
    const bool low = browse.ResLoChecked;
    game.Resolution = low ? kResolutionLow : kResolutionHigh;
    game.ContainerPath = gameFolder + (low ? QStringLiteral("data/gfx/res/guimain.rx")
                                           : QStringLiteral("data/gfx/res/guimainh.rx"));
    WriteSetting(app, kResolutionKey, game.Resolution);
  } else {
    game.ContainerPath = gameFolder + QStringLiteral("data/gfx/res/guimain.rx");
  }
  WriteSetting(app, kGamePathKey, gameFolder);
  WriteSetting(app, kGameVersionKey, game.Edition);
  browse.Closed = true;
}

void BrowseCancel(AppState& app, BrowseState& browse) {
  app.Game.GameFolder.clear();
  app.Game.Edition.clear();
  browse.Closed = true;
}

}  // namespace qor
