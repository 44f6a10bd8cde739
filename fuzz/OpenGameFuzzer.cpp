// The whole Open Game command on a generated "ORN" game whose 800 x 600 container is the input:
// the folder dialog's steps, the palette, the index, preparing the game's pictures, the
// rollback copies, the state file and the editable pictures. Slow, as every input is written
// into the game folder and opened from there; the per-reader targets are the fast ones.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "app/AppState.h"
#include "app/GameCommands.h"
#include "app/GameFolderChoice.h"
#include "app/Language.h"
#include "app/WindowState.h"
#include "gamefiles/StateFile.h"
#include "platform/GamePath.h"

namespace {

using namespace qor;

const QString kContainer = QStringLiteral("data/gfx/res/guimain.rx");
const QString kPalette = QStringLiteral("data/gfx/setup.bbm");

// The folder dialog as a user clicks it: to the game folder, the 800 x 600 menus, OK.
class FolderDialogUi final : public UserInterface {
 public:
  FolderDialogUi(AppState& app, QString folder) : m_app(app), m_folder(std::move(folder)) {}
  MessageResult ShowMessage(const QString&, MessageStyle) override { return MessageResult::Ok; }
  void ShowBusy(const QString&) override {}
  void HideBusy() override {}
  void ShowGameFolderDialog() override {
    AnswerFolderChoice(m_app, m_folder, QStringLiteral("Low"));
  }

 private:
  AppState& m_app;
  QString m_folder;
};

// Tmpfs when there is one: every input rewrites the game's files.
struct Folders {
  Folders()
      : root(QDir(QStringLiteral("/dev/shm")).exists()
                 ? QStringLiteral("/dev/shm/qor-fuzz-XXXXXX")
                 : QDir::tempPath() + QStringLiteral("/qor-fuzz-XXXXXX")) {
    if (!root.isValid()) __builtin_trap();
    game = root.path() + QStringLiteral("/Game/");
    program = root.path() + QStringLiteral("/Program/");
    samplegen::WriteSampleGame(game, {});
    QDir().mkpath(program);
    palette = samplegen::BuildPaletteFile(samplegen::SamplePalette(kEditionOrn));
  }
  QTemporaryDir root;
  QString game;
  QString program;
  QByteArray palette;
};

void Write(const QString& path, const std::uint8_t* data, std::size_t size) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) __builtin_trap();
  if (file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
      static_cast<qint64>(size)) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Folders folders;
  // What an earlier input's opening left: the game is first opened every time.
  for (const QString& path :
       {StateFilePath(folders.game), ContainerCopyPath(folders.game), PaletteCopyPath(folders.game),
        folders.program + QStringLiteral("QorStyleEditor.ini")}) {
    QFile::remove(path);
  }
  Write(ResolveIn(folders.game, kPalette),
        reinterpret_cast<const std::uint8_t*>(folders.palette.constData()),
        static_cast<std::size_t>(folders.palette.size()));
  Write(ResolveIn(folders.game, kContainer), data, size);

  AppState app;
  FolderDialogUi ui(app, folders.game);
  app.SetUserInterface(&ui);
  app.ProgramFolder = folders.program;
  SetDefaultLanguage(app);
  InitWindowState(app);
  OpenGame(app);
  return 0;
}
