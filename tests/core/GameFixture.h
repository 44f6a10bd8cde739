#pragma once
// A headless editor with a sample game on disk: the folder dialog is driven through its core
// steps as a user would click it, and the settings file lands in a temporary program folder.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/ButtonTextColours.h"
#include "app/GameCommands.h"
#include "app/GameFolderChoice.h"
#include "app/Language.h"
#include "app/Settings.h"
#include "app/WindowState.h"
#include "gamefiles/StateFile.h"
#include "platform/GamePath.h"
#include "samplegen/SampleGame.h"
#include "support/SampleGameFiles.h"
#include "support/ScriptedUi.h"
#include "support/TempGame.h"

namespace qor::test {

// Temporary files left below folder by replacing writes.
inline QStringList TemporaryFiles(const QString& folder) {
  QStringList found;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (path.endsWith(QStringLiteral(".tmp"))) found << path;
  }
  return found;
}

// Every file below the folder, by path relative to it and its bytes, as a SHA-256 in hex. The
// state file's check value is drawn anew at each first opening, so its two copies count as zero.
inline std::string FolderHash(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  files.sort();
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (const QString& file : files) {
    QByteArray bytes = ReadAll(QDir(folder).filePath(file));
    if (file == QLatin1String("MNX.dat") && bytes.size() == StateFile::kSize) {
      bytes.replace(StateFile::kCheckOffset, 2, QByteArray(2, '\0'));
      bytes.replace(StateFile::kCheckCopyOffset, 2, QByteArray(2, '\0'));
    }
    hash.addData(file.toUtf8());
    hash.addData(bytes);
  }
  return hash.result().toHex().toStdString();
}

// Overwrites bytes of a file at offset, as damage from outside would.
inline void Patch(const QString& path, int offset, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.seek(offset));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// What a blend leaves for saving: the working pictures of the given slots, each of its slot's
// size with pixel (x, y) on entry pixel(slot, x, y), and a final palette with new free colours.
inline void FakeBlend(AppState& app, const std::vector<int>& slots,
                      const std::function<std::uint8_t(int slot, int x, int y)>& pixel) {
  GameState& game = app.Game;
  for (const int slot : slots) {
    const int working = slot + kWorkingOffset;
    const PictureBuffer& picture = app.Buffer(slot);
    app.Buffer(working) = Dib(picture.Width(), picture.Height());
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) app.Buffer(working).At(x, y) = pixel(slot, x, y);
    }
    app.Slot(working) = app.Slot(slot);
    game.SaveNeeded[static_cast<std::size_t>(slot)] = true;
    game.SaveNeeded[0] = true;
  }
  app.FinalPalette() = app.BasePalette();
  for (int k = 0; k < kPaletteSize; ++k) {
    ColourEntry& colour = app.FinalPalette()[k];
    if (colour.State == EntryFree) colour.SetRgb(static_cast<std::uint8_t>(k), 7, 99);
  }
  for (int n = 1; n <= 8; ++n) game.FromGame[static_cast<std::size_t>(n)] = false;
  game.BlendNeeded = false;
}

// The folder dialog: activation, a move to the chosen folder, the resolution option and OK.
// A refused folder is then cancelled, as the user is left with nothing else to do.
class FolderDialogUi : public ScriptedUi {
 public:
  explicit FolderDialogUi(AppState& app) : m_app(app) {}

  void ShowGameFolderDialog() override {
    ++dialogs;
    AnswerFolderChoice(m_app, cancel ? QString() : folder, resolution);
  }
  void LayoutView() override { ++layouts; }
  void CloseWindow() override { ++windowCloses; }
  // The picture commands' dialogs answer from these and count how often they came up.
  QString AskOpenFile(const QString& title, const QString& startFolder,
                      const QStringList& filters) override {
    pictureTitles << title;
    pictureFolders << startFolder;
    pictureFilters = filters;
    return pictureFile;
  }
  QString AskSaveFile(const QString& title, const QString& path, const QStringList& filters,
                      bool askOverwrite) override {
    saveAsksOverwrite = askOverwrite;
    saveTitles << title;
    savePaths << path;
    saveFilters = filters;
    return saveFile;
  }
  PackedColour AskColour(PackedColour colour) override {
    ++colourDialogs;
    return colourAnswer.value_or(colour);
  }
  ShadeChoice PickShade(const QString& selectedColor) override {
    shadeOpenedWith = selectedColor;
    return shadeAnswer;
  }
  void ShowTransparentColourDialog() override { ++transparentDialogs; }
  void DrawPreview(bool) override { ++previewDraws; }
  bool OpenAddress(const QString& address) override {
    openedAddresses << address;
    return addressOpens;
  }
  void ShowButtonTextDialog(ButtonTextColours& colours) override {
    ++buttonTextDialogs;
    if (buttonTextScript) buttonTextScript(colours);
  }
  void ShowColourPaletteDialog() override { ++paletteDialogs; }
  void ShowEditPaletteDialog() override { ++editPaletteDialogs; }

  QString folder;
  QString resolution;  // "Low", "High" or empty for the dialog's own choice
  bool cancel = false;
  QString pictureFile;
  QStringList pictureTitles;
  QStringList pictureFolders;
  QStringList pictureFilters;
  QString saveFile;  // the save dialog's answer; empty for Cancel
  QStringList saveTitles;
  QStringList savePaths;
  QStringList saveFilters;
  bool saveAsksOverwrite = false;
  std::optional<PackedColour> colourAnswer;
  ShadeChoice shadeAnswer;
  QString shadeOpenedWith;
  int colourDialogs = 0;
  int transparentDialogs = 0;
  int buttonTextDialogs = 0;
  int previewDraws = 0;
  QStringList openedAddresses;
  bool addressOpens = true;
  // What the user does in the button text colour dialog; it closes as by Cancel unless the
  // script confirms.
  std::function<void(ButtonTextColours&)> buttonTextScript;
  int paletteDialogs = 0;
  int editPaletteDialogs = 0;
  int dialogs = 0;
  int layouts = 0;
  int windowCloses = 0;

 private:
  AppState& m_app;
};

class GameFixture : public ::testing::Test {
 protected:
  GameFixture() : ui(app) {}

  void SetUp() override {
    app.SetUserInterface(&ui);
    app.ProgramFolder = program.Path();
    SetDefaultLanguage(app);
    InitWindowState(app);
  }

  // Writes a sample game into a new folder below the temporary one; returns it with "/".
  QString MakeGame(const QString& edition, bool large = false, bool upperCase = false,
                   const QString& name = QStringLiteral("Qor Game")) {
    samplegen::SampleOptions options;
    options.edition = edition;
    options.large = large;
    options.upperCaseNames = upperCase;
    const QString folder = games.File(name) + QLatin1Char('/');
    samplegen::WriteSampleGame(folder, options);
    return folder;
  }

  void Open(const QString& folder, const QString& resolution = {}) {
    ui.folder = folder;
    ui.resolution = resolution;
    ui.cancel = false;
    OpenGame(app);
  }

  // A file of the game folder by its name in any letter case.
  static QString GameFile(const QString& folder, const QString& relative) {
    return ResolveIn(folder, relative);
  }

  bool Exists(const QString& folder, const QString& relative) const {
    return FileExists(GameFile(folder, relative));
  }

  QByteArray Bytes(const QString& folder, const QString& relative) const {
    return ReadAll(GameFile(folder, relative));
  }

  // The texts of the messages shown so far, with their styles.
  bool ShownMessage(TextId text, MessageStyle style) const {
    for (const ScriptedUi::Message& message : ui.messages) {
      if (message.text == app.Language[text] && message.style == style) return true;
    }
    return false;
  }

  // An error box of the given code source was shown.
  bool ShownError(const QString& codeSource) const {
    for (const ScriptedUi::Message& message : ui.messages) {
      if (message.style == MessageStyle::Critical &&
          message.text.endsWith(QStringLiteral(" : ") + codeSource)) {
        return true;
      }
    }
    return false;
  }

  QString Marker(const QString& folder) const { return ReadSetting(app, folder); }

  AppState app;
  FolderDialogUi ui;
  TempFolder program;
  TempFolder games;
};

}  // namespace qor::test
