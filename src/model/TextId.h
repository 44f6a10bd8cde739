#pragma once
// Names for the entries of the language table, so texts are looked up by their role rather
// than by a bare index. The values are fixed by the order of the language files.

namespace qor {

enum class TextId : int {
  FileHeader1 = 0,   // "" (first header line of a language file)
  FileHeader2 = 1,   // "" (second header line of a language file)
  LanguageName = 2,  // "English"
  LanguageNote = 3,  // "" (shown when switching to a language that has one)
  OkButton = 4,      // "OK"
  CancelButton = 5,  // "Cancel"
  CloseButton = 6,   // "Close"

  FileMenu = 7,               // "&File"
  OpenGame = 8,               // "&Open Game"
  CloseGame = 9,              // "&Close Game"
  SaveToGame = 10,            // "&Save to Game"
  ExportStyle = 11,           // "&Export Style"
  ImportStyle = 12,           // "&Import Style"
  RestoreGame = 13,           // "&Restore Game"
  Exit = 14,                  // "E&xit"
  EditMenu = 15,              // "&Edit"
  LoadPicture = 16,           // "&Load Picture from file"
  ReloadPicture = 17,         // "&Reload picture from game"
  ClearPicture = 18,          // "&Clear picture"
  SetCanvasColour = 19,       // "&Set Canvas Colour"
  EditColourPalette = 20,     // "&Edit Colour Palette"
  SetTransparentColour = 21,  // "Set &Transparent Colour"
  BlendColourPalettes = 22,   // "&Blend Colour Palettes"
  ResizePicture = 23,         // "Resi&ze Picture"
  FillCanvas = 24,            // "Fill &Canvas"
  FitCanvas = 25,             // "&Fit Canvas"
  TileSelection = 26,         // "T&ile Selection"
  DistributeSelection = 27,   // "&Distribute Selection"
  SelectAll = 28,             // "Select &All"
  ViewMenu = 29,              // "&View"
  NormalSize = 30,            // "&Normal Size"

  // Mode captions, in mode order: View menu items and mode button tool tips.
  ModeBackground = 31,       // "&Background"
  ModeButtons = 32,          // "B&uttons"
  ModeLogo = 33,             // "&Qor Logo"
  ModeLeftDecoration = 34,   // "&Left Decoration"
  ModeRightDecoration = 35,  // "&Right Decoration"
  ModeMousepointer = 36,     // "&Mousepointer"
  ModeRizEzeziLogo = 37,     // "R&izEzezi Logo"
  ModeButtonText = 38,       // "Button &Text"
  ModePreview = 39,          // "&Preview"

  ShowColourPalette = 40,  // "S&how Colour Palette"
  ZoomMenu = 41,           // "&Zoom"
  FitToScreen = 42,        // "&Fit to Screen"
  OptionsMenu = 43,        // "&Options"
  LanguageMenu = 44,       // "&Language"
  Settings = 45,           // "&Settings"
  HelpMenu = 46,           // "&Help"
  HelpContents = 47,       // "&Contents"
  HelpIndex = 48,          // "&Index"
  HelpSearch = 49,         // "&Search"
  About = 50,              // "&About"

  CanvasColourTip = 51,  // "Canvas Colour"
  ZoomFactorTip = 52,    // "Zoom Factor"
  ZoomSliderTip = 53,    // "Zoom Slider"

  // Status bar panels 1-8 and 11-13.
  GameVersionPanelTip = 54,             // "Game Version"
  CanvasSizePanelTip = 55,              // "Canvas Size"
  SelectionLeftInCanvasPanelTip = 56,   // "Left Position of Selection within Canvas"
  SelectionTopInCanvasPanelTip = 57,    // "Top Position of Selection within Canvas"
  SelectionSizePanelTip = 58,           // "Selection Size"
  SelectionLeftInPicturePanelTip = 59,  // "Left Position of Selection within Picture"
  SelectionTopInPicturePanelTip = 60,   // "Top Position of Selection within Picture"
  PictureSizePanelTip = 61,             // "Picture Size"
  PictureColoursPanelTip = 62,          // "Number of colours used in current picture"
  AllPicturesColoursPanelTip = 63,      // "Number of colours used in all editable pictures"
  GamePaletteColoursPanelTip = 64,      // "Number of colours used in final Game Palette"

  OpenPictureTitle = 65,   // "Open Picture File"
  UntitledStyleFile = 66,  // "untitled.ysl"

  BusyPreparing = 67,        // "Preparing game.... Please wait."
  BusyOpening = 68,          // "Opening game.... Please wait."
  BusyClearing = 69,         // "Clearing picture to canvas colour....  Please wait."
  BusyLoading = 70,          // "Loading picture....  Please wait."
  BusyBlending = 71,         // "Blending graphics.... Please wait."
  BusyBuildingPreview = 72,  // "Building preview.... Please wait."
  BusyExporting = 73,        // "Exporting Style.... Please wait."
  BusyImporting = 74,        // "Importing Style.... Please wait."
  BusySaving = 75,           // "Saving to game.... Please wait."

  SelectColourTitle = 76,      // "Select Colour"
  SelectGameFolderTitle = 77,  // "Select Game Folder"
  ResolutionLabel = 78,        // "Resolution"
  SelectFolderTip = 79,        // "Select Folder"
  MoveUpTip = 80,              // "Move Up"
  SelectDriveTip = 81,         // "Select Drive"

  SettingsTitle = 82,            // "Settings"
  DisplayTransparentLabel = 83,  // "Display Transparent as"
  AutoTileSelectionLabel = 84,   // "Automatically invoke 'Tile Selection'"
  AutoSetTransparentLabel = 85,  // "Automatically  open 'Set Transparent' window."

  EditPaletteTitle = 86,           // "Edit Palette"
  CurrentColourLabel = 87,         // "Current Colour"
  SelectNewColourLabel = 88,       // "Select New Colour"
  UndoButton = 89,                 // "Undo"
  ChangeColourButton = 90,         // "Change Colour"
  AutoChangeButton = 91,           // "Auto Change"
  ShowColourPaletteTitle = 92,     // "Show Colour Palette"
  ShowLabel = 93,                  // "Show"
  ShowAllOption = 94,              // "All"
  ShowUsedOption = 95,             // "Used"
  SetTransparentColourTitle = 96,  // "Set Transparent Colour"
  SetButtonTextColourTitle = 97,   // "Set Button Text Colour"
  ButtonSampleLabel = 98,          // "Button Sample"
  TextColoursLabel = 99,           // "Text Colours"

  AboutTitle = 100,      // "About"
  VersionLabel = 101,    // "Version"
  LicenseHeading = 102,  // "LICENSE AGREEMENT"
  LicenseText = 103,     // "Qor Style Editor is free software: ... ABSOLUTELY NO WARRANTY."
  ReportBugsText = 104,  // "Please report possible bugs, ... Qor Fansites listed below."
  WebsiteFailed = 105,   // "Error in retrieving the website"

  // The error box: heading and the labels of its four lines.
  ErrorHeading = 106,           // "An error has occurred, try again!"
  ErrorNumberLabel = 107,       // "Error Number"
  ErrorDescriptionLabel = 108,  // "Description"
  ErrorSourceLabel = 109,       // "Error Source"
  CodeSourceLabel = 110,        // "Code Source"

  UnsavedStyle = 111,   // "The current style is changed but not yet saved! ..."
  NoBackupFiles = 112,  // "This game was opened before but none of ... present anymore! ..."
  SomeBackupFilesMissing = 113,  // "This game was opened before but some ... no longer present!..."
  StateFileInvalid = 114,        // "This game was opened before but ... no longer valid! ..."
  CorruptLanguage = 115,  // "Can not set the requested language, the language file is corrupted."
  OpenFailed = 116,       // "An error occured during opening the Game Files, please try again"
  BlendFailed = 117,      // "Blending of the ColourPalettes failed, please try again."
  NothingToExport = 118,  // "Nothing to export!"
  NothingToSave = 119,    // "Nothing to save!"
  OverwriteStyle = 120,   // "Do you wish to overwrite the existing style?"
  DifferentGameVersion = 121,  // "This style was created from a different Game Version, ..."
  FansiteCountry = 122,        // "Germany"

  // Added texts, English until a language file carries them.
  SavePreviewAsPng = 123,  // "&Save Preview as PNG..."
  // A style file named on the command line; %1 is the file.
  ImportStyleArgument = 124,  // "Import the style \"%1\" into this game?"
  NotAStyleFile = 125,        // "\"%1\" is not a Qor menu style file."
  StyleFileUnreadable = 126,  // "The style file \"%1\" cannot be found or read."
  // An interrupted change to a game's files was undone at opening.
  GameFilesRecovered = 127,  // "A change to this game's files did not finish ... as before it."
  // The settings file could not be written; %1 is the file, %2 the reason.
  SettingsNotSaved = 128,  // "Qor Style Editor's settings could not be saved ..."
  RestoreGameQuestion = 129,  // "Restore Game puts the game's original menu graphics back: ..."
  StyleSaved = 130,           // "The style was saved to the game." (status bar)
  // Why the game folder dialog refuses a folder.
  NoGameInFolder = 131,       // "There is no Qor game in this folder: ..."
  UnknownGameEdition = 132,   // "This folder holds a Qor game's data, but not the game ..."
  UnsupportedRelease = 133,   // "This release of Qor cannot be edited ..."
  // The Edit menu's history items; the edit's own name follows.
  Undo = 134,  // "&Undo"
  Redo = 135,  // "Red&o"
  // The steps the selection box's drags and arrow keys leave in the history.
  MoveSelection = 136,    // "Move Selection"
  PanSelection = 137,     // "Pan Picture"
  ResizeSelection = 138,  // "Resize Selection"
  // The settings dialog's choice of blend.
  BestQualityBlendLabel = 139,  // "Best-quality blend"
  BestQualityBlendNote = 140,   // "Chooses the free palette colours for the changed pictures."
  DitherBlendLabel = 141,       // "Dither the changed pictures"
  // The open and save dialogs' file kinds; %1 is a format's name.
  PictureFilesFilter = 142,  // "Picture Files"
  BitmapsFilter = 143,       // "Bitmaps"
  ImagesFilter = 144,        // "%1 Images"
  MetafilesFilter = 145,     // "Metafiles"
  IconsFilter = 146,         // "Icons"
  AllFilesFilter = 147,      // "All Files"
  StyleFilesFilter = 148,    // "Qor Menu Style"
  // Openings refused for the game folder's state; %1 is the file or folder.
  UnwritableGame = 149,      // "The game's file or folder %1 cannot be written. ..."
  RestoreDamagedGame = 150,  // "The files Qor Style Editor keeps in this game folder are damaged..."
};

constexpr int TextIndex(TextId id) { return static_cast<int>(id); }

}  // namespace qor
