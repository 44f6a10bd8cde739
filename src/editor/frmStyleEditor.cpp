/*
 * Builds the main window of the style editor and keeps it in step with the shared AppState, which
 * holds the game state, picture slots and command table. Command items and tool buttons go through
 * Run, which calls the stored handler and then copies the command table onto the widgets through
 * CommandStatesChanged. The core calls back through the interface registered in the constructor.
 * The view works in two ways: ShowContainer lays out a slot's canvas and selection box, while
 * DrawPreview paints onto the panel's surface. Slot positions are twips at 100 %, widget positions
 * are pixels.
 */
#include "editor/frmStyleEditor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QThread>
#include <QTimer>

#include "app/EditCommands.h"
#include "app/GameState.h"
#include "app/Language.h"
#include "app/Settings.h"
#include "app/WindowState.h"
#include "dialogs/HelpViewer.h"
#include "dialogs/frmBrowse.h"
#include "editor/Icons.h"
#include "engine/Drawing.h"
#include "engine/PictureBuffers.h"
#include "gamefiles/GameCommands.h"
#include "gamefiles/SaveToGame.h"
#include "platform/DibBlit.h"

namespace qor {
namespace {

const QString kTitle = QStringLiteral("Qor Style Editor");

// Whole pixels of a length in twips.
int Px(double twips) { return RoundHalfEven(twips / kTwipsPerPixelX); }
// Vertical lengths have their own scale, so heights and tops go through PxY and widths and lefts
// through Px.
int PxY(double twips) { return RoundHalfEven(twips / kTwipsPerPixelY); }

// In menu captions '&' marks the shortcut letter, but tool tips and window titles would not treat
// it that way: "&Open" becomes "Open".
QString WithoutMnemonics(QString text) { return text.remove(QLatin1Char('&')); }

// Red sits in the lowest byte, then green, then blue: 0x0080FF gives red 255, green 128, blue 0.
QColor ColourOf(PackedColour packed) {
  return QColor(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF);
}

// Gives the selection border its contrast with the canvas: white turns black, and (200, 10, 0)
// turns into (55, 245, 255).
QColor Inverse(const QColor& colour) {
  return QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue());
}

// Slot numbers outside this range have no canvas or selection to show, so the methods that lay out
// the editing view test this before they touch a slot.
bool IsPictureSlot(int slot) { return slot >= kFirstPictureSlot && slot <= kLastPictureSlot; }

// Stands for "no command" in AddItem and addMenu. An entry with it as state is not bound to the
// command table, and one with it as runs gets no connection to Run.
constexpr Command kUnbound = Command::Count;

// Outer window sizes in twips.
constexpr int kMinimumWidth = 8280;
constexpr int kMinimumHeight = 6210;
constexpr int kDefaultWidth = 9000;
constexpr int kDefaultHeight = 6800;

// Fills both the zoom menu and the combo box, so the two lists offer the same levels in the same
// order. LayoutZoomSlider has the ends 50 and 200 written into its formula and must change along
// with them.
constexpr int kZoomLevels[] = {50, 75, 100, 125, 150, 175, 200};

// Tool buttons 1 to 8: the command each runs and the text of its tool tip.
struct ToolDesign {
  // The entry in the command table that enables or disables the button. It is separate from the
  // command being run, so a button can be greyed independently of its menu item.
  Command state;
  Command runs;
  int tip;
};
// The position in this table is the button's number, which picks its icon, its object name and the
// places of the separators. Moving a row changes all three.
constexpr ToolDesign kTools[] = {
    {Command::tlbTool1, Command::mnuFileSave, 10},
    {Command::tlbTool2, Command::mnuEditBlend, 22},
    {Command::tlbTool3, Command::mnuEditLoad, 16},
    {Command::tlbTool4, Command::mnuEditSelectAll, 28},
    {Command::tlbTool5, Command::mnuViewPalette, 40},
    {Command::tlbTool6, Command::mnuEditClear, 18},
    {Command::tlbTool7, Command::mnuEditPalette, 20},
    {Command::tlbTool8, Command::mnuEditTransparent, 21},
};

// Indexed by mode number less one, so mode 4 is "Left Decoration". These captions stay as they are
// when the language changes; only the tool tips come from the language table.
const char* const kModeCaptions[] = {"Background",      "Buttons",          "Logo",
                                     "Left Decoration", "Right Decoration", "Mousepointer",
                                     "RizEzezi Logo",   "Button text",      "Preview"};
// Mode n takes language text 31 + n - 1, so mode 4 takes text 34, both for its menu item and for
// its button's tool tip.
constexpr int kFirstModeText = 31;

// Geometry of the tools bar's placeholder, in pixels from its left edge.
constexpr int kSwatchLeft = 4;
// Each offset builds on the one before: the combo box starts at 26 and the rule at 26 + 72 + 8 =
// 106.
constexpr int kComboLeft = kSwatchLeft + 22;
constexpr int kComboWidth = 72;
constexpr int kRuleLeft = kComboLeft + kComboWidth + 8;
constexpr int kRuleHeight = 4;
constexpr int kHandleWidth = 8;
constexpr int kHandleHeight = 19;

// Sets up one scroll bar of the preview from scratch or keeps it; returns the visible
// source extent.
int SetPreviewScrollBar(AppState& app, QScrollBar* bar, Command command, int inner, int extent,
                        double factor, bool reset) {
  // The extents are source pixels while inner is screen pixels; factor links the two.
  const PreviewAxis axis = FitPreviewAxis(inner, extent, factor);
  if (axis.Scrolls) {
    if (reset) {
      // The bar's signals are not blocked here, so setting the value can call DrawPreview again.
      // Its m_drawingPreview flag turns that call away.
      bar->setValue(0);
      bar->setMinimum(0);
      bar->setMaximum(axis.Maximum);
      bar->setPageStep(axis.LargeChange);
      bar->setSingleStep(axis.SmallChange);
      app.Commands.Enable(command, true);
      bar->setEnabled(true);
    }
    // Without reset the bar keeps its value and range, and only the visible extent is passed back
    // for drawing.
    return axis.Visible;
  }
  if (reset) {
    app.Commands.Disable(command);
    bar->setEnabled(false);
    if (bar->value() != 0) bar->setValue(0);
    // A bar with nothing to scroll shows no thumb.
    bar->setMaximum(0);
  }
  // When everything fits, the whole source extent is visible.
  return extent;
}

// Lays out one scroll bar of the editing view for a canvas extent and view extent in twips.
void FitContainerAxis(AppState& app, QScrollBar* bar, Command command, float view, float canvas,
                      float perPixel, float& scroll, float& scrollSet, bool reset) {
  // A change of value would otherwise run the scroll handler, which calls ShowContainer, which
  // calls this function again.
  const QSignalBlocker block(bar);
  if (canvas > view) {
    if (reset) {
      // Reset goes back to the canvas's left or top edge. Without it the slot's stored scroll is
      // left alone and only the bar's range is refitted.
      scroll = 0;
      bar->setValue(0);
      scrollSet = 1.0f;
    }
    bar->setMinimum(0);
    // The bar counts screen pixels. A canvas of 500 pixels in a view of 300 gives a maximum of
    // 200, a page of 300 and a single step of 30 + 1 = 31. The added 1 keeps the step from being
    // zero in a tiny view.
    bar->setMaximum(RoundHalfEven((canvas - view) / perPixel));
    bar->setPageStep(RoundHalfEven(view / perPixel));
    bar->setSingleStep(RoundHalfEven(view / perPixel / 10.0) + 1);
    app.Commands.Enable(command, true);
    bar->setEnabled(true);
  } else {
    // The command table has to agree with the bar, because CommandStatesChanged sets the bar's
    // enabled state from the table.
    app.Commands.Disable(command);
    bar->setEnabled(false);
    if (bar->value() != 0) bar->setValue(0);
    bar->setMaximum(0);
    // A canvas that fits has nothing to scroll, so the slot's offset goes back to the bar's value,
    // now 0.
    scroll = static_cast<float>(bar->value());
  }
}

}  // namespace

frmStyleEditor::frmStyleEditor(AppState& app, QWidget* parent) : QMainWindow(parent), m_app(app) {
  setObjectName(QStringLiteral("frmStyleEditor"));
  setWindowTitle(kTitle);
  // The toolbars' own show/hide menu would appear on a right click over them.
  setContextMenuPolicy(Qt::NoContextMenu);
  // PaintLogo draws this whenever the view is laid out with no game open.
  m_logo = ProgramLogo();

  // The three builders also fill the lists of bound actions, widgets and texts that ApplyTexts and
  // CommandStatesChanged walk through, so they have to run before either of those.
  BuildMenus();
  BuildToolBars();
  BuildView();
  m_stbStatus = new StatusPanels(this);
  setStatusBar(m_stbStatus);
  SetHandlers();
  // This takes the outer minimum as the inner one for now. FitFrame subtracts the frame once the
  // window is shown.
  setMinimumSize(Px(kMinimumWidth), PxY(kMinimumHeight));

  // From here on the core can call back into this window, so the menus, bars, view and status
  // panels are complete by this point.
  m_app.SetUserInterface(this);
  InitWindowState(m_app);
  RestorePlacement();
  CloseGame(m_app);
  ApplyTexts();
}

frmStyleEditor::~frmStyleEditor() {
  // Override cursors form a stack shared by the whole application, so one left pushed would
  // outlive the window.
  if (m_busyCursor) QApplication::restoreOverrideCursor();
  // The state object is only referenced here and can outlive the window, so it must not keep a
  // pointer to it.
  m_app.SetUserInterface(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Construction

QAction* frmStyleEditor::AddItem(QMenu* menu, const char* name, int text, Command state,
                                 Command runs) {
  // The action is created without a caption. Its text index goes into m_itemTexts, and ApplyTexts
  // fills in the caption for the current language. The window owns the action; the menu only lists
  // it.
  auto* action = new QAction(this);
  action->setObjectName(QString::fromLatin1(name));
  menu->addAction(action);
  // State and runs may differ: a context item follows its own entry in the command table but runs
  // the command of the edit or view menu.
  if (state != kUnbound) m_boundActions.emplace_back(state, action);
  if (text >= 0) m_itemTexts.emplace_back(action, text);
  if (runs != kUnbound) {
    connect(action, &QAction::triggered, this, [this, runs] { Run(runs); });
  }
  return action;
}

QAction* frmStyleEditor::AddContextItem(const char* name, int text, Command state, Command runs) {
  return AddItem(m_mnuContext, name, text, state, runs);
}

void frmStyleEditor::BuildMenus() {
  auto addMenu = [this](QMenu* parentMenu, const char* name, int text, Command state) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QString::fromLatin1(name));
    // A menu is shown in its parent through its menuAction, so that action gets the name, the
    // caption and the enabled state.
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    // Without a parent menu the new menu goes on the menu bar.
    if (parentMenu) {
      parentMenu->addMenu(menu);
    } else {
      menuBar()->addMenu(menu);
    }
    m_itemTexts.emplace_back(menu->menuAction(), text);
    if (state != kUnbound) m_boundActions.emplace_back(state, menu->menuAction());
    return menu;
  };

  QMenu* file = addMenu(nullptr, "mnuFile", 7, kUnbound);
  AddItem(file, "mnuFileOpen", 8, Command::mnuFileOpen, Command::mnuFileOpen);
  AddItem(file, "mnuFileClose", 9, Command::mnuFileClose, Command::mnuFileClose);
  file->addSeparator();
  AddItem(file, "mnuFileSave", 10, Command::mnuFileSave, Command::mnuFileSave);
  AddItem(file, "mnuFileExport", 11, Command::mnuFileExport, Command::mnuFileExport);
  AddItem(file, "mnuFileImport", 12, Command::mnuFileImport, Command::mnuFileImport);
  file->addSeparator();
  AddItem(file, "mnuFileRestore", 13, Command::mnuFileRestore, Command::mnuFileRestore);
  file->addSeparator();
  AddItem(file, "mnuFileExit", 14, Command::mnuFileExit, Command::mnuFileExit);

  m_mnuEdit = addMenu(nullptr, "mnuEdit", 15, Command::mnuEdit);
  AddItem(m_mnuEdit, "mnuEditLoad", 16, Command::mnuEditLoad, Command::mnuEditLoad);
  AddItem(m_mnuEdit, "mnuEditReload", 17, Command::mnuEditReload, Command::mnuEditReload);
  AddItem(m_mnuEdit, "mnuEditClear", 18, Command::mnuEditClear, Command::mnuEditClear);
  m_mnuEdit->addSeparator();
  AddItem(m_mnuEdit, "mnuEditSetCanvasColour", 19, Command::mnuEditSetCanvasColour,
          Command::mnuEditSetCanvasColour);
  AddItem(m_mnuEdit, "mnuEditPalette", 20, Command::mnuEditPalette, Command::mnuEditPalette);
  AddItem(m_mnuEdit, "mnuEditTransparent", 21, Command::mnuEditTransparent,
          Command::mnuEditTransparent);
  AddItem(m_mnuEdit, "mnuEditBlend", 22, Command::mnuEditBlend, Command::mnuEditBlend);
  m_mnuEdit->addSeparator();
  m_mnuEditSizePicture = addMenu(m_mnuEdit, "mnuEditSizePicture", 23, Command::mnuEditSizePicture);
  AddItem(m_mnuEditSizePicture, "mnuEditResizeFill", 24, Command::mnuEditResizeFill,
          Command::mnuEditResizeFill);
  AddItem(m_mnuEditSizePicture, "mnuEditResizeFit", 25, Command::mnuEditResizeFit,
          Command::mnuEditResizeFit);
  AddItem(m_mnuEdit, "mnuEditTile", 26, Command::mnuEditTile, Command::mnuEditTile);
  AddItem(m_mnuEdit, "mnuEditDistribute", 27, Command::mnuEditDistribute,
          Command::mnuEditDistribute);
  m_mnuEdit->addSeparator();
  AddItem(m_mnuEdit, "mnuEditSelectAll", 28, Command::mnuEditSelectAll, Command::mnuEditSelectAll);

  m_mnuView = addMenu(nullptr, "mnuView", 29, Command::mnuView);
  AddItem(m_mnuView, "mnuViewNormalSize", 30, Command::mnuViewNormalSize,
          Command::mnuViewNormalSize);
  m_mnuView->addSeparator();
  for (int n = 1; n <= kModeCount; ++n) {
    // Mode items are not bound to a command. CommandStatesChanged takes their visibility and
    // enabled state from the mode table through m_modeItems, whose order must follow the mode
    // numbers.
    QAction* item = AddItem(m_mnuView, "mnuViewMode", kFirstModeText + n - 1, kUnbound, kUnbound);
    item->setObjectName(QStringLiteral("mnuViewMode%1").arg(n));
    connect(item, &QAction::triggered, this, [this, n] { SwitchMode(m_app, n); });
    m_modeItems.push_back(item);
  }
  m_mnuView->addSeparator();
  AddItem(m_mnuView, "mnuViewPalette", 40, Command::mnuViewPalette, Command::mnuViewPalette);
  m_mnuViewZoom = addMenu(m_mnuView, "mnuViewZoom", 41, Command::mnuViewZoom);
  QAction* fit = AddItem(m_mnuView, "mnuViewFit", 42, Command::mnuViewFit, Command::mnuViewFit);
  // A click toggles the mark by itself. The refresh at the end of Run then sets it to what the
  // command table says.
  fit->setCheckable(true);

  QMenu* options = addMenu(nullptr, "mnuOptions", 43, kUnbound);
  m_mnuOptionsLanguage = addMenu(options, "mnuOptionsLanguage", 44, kUnbound);
  for (int i = 0; i < 2; ++i) {
    auto* item = new QAction(this);
    item->setObjectName(QStringLiteral("mnuOptionsLanguageSet%1").arg(i));
    item->setCheckable(true);
    m_mnuOptionsLanguage->addAction(item);
    // The item's index is also the language's index, both here and where ApplyTexts looks up its
    // name.
    connect(item, &QAction::triggered, this, [this, i] { ChooseLanguage(i); });
    m_languageItems.push_back(item);
  }
  // Only English is offered; the second language item stays out of reach.
  m_languageItems[1]->setVisible(false);
  m_languageItems[1]->setEnabled(false);
  AddItem(options, "mnuOptionsSettings", 45, kUnbound, kUnbound);

  QMenu* help = addMenu(nullptr, "mnuHelp", 46, kUnbound);
  const std::pair<const char*, HelpTopic> topics[] = {{"mnuHelpContents", HelpTopic::Contents},
                                                      {"mnuHelpIndex", HelpTopic::Index},
                                                      {"mnuHelpSearch", HelpTopic::Search}};
  // The topics take consecutive texts: Contents 47, Index 48 and Search 49. The order of the array
  // therefore decides the captions.
  int text = 47;
  for (const auto& [name, topic] : topics) {
    QAction* item = AddItem(help, name, text++, kUnbound, kUnbound);
    // The topic is copied into a capture of its own, because C++17 does not let a lambda capture a
    // structured binding by name.
    connect(item, &QAction::triggered, this,
            [this, topic = topic] { ShowHelp(static_cast<int>(topic)); });
  }
  help->addSeparator();
  AddItem(help, "mnuHelpAbout", 50, kUnbound, kUnbound);

  // Has to exist before the first AddContextItem, which adds to it. It hangs on no menu bar:
  // eventFilter pops it up over the canvas and the selection box.
  m_mnuContext = new QMenu(this);
  m_mnuContext->setObjectName(QStringLiteral("mnuContext"));
  AddContextItem("mnuContextLoad", 16, Command::mnuContextLoad, Command::mnuEditLoad);
  AddContextItem("mnuContextReLoad", 17, Command::mnuContextReLoad, Command::mnuEditReload);
  AddContextItem("mnuContextClear", 18, Command::mnuContextClear, Command::mnuEditClear);
  m_mnuContext->addSeparator();
  AddContextItem("mnuContextEditPalette", 20, Command::mnuContextEditPalette,
                 Command::mnuEditPalette);
  AddContextItem("mnuContextSetTransparent", 21, Command::mnuContextSetTransparent,
                 Command::mnuEditTransparent);
  AddContextItem("mnuContextBlend", 22, Command::mnuContextBlend, Command::mnuEditBlend);
  m_mnuContext->addSeparator();
  AddContextItem("mnuContextViewNormalSize", 30, Command::mnuContextViewNormalSize,
                 Command::mnuViewNormalSize);
  AddContextItem("mnuContextShowPalette", 40, Command::mnuContextShowPalette,
                 Command::mnuViewPalette);
  m_mnuContext->addSeparator();
  AddContextItem("mnuContextSelectAll", 28, Command::mnuContextSelectAll,
                 Command::mnuEditSelectAll);
  QAction* fitScreen =
      AddContextItem("mnuContextFitScreen", 42, Command::mnuContextFitScreen, Command::mnuViewFit);
  fitScreen->setCheckable(true);
}

void frmStyleEditor::BuildToolBars() {
  m_tlbTools = new QToolBar(this);
  m_tlbTools->setObjectName(QStringLiteral("tlbTools"));
  m_tlbTools->setMovable(false);
  m_tlbTools->setFloatable(false);
  m_tlbTools->setIconSize(QSize(16, 16));
  m_tlbTools->setFixedHeight(PxY(420));
  addToolBar(Qt::TopToolBarArea, m_tlbTools);
  m_boundWidgets.emplace_back(Command::tlbTools, m_tlbTools);
  int number = 1;
  for (const ToolDesign& tool : kTools) {
    // The text is empty at first; ApplyTexts fills it from the tool tip.
    auto* button = new QAction(ToolIcon(number), QString(), this);
    button->setObjectName(QStringLiteral("tlbToolsButton%1").arg(number));
    m_tlbTools->addAction(button);
    const Command runs = tool.runs;
    connect(button, &QAction::triggered, this, [this, runs] { Run(runs); });
    m_boundActions.emplace_back(tool.state, button);
    m_toolTips.emplace_back(button, tool.tip);
    m_toolButtons.push_back(button);
    // The save and blend buttons stand apart from the picture commands.
    if (number == 2 || number == 8) m_tlbTools->addSeparator();
    ++number;
  }

  // Button 9 hosts the canvas colour, the zoom combo box and the zoom slider.
  m_toolPlaceholder = new QWidget(m_tlbTools);
  m_toolPlaceholder->setObjectName(QStringLiteral("tlbToolsButton9"));
  m_toolPlaceholder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  m_toolPlaceholder->setFixedHeight(24);
  m_toolPlaceholder->setMinimumWidth(kRuleLeft + 40);
  // Its resize events lead to LayoutZoomSlider, which refits the rule and handle to the new width.
  m_toolPlaceholder->installEventFilter(this);
  m_tlbTools->addWidget(m_toolPlaceholder);

  m_txbCanvasColor = new ColourSwatch(m_toolPlaceholder);
  m_txbCanvasColor->setObjectName(QStringLiteral("txbCanvasColor"));
  m_txbCanvasColor->setGeometry(kSwatchLeft, 1, Px(315), PxY(315));
  connect(m_txbCanvasColor, &ColourSwatch::Clicked, this,
          [this] { Run(Command::mnuEditSetCanvasColour); });
  m_boundWidgets.emplace_back(Command::txbCanvasColor, m_txbCanvasColor);
  m_toolTips.emplace_back(m_txbCanvasColor, 51);

  m_cboZoom = new QComboBox(m_toolPlaceholder);
  m_cboZoom->setObjectName(QStringLiteral("cboZoom"));
  m_cboZoom->setEditable(true);
  // A typed value must not become a new entry in the list of levels.
  m_cboZoom->setInsertPolicy(QComboBox::NoInsert);
  m_cboZoom->setGeometry(kComboLeft, 0, kComboWidth, 23);
  m_boundWidgets.emplace_back(Command::cboZoom, m_cboZoom);
  m_toolTips.emplace_back(m_cboZoom, 52);

  m_pbxZoomRule = new QFrame(m_toolPlaceholder);
  m_pbxZoomRule->setObjectName(QStringLiteral("pbxZoomRule"));
  m_pbxZoomRule->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // The rule's and handle's places here are provisional; LayoutZoomSlider sets them from the
  // placeholder's real size.
  m_pbxZoomRule->setGeometry(kRuleLeft, 10, Px(1155), kRuleHeight);

  auto* handle = new QPushButton(m_toolPlaceholder);
  handle->setObjectName(QStringLiteral("cmdZoomHandle"));
  // Keeps the keyboard focus where it is when the handle is pressed.
  handle->setFocusPolicy(Qt::NoFocus);
  handle->setFixedSize(kHandleWidth, kHandleHeight);
  handle->move(kRuleLeft, 2);
  m_cmdZoomHandle = handle;
  m_boundWidgets.emplace_back(Command::cmdZoomHandle, m_cmdZoomHandle);
  m_toolTips.emplace_back(m_cmdZoomHandle, 53);

  // Puts the mode buttons on a row of their own below the tools.
  addToolBarBreak(Qt::TopToolBarArea);
  m_tlbMode = new QToolBar(this);
  m_tlbMode->setObjectName(QStringLiteral("tlbMode"));
  m_tlbMode->setMovable(false);
  m_tlbMode->setFloatable(false);
  m_tlbMode->setIconSize(QSize(18, 18));
  QFont captions = m_tlbMode->font();
  captions.setPointSizeF(8);
  m_tlbMode->setFont(captions);
  m_tlbMode->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  m_tlbMode->setFixedHeight(PxY(660));
  addToolBar(Qt::TopToolBarArea, m_tlbMode);
  m_boundWidgets.emplace_back(Command::tlbMode, m_tlbMode);
  for (int n = 1; n <= kModeCount; ++n) {
    auto* button = new QAction(ModeIcon(n), QString::fromLatin1(kModeCaptions[n - 1]), this);
    button->setObjectName(QStringLiteral("tlbModeButton%1").arg(n));
    button->setCheckable(true);
    m_tlbMode->addAction(button);
    connect(button, &QAction::triggered, this, [this, n] { SwitchMode(m_app, n); });
    m_toolTips.emplace_back(button, kFirstModeText + n - 1);
    // ModeButton(n) relies on the buttons being stored in mode order.
    m_modeButtons.push_back(button);
  }

  // Fill the zoom lists.
  m_cboZoom->clear();
  int item = 1;
  for (const int level : kZoomLevels) {
    const QString text = QStringLiteral("%1 %").arg(level);
    auto* zoomItem = new QAction(text, this);
    // Names run with the list, from mnuViewZoomLevel1 for 50 % to mnuViewZoomLevel7 for 200 %.
    zoomItem->setObjectName(QStringLiteral("mnuViewZoomLevel%1").arg(item++));
    m_mnuViewZoom->addAction(zoomItem);
    m_zoomItems.push_back(zoomItem);
    m_cboZoom->addItem(text);
  }
}

void frmStyleEditor::BuildView() {
  m_viewArea = new QWidget(this);
  m_viewArea->setObjectName(QStringLiteral("viewArea"));
  // Resizing this area is what triggers LayoutView.
  m_viewArea->installEventFilter(this);
  setCentralWidget(m_viewArea);

  m_pbxPanel = new ViewPanel(m_viewArea);
  m_pbxPanel->setObjectName(QStringLiteral("pbxPanel"));
  PanelSurface* surface = m_pbxPanel->Surface();
  QPalette backdrop = surface->palette();
  backdrop.setColor(QPalette::Window, QColor(0x74, 0x78, 0x80));
  surface->setPalette(backdrop);

  // The container is a child of the surface and gets clipped by it. Scrolling moves the container,
  // and the canvas and selection box inside it move along without changing their own positions.
  m_pbxContainer = new QWidget(surface);
  m_pbxContainer->setObjectName(QStringLiteral("pbxContainer"));
  m_pbxContainer->hide();
  m_pbxCanvas = new QWidget(m_pbxContainer);
  m_pbxCanvas->setObjectName(QStringLiteral("pbxCanvas"));
  m_pbxCanvas->setAutoFillBackground(true);
  // Lets the canvas take the focus on a click, so that the Insert and Delete keys handled in
  // eventFilter reach it.
  m_pbxCanvas->setFocusPolicy(Qt::ClickFocus);
  m_pbxCanvas->installEventFilter(this);
  // A sibling of the canvas rather than its child, so its position is counted from the container's
  // corner. ShowContainer raises it above the canvas.
  m_pbxSelection = new SelectionBox(m_pbxContainer);
  m_pbxSelection->setObjectName(QStringLiteral("pbxSelection"));
  m_pbxSelection->installEventFilter(this);

  // The busy label lies on the surface, outside the container, so ShowBusy can hide the container
  // and still show the label.
  m_lblInfo = new QLabel(surface);
  m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
  QFont busyFont;
  busyFont.setFamilies(
      {QStringLiteral("MS Serif"), QStringLiteral("DejaVu Serif"), QStringLiteral("serif")});
  busyFont.setPointSizeF(9.75);
  busyFont.setBold(true);
  m_lblInfo->setFont(busyFont);
  m_lblInfo->setAutoFillBackground(true);
  m_lblInfo->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  m_lblInfo->setMargin(8);
  m_lblInfo->hide();

  m_hsbPicture = new QScrollBar(Qt::Horizontal, m_viewArea);
  m_hsbPicture->setObjectName(QStringLiteral("hsbPicture"));
  m_vsbPicture = new QScrollBar(Qt::Vertical, m_viewArea);
  m_vsbPicture->setObjectName(QStringLiteral("vsbPicture"));
  m_boundWidgets.emplace_back(Command::hsbPicture, m_hsbPicture);
  m_boundWidgets.emplace_back(Command::vsbPicture, m_vsbPicture);
  // One handler serves both bars; the pointer to member selects ScrollX or ScrollY.
  auto scrolled = [this](QScrollBar* bar, float PictureSlot::*offset, float perPixel) {
    if (m_app.Game.PreviewActive) {
      DrawPreview(false);
      return;
    }
    if (!IsPictureSlot(m_app.Game.CurrentSlot)) return;
    // The slot stores the container's offset in twips, so it is zero or negative: a bar at 40
    // stores -40 pixels' worth, and ShowContainer then moves the container to -40.
    m_app.Slot(m_app.Game.CurrentSlot).*offset = -static_cast<float>(bar->value()) * perPixel;
    // False keeps the offset just stored; true would set it back to zero.
    ShowContainer(false);
  };
  connect(m_hsbPicture, &QScrollBar::valueChanged, this,
          [this, scrolled] { scrolled(m_hsbPicture, &PictureSlot::ScrollX, kTwipsPerPixelX); });
  connect(m_vsbPicture, &QScrollBar::valueChanged, this,
          [this, scrolled] { scrolled(m_vsbPicture, &PictureSlot::ScrollY, kTwipsPerPixelY); });
}

void frmStyleEditor::SetHandlers() {
  m_handlers[Command::mnuFileOpen] = [this] { mnuFileOpen(m_app); };
  m_handlers[Command::mnuFileClose] = [this] { mnuFileClose(m_app); };
  m_handlers[Command::mnuFileSave] = [this] { mnuFileSave(m_app); };
  m_handlers[Command::mnuFileRestore] = [this] { mnuFileRestore(m_app); };
  m_handlers[Command::mnuEditBlend] = [this] { mnuEditBlend(m_app); };
  // Once mnuFileExit has agreed, CloseWindow closes without asking again.
  m_handlers[Command::mnuFileExit] = [this] {
    if (mnuFileExit(m_app)) CloseWindow();
  };
}

void frmStyleEditor::Run(Command command) {
  // A closed window no longer runs commands, even if an action still fires.
  if (m_closed) return;
  const auto handler = m_handlers.find(command);
  if (handler != m_handlers.end()) handler->second();
  // Check marks toggled by a click come back from the command table.
  if (!m_closed) CommandStatesChanged();
}

// ---------------------------------------------------------------------------------------------
// Placement, activation and layout

void frmStyleEditor::RestorePlacement() {
  // Settings are text. LeadingNumber turns them into a number, which is then rounded to a whole
  // one.
  auto number = [this](const char* key) {
    return RoundHalfEven(LeadingNumber(ReadSetting(m_app, QString::fromLatin1(key))));
  };
  // The same codes that SavePlacement writes: 1 for minimised, 2 for maximised, 0 for normal. The
  // four lengths are in twips and describe the window with its frame.
  const int state = number("ClientState");
  const int top = number("ClientTop");
  const int left = number("ClientLeft");
  const int width = number("ClientWidth");
  const int height = number("ClientHeight");

  // Any state other than minimised or maximised counts as a normal window.
  if (state != 1 && state != 2) {
    // A width of 0 means that no usable placement is stored, and the default size is centred
    // instead.
    if (width != 0) {
      m_outerPlacement = QRect(Px(left), PxY(top), Px(width), PxY(height));
    } else {
      const QSize size(Px(kDefaultWidth), PxY(kDefaultHeight));
      QPoint corner;
      if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Half of the free space goes on each side: a window 600 pixels wide on a screen of 1920
        // starts at 660.
        const QSize free = screen->size() - size;
        corner = QPoint(free.width() / 2, free.height() / 2);
      }
      m_outerPlacement = QRect(corner, size);
    }
    // The frame isn't known yet, so the outer size is used as the inner one for now.
    // m_outerPlacement is kept for FitFrame to correct it.
    move(m_outerPlacement.topLeft());
    resize(m_outerPlacement.size());
    return;
  }
  // A minimised or maximised window keeps the default normal size for when it is restored.
  resize(Px(kDefaultWidth), PxY(kDefaultHeight));
  // m_outerPlacement stays null on this path, so FitFrame adjusts the minimum and leaves the size
  // alone.
  setWindowState(state == 1 ? Qt::WindowMinimized : Qt::WindowMaximized);
}

// The stored sizes are outer sizes; once the window manager's frame is known the inner size
// is made to fit them.
void frmStyleEditor::FitFrame() {
  // The difference between outer and inner size: with a frame of 8 by 32 pixels, the minimum
  // inside is 8 narrower and 32 lower than the outer minimum.
  const QSize frame = frameGeometry().size() - geometry().size();
  setMinimumSize(Px(kMinimumWidth) - frame.width(), PxY(kMinimumHeight) - frame.height());
  if (m_outerPlacement.isNull() || windowState() != Qt::WindowNoState) return;
  // Without a frame, inner and outer size are the same and RestorePlacement has already set them.
  if (!frame.isNull()) {
    resize(m_outerPlacement.size() - frame);
    // Moving a top-level window places its frame's corner, so the position needs no correction,
    // unlike the size.
    move(m_outerPlacement.topLeft());
  }
  // Cleared so that the stored placement is applied only once and can't undo a later move by the
  // user.
  m_outerPlacement = QRect();
}

void frmStyleEditor::SavePlacement() {
  int state = 0;
  if (isMinimized()) {
    state = 1;
  } else if (isMaximized()) {
    state = 2;
  }
  // The outer rectangle, as RestorePlacement expects. Storing the inner one would shrink the
  // window by its frame at each start.
  const QRect outer = frameGeometry();
  auto write = [this](const char* key, double value) {
    WriteSetting(m_app, QString::fromLatin1(key), QString::number(RoundHalfEven(value)));
  };
  // The keys must match those read in RestorePlacement. The place is written in every state,
  // although a minimised or maximised window is restored at the default size.
  write("ClientState", state);
  write("ClientTop", outer.top() * kTwipsPerPixelY);
  write("ClientLeft", outer.left() * kTwipsPerPixelX);
  write("ClientWidth", outer.width() * kTwipsPerPixelX);
  write("ClientHeight", outer.height() * kTwipsPerPixelY);
}

// Fetches every caption and tool tip again from the current language table, then refreshes the
// command states and the layout. It can be called repeatedly: at construction, at the first show,
// after a change of language and on return from one of the program's own windows.
void frmStyleEditor::ApplyTexts() {
  setWindowTitle(kTitle);
  const LanguageTable& language = m_app.Language;
  for (const auto& [action, text] : m_itemTexts) action->setText(language[text]);
  // The list holds both actions and widgets. They share no class with a tool tip setter, so the
  // cast decides which one to call.
  for (const auto& [object, text] : m_toolTips) {
    const QString tip = WithoutMnemonics(language[text]);
    if (auto* action = qobject_cast<QAction*>(object)) {
      action->setToolTip(tip);
    } else if (auto* widget = qobject_cast<QWidget*>(object)) {
      widget->setToolTip(tip);
    }
  }
  // Icon-only buttons still carry their command's name, for screen readers.
  for (QAction* button : m_toolButtons) button->setText(button->toolTip());
  // Pairs of status panel and language text. Panels 9 and 10 are not in the list and get no tool
  // tip.
  constexpr int kPanelTips[][2] = {{1, 54}, {2, 55}, {3, 56},  {4, 57},  {5, 58}, {6, 59},
                                   {7, 60}, {8, 61}, {11, 62}, {12, 63}, {13, 64}};
  for (const auto& [panel, text] : kPanelTips)
    m_stbStatus->Panel(panel)->setToolTip(language[text]);
  for (int i = 0; i < static_cast<int>(m_languageItems.size()); ++i) {
    // A language item beyond the end of the list of names gets an empty caption.
    m_languageItems[static_cast<std::size_t>(i)]->setText(
        i < language.Names.size() ? language.Names[i] : QString());
  }
  CommandStatesChanged();
  LayoutView();
  update();
}

bool frmStyleEditor::event(QEvent* event) {
  if (event->type() == QEvent::ActivationChange) {
    if (isActiveWindow()) {
      // Only a return from one of the program's own windows counts as activation.
      if (m_lostToOwnWindow) {
        m_lostToOwnWindow = false;
        ApplyTexts();
      }
    } else {
      // When this window loses activation, activeWindow() is null if another program took over and
      // set if one of our own windows did. Returning from a dialog thus refreshes the texts, while
      // switching programs does not.
      m_lostToOwnWindow = QApplication::activeWindow() != nullptr;
    }
  }
  return QMainWindow::event(event);
}

void frmStyleEditor::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Show events come again, for example when a minimised window is restored; the set-up below
  // belongs to the first one only.
  if (m_shown) return;
  m_shown = true;
  ApplyTexts();
  // Queued, so the frame is measured after the show event has been handled rather than in the
  // middle of it.
  QTimer::singleShot(0, this, [this] { FitFrame(); });
}

void frmStyleEditor::closeEvent(QCloseEvent* event) {
  // The work below is done once; a further close of the same window is simply accepted.
  if (m_closed) {
    event->accept();
    return;
  }
  // QueryCloseWindow can refuse the close, and then nothing has been saved or freed yet. A close
  // started by CloseWindow skips the question.
  if (!m_closingByProgram && !QueryCloseWindow(m_app)) {
    event->ignore();
    return;
  }
  SavePlacement();
  FreeDIB(m_app, -1);
  // From here on Run and CloseWindow do nothing.
  m_closed = true;
  if (m_helpViewer) m_helpViewer->close();
  event->accept();
}

// Watches the view area and the placeholder for resizes, and the canvas and selection box for
// right clicks and keys. Returning true stops the event from reaching the widget; everything else
// goes on to the base class.
bool frmStyleEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_viewArea && event->type() == QEvent::Resize) {
    LayoutView();
  } else if (watched == m_toolPlaceholder && event->type() == QEvent::Resize) {
    LayoutZoomSlider();
  } else if (watched == m_pbxCanvas || watched == m_pbxSelection) {
    if (event->type() == QEvent::MouseButtonPress) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton) {
        // popup() returns at once; the chosen item arrives later through its action's signal.
        m_mnuContext->popup(mouse->globalPosition().toPoint());
        return true;
      }
    } else if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // The keys go through Run like the menu items, so the command states are refreshed after
      // them too.
      if (key->key() == Qt::Key_Insert) {
        Run(Command::mnuEditLoad);
        return true;
      }
      if (key->key() == Qt::Key_Delete) {
        Run(Command::mnuEditClear);
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void frmStyleEditor::LayoutZoomSlider() {
  // A placeholder 186 pixels wide gives a rule of 186 - 106 - 4 = 76. The lower limit of three
  // handle widths, 24, keeps some travel in a narrow bar.
  const int ruleWidth = std::max(kHandleWidth * 3, m_toolPlaceholder->width() - kRuleLeft - 4);
  m_pbxZoomRule->setGeometry(kRuleLeft, (m_toolPlaceholder->height() - kRuleHeight) / 2, ruleWidth,
                             kRuleHeight);
  // The handle's travel is the rule less the handle itself, so its right edge meets the end of the
  // rule at 200 %.
  m_zoomSpan = ruleWidth - kHandleWidth;
  const int level = m_app.Game.ZoomLevel;
  // Maps 50 to 200 % onto the travel. With a span of 68, level 125 gives 75 / 150 * 68 = 34, so
  // the handle stands at 106 + 34 = 140.
  m_cmdZoomHandle->move(kRuleLeft + RoundHalfEven((level - 50) / 150.0 * m_zoomSpan),
                        (m_toolPlaceholder->height() - kHandleHeight) / 2);
  // Handle and rule overlap as siblings, and the handle has to stay on top.
  m_cmdZoomHandle->raise();
  m_cboZoom->setEditText(QStringLiteral("%1 %").arg(level));
}

void frmStyleEditor::LayoutView() {
  // A minimised window has no useful size to lay out.
  if (isMinimized()) return;
  const QSize area = m_viewArea->size();
  const int bar = Px(240);
  const int top = PxY(20);
  // Leaves room at the right for the vertical bar and a margin. A very small area gives 0 instead
  // of a negative width.
  const int panelWidth = std::max(0, area.width() - bar - Px(50));
  const int panelHeight = std::max(0, area.height() - bar - PxY(50));
  m_pbxPanel->setGeometry(0, top, panelWidth, panelHeight);
  // Set directly as well as in the panel's resizeEvent, because a hidden widget gets that event
  // only when it is shown, and the drawing below reads the surface's size.
  m_pbxPanel->Surface()->setGeometry(m_pbxPanel->contentsRect());
  m_hsbPicture->setGeometry(0, top + panelHeight, panelWidth, bar);
  m_vsbPicture->setGeometry(panelWidth, top, bar, panelHeight);
  LayoutZoomSlider();

  const GameState& game = m_app.Game;
  // Needs both an open game and a filled buffer. With a game open but an empty buffer, the view
  // stays as it was.
  if (game.GameOpen && !m_app.Buffer(game.CurrentSlot).IsEmpty()) {
    if (game.PreviewActive) {
      DrawPreview(false);
    } else {
      // Resizing the editing view scrolls it back to the top left corner, while the preview above
      // keeps its scroll position.
      ShowContainer(true);
    }
  }
  if (!game.GameOpen) {
    // Clears what a closed game may have left behind before the logo is centred in the new size.
    ClearView();
    PaintLogo();
  }
}

void frmStyleEditor::PaintLogo() {
  const QSize inner = Surface()->size();
  // A logo larger than the surface gets a negative offset and is cut off on both sides.
  const QPoint at(RoundHalfEven((inner.width() - m_logo.width()) / 2.0),
                  RoundHalfEven((inner.height() - m_logo.height()) / 2.0));
  Surface()->SetPicture(m_logo, at);
}

// ---------------------------------------------------------------------------------------------
// What the core asks of the window

int frmStyleEditor::ShowMessage(const QString& text, int style) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (style & 0x70) {
    case 16:
      icon = QMessageBox::Critical;
      break;
    case 32:
      icon = QMessageBox::Question;
      break;
    case 48:
      icon = QMessageBox::Warning;
      break;
    case 64:
      icon = QMessageBox::Information;
      break;
    default:
      break;
  }
  QMessageBox box(icon, kTitle, text, QMessageBox::NoButton, this);
  box.setObjectName(QStringLiteral("msgBox"));
  struct Choice {
    int code;
    QMessageBox::StandardButton button;
  };
  std::vector<Choice> choices;
  switch (style & 0x0F) {
    case 3:
      choices = {{kResultYes, QMessageBox::Yes},
                 {kResultNo, QMessageBox::No},
                 {kResultCancel, QMessageBox::Cancel}};
      break;
    case 4:
      choices = {{kResultYes, QMessageBox::Yes}, {kResultNo, QMessageBox::No}};
      break;
    default:
      // Any other button value shows a single OK.
      choices = {{kResultOk, QMessageBox::Ok}};
      break;
  }
  for (const Choice& choice : choices) box.addButton(choice.button);
  // The user has to answer, so the wait cursor goes first. Clearing the flag keeps HideBusy from
  // popping a cursor that is no longer there.
  if (m_busyCursor) {
    QApplication::restoreOverrideCursor();
    m_busyCursor = false;
  }
  const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
  for (const Choice& choice : choices) {
    if (choice.button == pressed) return choice.code;
  }
  // Closing the box counts as its escape button.
  return choices.size() == 3 ? kResultCancel : (choices.size() == 2 ? kResultNo : kResultOk);
}

// Replaces the view by a centred message while the core works. HideBusy is its counterpart and
// brings back what was hidden here.
void frmStyleEditor::ShowBusy(const QString& text) {
  if (m_app.Game.PreviewActive) {
    // The preview lives on the surface, so it is cleared here and drawn again by HideBusy.
    Surface()->ClearPicture();
  } else {
    // Only a view that was showing comes back at HideBusy; a second ShowBusy keeps that.
    if (!m_pbxContainer->isHidden()) m_viewHiddenByBusy = true;
    m_pbxContainer->hide();
  }
  m_lblInfo->setText(text);
  // The label has to take the size of its new text before it can be centred.
  m_lblInfo->adjustSize();
  const QSize inner = Surface()->size();
  m_lblInfo->move((inner.width() - m_lblInfo->width()) / 2,
                  (inner.height() - m_lblInfo->height()) / 2);
  m_lblInfo->raise();
  m_lblInfo->show();
  // Pushed only once however often ShowBusy is called, since HideBusy pops a single cursor.
  if (!m_busyCursor) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_busyCursor = true;
  }
  // The work that follows may block the event loop, so the label gets time to appear on screen
  // first.
  Pause(50);
  Repaint();
}

void frmStyleEditor::HideBusy() {
  m_lblInfo->hide();
  if (m_app.Game.PreviewActive) {
    // False keeps the scroll bars where they were before the message.
    DrawPreview(false);
  } else if (m_viewHiddenByBusy) {
    m_pbxContainer->show();
  }
  // Forgotten after each use, so a later HideBusy doesn't show a container that something else has
  // hidden.
  m_viewHiddenByBusy = false;
  if (m_busyCursor) {
    QApplication::restoreOverrideCursor();
    m_busyCursor = false;
  }
  Pause(50);
  Repaint();
}

// Copies the command, mode, language and status tables onto the widgets. The tables are the
// authority: a state set directly on a bound widget lasts only until the next call.
void frmStyleEditor::CommandStatesChanged() {
  const CommandStates& commands = m_app.Commands;
  for (const auto& [command, action] : m_boundActions) {
    action->setEnabled(commands.IsEnabled(command));
  }
  for (const auto& [command, widget] : m_boundWidgets) {
    widget->setEnabled(commands.IsEnabled(command));
  }
  for (const Command checked : {Command::mnuViewFit, Command::mnuContextFitScreen}) {
    for (const auto& [command, action] : m_boundActions) {
      // setChecked() doesn't emit triggered, the signal the commands are connected to, so setting
      // a mark here can't run a command.
      if (command == checked) action->setChecked(commands.IsChecked(command));
    }
  }
  for (int n = 1; n <= kModeCount; ++n) {
    const CommandStates::Mode& mode = commands.ModeAt(n);
    QAction* button = ModeButton(n);
    button->setVisible(mode.ButtonVisible);
    button->setEnabled(mode.ButtonEnabled);
    button->setChecked(mode.ButtonPressed);
    QAction* item = ModeItem(n);
    item->setVisible(mode.ItemVisible);
    item->setEnabled(mode.ItemEnabled);
  }
  for (int i = 0; i < static_cast<int>(m_languageItems.size()); ++i) {
    m_languageItems[static_cast<std::size_t>(i)]->setChecked(i == m_app.Language.CurrentIndex);
  }
  for (int n = 1; n <= kStatusPanels; ++n) {
    const auto i = static_cast<std::size_t>(n);
    // Skipped when neither the table nor the panel has an image. If just the panel has one,
    // setting 0 takes it away, and the text can follow in the same pass.
    if (m_app.StatusImage[i] != 0 || m_stbStatus->Image(n) != 0) {
      m_stbStatus->SetImage(n, m_app.StatusImage[i]);
    }
    // A panel shows either an image or a text, and the image wins.
    if (m_stbStatus->Image(n) == 0) m_stbStatus->SetText(n, m_app.StatusText[i]);
  }
  // With no slot shown the swatch takes the button face again.
  if (m_app.Game.CurrentSlot == 0) m_txbCanvasColor->SetColour(QColor());
}

// Paints at once, where update() would wait for the event loop.
void frmStyleEditor::Repaint() { repaint(); }

void frmStyleEditor::Beep() { QApplication::beep(); }

// Waits while painting and timers go on. Mouse and key events stay queued until the normal event
// loop runs, so a user can't start a command in the middle of another. The short sleep keeps the
// loop from using a whole processor.
void frmStyleEditor::Pause(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(5);
  }
}

void frmStyleEditor::ShowGameFolderDialog() {
  frmBrowse dialog(m_app, this);
  dialog.exec();
}

void frmStyleEditor::ShowButtonTextDialog() {}

// Empties both layers: the picture kept by the surface and the slot's container above it.
void frmStyleEditor::ClearView() {
  Surface()->ClearPicture();
  m_pbxContainer->hide();
}

// Converts the current slot's buffer once and keeps the result in m_picture. RefreshSelection cuts
// its part from that copy, so this has to run again after the buffer's pixels change.
void frmStyleEditor::ShowPicture() {
  const int slot = m_app.Game.CurrentSlot;
  m_picture = IsPictureSlot(slot)
                  ? ToQImage(m_app.Buffer(slot)).convertToFormat(QImage::Format_RGB32)
                  : QImage();
  RefreshSelection();
}

// Lays out canvas, selection box and scroll bars for the current slot and zoom level. The slot's
// lengths are scaled first and rounded to pixels last: a canvas 300 pixels wide at 150 % becomes
// 450. With resetScroll the view goes back to the top left corner.
void frmStyleEditor::ShowContainer(bool resetScroll) {
  const int number = m_app.Game.CurrentSlot;
  if (!IsPictureSlot(number)) return;
  PictureSlot& slot = m_app.Slot(number);
  const double zoom = m_app.Game.ZoomLevel / 100.0;

  // Hidden while its parts move, so that no half-finished layout is seen.
  m_pbxContainer->hide();
  QPalette canvasColour = m_pbxCanvas->palette();
  canvasColour.setColor(QPalette::Window, ColourOf(slot.CanvasColor));
  m_pbxCanvas->setPalette(canvasColour);
  m_pbxCanvas->setGeometry(Px(slot.CanvasLeft * zoom), PxY(slot.CanvasTop * zoom),
                           Px(slot.CanvasWidth * zoom), PxY(slot.CanvasHeight * zoom));
  m_pbxSelection->setGeometry(Px(slot.TargetLeft * zoom), PxY(slot.TargetTop * zoom),
                              Px(slot.TargetWidth * zoom), PxY(slot.TargetHeight * zoom));
  // The container must span the canvas, or it would clip it.
  m_pbxContainer->resize(m_pbxCanvas->size());

  const QSize inner = Surface()->size();
  // View and canvas are compared in twips, so the view's pixels are converted first. Both axes
  // share the slot's ScrollSet.
  FitContainerAxis(m_app, m_hsbPicture, Command::hsbPicture,
                   static_cast<float>(inner.width()) * kTwipsPerPixelX,
                   static_cast<float>(slot.CanvasWidth * zoom), kTwipsPerPixelX, slot.ScrollX,
                   slot.ScrollSet, resetScroll);
  FitContainerAxis(m_app, m_vsbPicture, Command::vsbPicture,
                   static_cast<float>(inner.height()) * kTwipsPerPixelY,
                   static_cast<float>(slot.CanvasHeight * zoom), kTwipsPerPixelY, slot.ScrollY,
                   slot.ScrollSet, resetScroll);
  // The offsets are settled by the two calls above, so the container can move only now.
  m_pbxContainer->move(Px(slot.ScrollX), PxY(slot.ScrollY));
  {
    // The bars follow the slot here. Their signals would take it for a scroll by the user and lay
    // everything out again.
    const QSignalBlocker blockH(m_hsbPicture);
    const QSignalBlocker blockV(m_vsbPicture);
    // The opposite of the scroll handler: an offset of -40 pixels in twips puts the bar at 40.
    m_hsbPicture->setValue(RoundHalfEven(-slot.ScrollX / kTwipsPerPixelX));
    m_vsbPicture->setValue(RoundHalfEven(-slot.ScrollY / kTwipsPerPixelY));
  }

  m_pbxContainer->show();
  m_pbxCanvas->show();
  m_pbxSelection->show();
  m_pbxSelection->raise();
  LayoutSelection();
  RefreshSelection();
}

// The box's place goes back into the slot in 100 % twips; the handles come with the box's
// mouse rules.
void frmStyleEditor::LayoutSelection() {
  const int number = m_app.Game.CurrentSlot;
  if (!IsPictureSlot(number)) return;
  PictureSlot& slot = m_app.Slot(number);
  const double level = m_app.Game.ZoomLevel;
  // Divides the zoom out again: at 200 % a box at pixel 80 is stored as 40 pixels' worth of twips.
  slot.TargetTop = static_cast<float>(m_pbxSelection->y() * kTwipsPerPixelY * 100.0 / level);
  slot.TargetLeft = static_cast<float>(m_pbxSelection->x() * kTwipsPerPixelX * 100.0 / level);
  // The size comes from the source area rather than from the box, so rounding to screen pixels
  // doesn't build up in the slot.
  slot.TargetWidth = slot.SourceWidth;
  slot.TargetHeight = slot.SourceHeight;
  m_pbxSelection->update();
  UpdateSelectionCommands(m_app);
}

// Cuts the selected part out of m_picture, stretches it to the box and hands it over. The box has
// to have its size for the current zoom already, which is why ShowContainer calls this last.
void frmStyleEditor::RefreshSelection() {
  const int number = m_app.Game.CurrentSlot;
  if (!IsPictureSlot(number)) return;
  const PictureSlot& slot = m_app.Slot(number);
  // The source area is in pixels at 100 %, with no zoom applied, since it addresses the picture
  // itself.
  const QRect source(RoundHalfEven(slot.SourceLeft / kTwipsPerPixelX),
                     RoundHalfEven(slot.SourceTop / kTwipsPerPixelY),
                     RoundHalfEven(slot.SourceWidth / kTwipsPerPixelX),
                     RoundHalfEven(slot.SourceHeight / kTwipsPerPixelY));
  // Without a picture the box gets a null image and fills itself with the window colour.
  QImage part = m_picture.isNull() ? QImage() : m_picture.copy(source);
  const QSize box = m_pbxSelection->size();
  if (!part.isNull() && !box.isEmpty() && part.size() != box) {
    // The fast mode repeats pixels instead of mixing them, so an enlarged picture keeps its exact
    // colours.
    part = part.scaled(box, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  }
  m_pbxSelection->SetPicture(part);
  m_pbxSelection->show();
  // The focus is not taken while m_zoomDragging is set.
  if (m_pbxSelection->isVisible() && m_pbxSelection->isEnabled() && !m_zoomDragging) {
    m_pbxSelection->setFocus();
  }
  update();
}

void frmStyleEditor::SetAutoFit() {}

// Draws the visible part of the current slot's buffer, scaled by the zoom level, onto the surface.
// With resetScrollBars the bars are set up again for the buffer's size and start at zero; without
// it their positions are used as they stand.
void frmStyleEditor::DrawPreview(bool resetScrollBars) {
  // Setting up the bars can emit valueChanged, whose handler calls this method again.
  if (m_drawingPreview) return;
  m_drawingPreview = true;
  const bool zoomed = m_app.Game.ZoomLevel != 100;
  m_app.Commands.Enable(Command::mnuViewNormalSize, zoomed);
  m_app.Commands.Enable(Command::mnuContextViewNormalSize, zoomed);

  // The preview is drawn on the panel itself, in place of the slot's canvas.
  m_pbxContainer->hide();
  PanelSurface* surface = Surface();
  surface->ClearPicture();
  const int slot = m_app.Game.CurrentSlot;
  // Any slot with a buffer will do here, not just the picture slots, so the check is against the
  // whole range.
  const PictureBuffer* preview = slot >= 0 && slot < kSlotCount ? &m_app.Buffer(slot) : nullptr;
  if (preview && !preview->IsEmpty()) {
    const double factor = m_app.Game.ZoomLevel / 100.0;
    // sw and sh are the source pixels that fit in the view; dw and dh below are the screen pixels
    // they fill. At 200 %, 200 source pixels fill 400 on screen.
    const int sw = SetPreviewScrollBar(m_app, m_hsbPicture, Command::hsbPicture, surface->width(),
                                  preview->Width(), factor, resetScrollBars);
    const int sh = SetPreviewScrollBar(m_app, m_vsbPicture, Command::vsbPicture, surface->height(),
                                  preview->Height(), factor, resetScrollBars);
    const int dw = RoundHalfEven(factor * sw);
    const int dh = RoundHalfEven(factor * sh);
    // A view with no room in one direction can't hold a picture, and the surface stays cleared.
    if (dw > 0 && dh > 0) {
      Dib view(dw, dh);
      // The view takes over the preview's colours before its pixels are copied in and converted.
      view.Colours() = preview->Colours();
      // In the preview the bars count source pixels and their values are used as the source
      // corner. In the editing view they count screen pixels.
      BlitStretch(view, 0, 0, dw, dh, *preview, m_hsbPicture->value(), m_vsbPicture->value(), sw,
                  sh);
      surface->SetPicture(ToQImage(view).convertToFormat(QImage::Format_RGB32), QPoint(0, 0));
    }
  }
  // Brings the zoom commands and scroll bar states entered above to the widgets.
  CommandStatesChanged();
  surface->update();
  m_drawingPreview = false;
}

void frmStyleEditor::ResetScrollBars(bool enabled) {
  for (QScrollBar* bar : {m_hsbPicture, m_vsbPicture}) {
    // Setting the value to 0 must not redraw the view or write a new offset into the slot.
    const QSignalBlocker block(bar);
    bar->setValue(0);
    // The range is removed only when disabling; enabled bars keep theirs.
    if (!enabled) bar->setMaximum(0);
    bar->setEnabled(enabled);
  }
}

void frmStyleEditor::ShowCanvasColour() {
  const int number = m_app.Game.CurrentSlot;
  if (!IsPictureSlot(number)) return;
  const QColor colour = ColourOf(m_app.Slot(number).CanvasColor);
  m_txbCanvasColor->SetColour(colour);
  // The inverse colour keeps the dotted border visible on the canvas: a white canvas gets a black
  // border.
  m_pbxSelection->SetBorderColour(Inverse(colour));
}

void frmStyleEditor::FocusSelection() {
  // The box counts as visible only if the container and the window are visible too, so a call
  // during a preview does nothing.
  if (m_pbxSelection->isVisible() && m_pbxSelection->isEnabled()) m_pbxSelection->setFocus();
}

void frmStyleEditor::CloseWindow() {
  if (m_closed) return;
  // Has to be set before close(), which runs closeEvent straight away; the flag makes it skip the
  // question.
  m_closingByProgram = true;
  close();
}

// ---------------------------------------------------------------------------------------------
// Options and help

void frmStyleEditor::ChooseLanguage(int index) {
  if (SetLanguage(m_app, index) == LanguageChange::Switched) {
    // The open game is closed only on a real change of language, before the new texts are applied.
    mnuFileClose(m_app);
    ApplyTexts();
  }
  // The click has already toggled the item's mark. This sets it again from the current language,
  // also when nothing was switched.
  CommandStatesChanged();
}

void frmStyleEditor::ShowHelp(int topic) {
  const QUrl page = HelpPage(m_app, static_cast<HelpTopic>(topic));
  // With no page for the topic there is only a beep, and a viewer already open keeps its page.
  if (page.isEmpty()) {
    Beep();
    return;
  }
  // Created at the first request and used again for later topics; closeEvent closes it along with
  // the window.
  if (!m_helpViewer) m_helpViewer = new HelpViewer(this);
  m_helpViewer->ShowPage(page,
                         kTitle + QStringLiteral(" - ") + WithoutMnemonics(m_app.Language[46]));
}

}  // namespace qor
