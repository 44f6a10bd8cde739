#pragma once
// The main window: menus, the tools and mode bars, the editing view and the status bar over
// the one program-wide state. It binds its controls to the command table, draws what the
// core asks for and forwards the user's commands to the core.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QToolBar>
#include <functional>
#include <map>
#include <vector>

#include "app/AppState.h"
#include "app/UserInterface.h"
#include "dialogs/HelpViewer.h"
#include "editor/StatusPanels.h"
#include "editor/ViewWidgets.h"

namespace qor {

class frmStyleEditor : public QMainWindow, public UserInterface {
  Q_OBJECT
 public:
  // The window's load step: builds the controls, restores the placement and closes the
  // (not yet open) game, which leaves the no-game state.
  explicit frmStyleEditor(AppState& app, QWidget* parent = nullptr);
  ~frmStyleEditor() override;

  int ShowMessage(const QString& text, int style) override;
  void ShowBusy(const QString& text) override;
  void HideBusy() override;
  void CommandStatesChanged() override;
  void Repaint() override;
  void Beep() override;
  void Pause(int milliseconds) override;
  void ShowGameFolderDialog() override;
  void ShowButtonTextDialog() override;
  void ClearView() override;
  void LayoutView() override;
  void ShowPicture() override;
  void ShowContainer(bool resetScroll) override;
  void RefreshSelection() override;
  void SetAutoFit() override;
  void DrawPreview(bool resetScrollBars) override;
  void ResetScrollBars(bool enabled) override;
  void ShowCanvasColour() override;
  void FocusSelection() override;
  void CloseWindow() override;

  // The activation steps: caption, texts, language items, layout. Runs when the window
  // becomes active again from one of its own dialogs and after a language change.
  void ApplyTexts();

  // Controls a test or a later command needs to reach.
  QMenu* ContextMenu() const { return m_mnuContext; }
  QAction* ModeButton(int n) const { return m_modeButtons.at(static_cast<std::size_t>(n - 1)); }
  QAction* ModeItem(int n) const { return m_modeItems.at(static_cast<std::size_t>(n - 1)); }
  QAction* ToolButton(int n) const { return m_toolButtons.at(static_cast<std::size_t>(n - 1)); }
  QAction* LanguageItem(int n) const { return m_languageItems.at(static_cast<std::size_t>(n)); }
  StatusPanels* StatusBar() const { return m_stbStatus; }
  ViewPanel* Panel() const { return m_pbxPanel; }
  PanelSurface* Surface() const { return m_pbxPanel->Surface(); }
  QWidget* Container() const { return m_pbxContainer; }
  QWidget* Canvas() const { return m_pbxCanvas; }
  SelectionBox* Selection() const { return m_pbxSelection; }
  QScrollBar* HorizontalBar() const { return m_hsbPicture; }
  QScrollBar* VerticalBar() const { return m_vsbPicture; }
  QLabel* BusyLabel() const { return m_lblInfo; }
  ColourSwatch* CanvasSwatch() const { return m_txbCanvasColor; }
  HelpViewer* Help() const { return m_helpViewer; }
  // The current slot's picture at 100 %, as the view copies it.
  const QImage& SlotPicture() const { return m_picture; }

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolBars();
  void BuildView();
  QAction* AddItem(QMenu* menu, const char* name, int text, Command state, Command runs);
  QAction* AddContextItem(const char* name, int text, Command state, Command runs);
  void SetHandlers();
  void Run(Command command);

  void RestorePlacement();
  void SavePlacement();
  void FitFrame();
  void LayoutZoomSlider();
  void PaintLogo();
  void LayoutSelection();
  void ChooseLanguage(int index);
  void ShowHelp(int topic);

  AppState& m_app;

  QMenu* m_mnuEdit = nullptr;
  QMenu* m_mnuView = nullptr;
  QMenu* m_mnuEditSizePicture = nullptr;
  QMenu* m_mnuViewZoom = nullptr;
  QMenu* m_mnuContext = nullptr;
  QMenu* m_mnuOptionsLanguage = nullptr;
  QToolBar* m_tlbTools = nullptr;
  QToolBar* m_tlbMode = nullptr;
  QWidget* m_toolPlaceholder = nullptr;
  ColourSwatch* m_txbCanvasColor = nullptr;
  QComboBox* m_cboZoom = nullptr;
  QFrame* m_pbxZoomRule = nullptr;
  QWidget* m_cmdZoomHandle = nullptr;
  QWidget* m_viewArea = nullptr;
  ViewPanel* m_pbxPanel = nullptr;
  QWidget* m_pbxContainer = nullptr;
  QWidget* m_pbxCanvas = nullptr;
  SelectionBox* m_pbxSelection = nullptr;
  QScrollBar* m_hsbPicture = nullptr;
  QScrollBar* m_vsbPicture = nullptr;
  QLabel* m_lblInfo = nullptr;
  StatusPanels* m_stbStatus = nullptr;
  QPointer<HelpViewer> m_helpViewer;

  std::vector<QAction*> m_modeButtons;
  std::vector<QAction*> m_modeItems;
  std::vector<QAction*> m_toolButtons;
  std::vector<QAction*> m_languageItems;
  std::vector<QAction*> m_zoomItems;
  // Every action and control whose enabled state the command table decides.
  std::vector<std::pair<Command, QAction*>> m_boundActions;
  std::vector<std::pair<Command, QWidget*>> m_boundWidgets;
  // Menu and context items with their language table entry; tool tips without "&".
  std::vector<std::pair<QAction*, int>> m_itemTexts;
  std::vector<std::pair<QObject*, int>> m_toolTips;
  std::map<Command, std::function<void()>> m_handlers;

  QImage m_picture;    // the slot's picture at 100 %
  QImage m_logo;       // the logo with its key colour made transparent
  int m_zoomSpan = 0;  // travel of the zoom handle in pixels
  bool m_zoomDragging = false;
  bool m_drawingPreview = false;
  bool m_busyCursor = false;
  bool m_viewHiddenByBusy = false;
  bool m_closingByProgram = false;
  bool m_closed = false;
  bool m_shown = false;
  bool m_lostToOwnWindow = false;
  QRect m_outerPlacement;  // stored outer geometry to apply once the frame is known
};

}  // namespace qor
