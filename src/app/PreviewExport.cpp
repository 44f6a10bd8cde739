/*
 * Names the preview's picture after the game's edition, asks where to save it and writes it as a
 * PNG, with errors from the writing caught and reported in SavePreviewAsPngCommand.
 */
#include "app/PreviewExport.h"

#include <QDir>
#include <QStandardPaths>

#include "app/Language.h"
#include "app/Messages.h"
#include "platform/DibBlit.h"
#include "platform/FileCopy.h"

namespace qor {

QString EditionNamePrefix(const GameState& game) {
  if (game.Edition != kEditionOrn) return QStringLiteral("ZAR ");
  return game.LowResolutionMenu() ? QStringLiteral("ORN800 ") : QStringLiteral("ORN1024 ");
}

QString PreviewFileName(const GameState& game) {
  return EditionNamePrefix(game) + QStringLiteral("Menu Preview.png");
}

void SavePreviewPicture(const AppState& app, const QString& path) {
  WriteFileReplacing(path, IndexedPng(app.Buffer(kPreviewSlot)));
}

void SavePreviewAsPngCommand(AppState& app) {
  if (!app.Game.GameOpen || !app.Game.PreviewActive || app.Buffer(kPreviewSlot).IsEmpty()) return;
  QString title = app.Language[TextId::SavePreviewAsPng];
  // The command's label doubles as the dialog title, so its mnemonic mark and closing dots are
  // dropped: "Save &As..." would become "Save As".
  title.remove(QLatin1Char('&'));
  if (title.endsWith(QStringLiteral("..."))) title.chop(3);
  QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  // The home folder steps in when the pictures folder is unknown or does not exist.
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  QString path = app.Ui().AskSaveFile(kProgramTitle + QStringLiteral(" - ") + title,
                                      QDir(folder).filePath(PreviewFileName(app.Game)),
                                      {QStringLiteral("PNG (*.png)")}, true);
  if (path.isEmpty()) return;
  // The check ignores case: "menu" becomes "menu.png", while "MENU.PNG" stays as typed.
  if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) path += QStringLiteral(".png");
  try {
    SavePreviewPicture(app, path);
  } catch (const std::exception& error) {
    ReportError(app, QorError::From(error), QStringLiteral("SavePreviewAsPng"));
  }
}

}  // namespace qor
