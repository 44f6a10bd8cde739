/*
 * Holds the commands and the menus as two constant arrays and hands them out as spans.
 * MainWindow::WireCommands walks the command rows once and turns each run pointer into the handler
 * of its action. That wrapping records a history step when HistoryStepOf names one, sets the wait
 * cursor for a slow row and refreshes the command states afterwards, so the handlers here do none
 * of this themselves. They capture nothing, which lets them convert to plain function pointers;
 * what they act on comes through the window argument, mostly as its App().
 */
#include "editor/CommandTable.h"

#include "app/EditCommands.h"
#include "app/GameCommands.h"
#include "app/PictureCommands.h"
#include "app/PreviewExport.h"
#include "app/StyleCommands.h"
#include "app/ZoomCommands.h"
#include "editor/MainWindow.h"

namespace qor {
namespace {

using W = MainWindow;
// Stands as the parent of a menu that sits on the menu bar; the command rows below each name a
// real menu instead. In those rows the four numbers after the menu are places. LoadPicture's 21,
// 21, 11, 0 put it first in group 2 of both the Edit menu and the tools bar, first in the editing
// view's context menu, and nowhere in the preview's. A group has room for positions 1 to 9, as a
// tenth would carry into the next group's tens. The icon number must match ToolIcon's list, where
// 3 is the load picture.
constexpr MenuId kNoMenu = MenuId::None;

// clang-format off
const CommandRow kCommands[] = {
  // action, name, text, icon, keys,
  //   menu, place, tools, context, preview, checkable, slow, run
  {Action::OpenGame, "openGame", TextId::OpenGame, 0, "Ctrl+O",
   MenuId::File, 11, 0, 0, 0, false, false, [](W& w) { OpenGame(w.App()); }},
  {Action::CloseGame, "closeGame", TextId::CloseGame, 0, "Ctrl+W",
   MenuId::File, 12, 0, 0, 0, false, false, [](W& w) { CloseGameCommand(w.App()); }},
  {Action::SaveToGame, "saveToGame", TextId::SaveToGame, 1, "Ctrl+S",
   MenuId::File, 21, 11, 0, 0, false, false, [](W& w) { SaveToGame(w.App()); }},
  {Action::ExportStyle, "exportStyle", TextId::ExportStyle, 0, "",
   MenuId::File, 22, 0, 0, 0, false, false, [](W& w) { ExportStyleCommand(w.App()); }},
  {Action::ImportStyle, "importStyle", TextId::ImportStyle, 0, "",
   MenuId::File, 23, 0, 0, 0, false, false, [](W& w) { ImportStyleCommand(w.App()); }},
  {Action::RestoreGame, "restoreGame", TextId::RestoreGame, 0, "",
   MenuId::File, 31, 0, 0, 0, false, true, [](W& w) { RestoreGameCommand(w.App()); }},
  {Action::Exit, "exit", TextId::Exit, 0, "Ctrl+Q",
   MenuId::File, 41, 0, 0, 0, false, false, [](W& w) {
     // The window closes only when ExitProgram returns true; otherwise it stays open. CloseWindow
     // marks the close as the program's own, so closeEvent skips QueryCloseWindow and still saves
     // the placement. RunCommand then finds the window closed and leaves the command states alone.
     if (ExitProgram(w.App())) w.CloseWindow();
   }},

  {Action::Undo, "undo", TextId::Undo, 9, "Ctrl+Z",
   MenuId::Edit, 11, 31, 0, 0, false, false, [](W& w) { w.App().History.Undo(); }},
  {Action::Redo, "redo", TextId::Redo, 10, "Ctrl+Shift+Z; Ctrl+Y",
   MenuId::Edit, 12, 32, 0, 0, false, false, [](W& w) { w.App().History.Redo(); }},
  {Action::LoadPicture, "loadPicture", TextId::LoadPicture, 3, "",
   MenuId::Edit, 21, 21, 11, 0, false, false, [](W& w) { LoadPictureCommand(w.App()); }},
  {Action::ReloadPicture, "reloadPicture", TextId::ReloadPicture, 0, "",
   MenuId::Edit, 22, 0, 12, 0, false, false, [](W& w) { ReloadPictureCommand(w.App()); }},
  {Action::ClearPicture, "clearPicture", TextId::ClearPicture, 6, "",
   MenuId::Edit, 23, 24, 13, 0, false, false, [](W& w) { ClearPictureCommand(w.App()); }},
  {Action::SetCanvasColour, "setCanvasColour", TextId::SetCanvasColour, 0, "",
   MenuId::Edit, 31, 0, 0, 0, false, false, [](W& w) { SetCanvasColourCommand(w.App()); }},
  {Action::EditColourPalette, "editColourPalette", TextId::EditColourPalette, 7, "",
   MenuId::Edit, 32, 25, 21, 0, false, false, [](W& w) { EditColourPaletteCommand(w.App()); }},
  {Action::SetTransparentColour, "setTransparentColour", TextId::SetTransparentColour, 8, "",
   MenuId::Edit, 33, 26, 22, 0, false, false,
   [](W& w) { SetTransparentColourCommand(w.App()); }},
  {Action::BlendColourPalettes, "blendColourPalettes", TextId::BlendColourPalettes, 2, "",
   MenuId::Edit, 34, 12, 23, 0, false, false, [](W& w) { BlendCommand(w.App()); }},
  {Action::FillCanvas, "fillCanvas", TextId::FillCanvas, 0, "",
   MenuId::ResizePicture, 11, 0, 0, 0, false, false, [](W& w) { FillCanvasCommand(w.App()); }},
  {Action::FitCanvas, "fitCanvas", TextId::FitCanvas, 0, "",
   MenuId::ResizePicture, 12, 0, 0, 0, false, false, [](W& w) { FitCanvasCommand(w.App()); }},
  {Action::TileSelection, "tileSelection", TextId::TileSelection, 0, "",
   MenuId::Edit, 42, 0, 0, 0, false, false, [](W& w) { TileSelectionCommand(w.App()); }},
  {Action::DistributeSelection, "distributeSelection", TextId::DistributeSelection, 0, "",
   MenuId::Edit, 43, 0, 0, 0, false, false,
   [](W& w) { DistributeSelectionCommand(w.App()); }},
  {Action::SelectAll, "selectAll", TextId::SelectAll, 4, "",
   MenuId::Edit, 51, 22, 41, 0, false, false, [](W& w) { SelectAllCommand(w.App()); }},

  {Action::NormalSize, "normalSize", TextId::NormalSize, 0, "Ctrl+0",
   MenuId::View, 11, 0, 31, 21, false, false, [](W& w) { NormalSizeCommand(w.App()); }},
  {Action::ShowColourPalette, "showColourPalette", TextId::ShowColourPalette, 5, "",
   MenuId::View, 31, 23, 32, 22, false, false, [](W& w) { ShowColourPaletteCommand(w.App()); }},
  {Action::Zoom50, "zoom50", std::nullopt, 0, "",
   MenuId::Zoom, 11, 0, 0, 0, false, false, [](W& w) { ZoomMenuCommand(w.App(), 0); }},
  {Action::Zoom75, "zoom75", std::nullopt, 0, "",
   MenuId::Zoom, 12, 0, 0, 0, false, false, [](W& w) { ZoomMenuCommand(w.App(), 1); }},
  {Action::Zoom100, "zoom100", std::nullopt, 0, "",
   MenuId::Zoom, 13, 0, 0, 0, false, false, [](W& w) { ZoomMenuCommand(w.App(), 2); }},
  {Action::Zoom125, "zoom125", std::nullopt, 0, "",
   MenuId::Zoom, 14, 0, 0, 0, false, false, [](W& w) { ZoomMenuCommand(w.App(), 3); }},
  {Action::Zoom150, "zoom150", std::nullopt, 0, "",
   MenuId::Zoom, 15, 0, 0, 0, false, false, [](W& w) { ZoomMenuCommand(w.App(), 4); }},
  {Action::Zoom175, "zoom175", std::nullopt, 0, "",
   MenuId::Zoom, 16, 0, 0, 0, false, false, [](W& w) { ZoomMenuCommand(w.App(), 5); }},
  {Action::Zoom200, "zoom200", std::nullopt, 0, "",
   MenuId::Zoom, 17, 0, 0, 0, false, false, [](W& w) { ZoomMenuCommand(w.App(), 6); }},
  {Action::FitToScreen, "fitToScreen", TextId::FitToScreen, 0, "",
   MenuId::View, 33, 0, 42, 23, true, false, [](W& w) { FitToScreenCommand(w.App()); }},
  {Action::SavePreviewAsPng, "savePreviewAsPng", TextId::SavePreviewAsPng, 0, "",
   MenuId::View, 41, 0, 0, 11, false, false, [](W& w) { SavePreviewAsPngCommand(w.App()); }},

  {Action::LanguageFirst, "languageFirst", std::nullopt, 0, "",
   MenuId::Language, 11, 0, 0, 0, true, false, [](W& w) { w.ChooseLanguage(0); }},
  {Action::LanguageSecond, "languageSecond", std::nullopt, 0, "",
   MenuId::Language, 12, 0, 0, 0, true, false, [](W& w) { w.ChooseLanguage(1); }},
  {Action::Settings, "settings", TextId::Settings, 0, "",
   MenuId::Options, 12, 0, 0, 0, false, false, [](W& w) { w.ShowSettingsDialog(); }},
  {Action::HelpContents, "helpContents", TextId::HelpContents, 0, "F1",
   MenuId::Help, 11, 0, 0, 0, false, false, [](W& w) { w.ShowHelp(HelpTopic::Contents); }},
  {Action::HelpIndex, "helpIndex", TextId::HelpIndex, 0, "",
   MenuId::Help, 12, 0, 0, 0, false, false, [](W& w) { w.ShowHelp(HelpTopic::Index); }},
  {Action::HelpSearch, "helpSearch", TextId::HelpSearch, 0, "",
   MenuId::Help, 13, 0, 0, 0, false, false, [](W& w) { w.ShowHelp(HelpTopic::Search); }},
  {Action::About, "about", TextId::About, 0, "",
   MenuId::Help, 21, 0, 0, 0, false, false, [](W& w) { w.ShowAboutDialog(); }},
};

// A submenu shares its parent's numbering with the commands there, so its place must stay free in
// the command rows. ResizePicture at 41 opens group 4 of Edit, ahead of TileSelection at 42 and
// DistributeSelection at 43; Zoom at 32 falls between ShowColourPalette at 31 and FitToScreen at
// 33. In View the places from 21 belong to the mode items, which is why no command row uses group
// 2 there. Rows without a parent have place 0, and moving one changes the order of the menu bar.
const MenuRow kMenus[] = {
  {MenuId::File, kNoMenu, 0, "fileMenu", TextId::FileMenu, Menu::Count},
  {MenuId::Edit, kNoMenu, 0, "editMenu", TextId::EditMenu, Menu::Edit},
  {MenuId::ResizePicture, MenuId::Edit, 41, "resizePictureMenu", TextId::ResizePicture,
   Menu::ResizePicture},
  {MenuId::View, kNoMenu, 0, "viewMenu", TextId::ViewMenu, Menu::View},
  {MenuId::Zoom, MenuId::View, 32, "zoomMenu", TextId::ZoomMenu, Menu::Zoom},
  {MenuId::Options, kNoMenu, 0, "optionsMenu", TextId::OptionsMenu, Menu::Count},
  {MenuId::Language, MenuId::Options, 11, "languageMenu", TextId::LanguageMenu, Menu::Count},
  {MenuId::Help, kNoMenu, 0, "helpMenu", TextId::HelpMenu, Menu::Count},
};
// clang-format on

}  // namespace

// The spans take their length from the arrays, so a new row needs no count changed, and they stay
// valid for the whole run because the arrays are static.
std::span<const CommandRow> CommandTable() { return kCommands; }
std::span<const MenuRow> MenuTable() { return kMenus; }

}  // namespace qor
