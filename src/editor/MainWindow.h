#pragma once
// The main window: puts the menus and bars, the editing view, the zoom control and the status
// bar together over the one program-wide state, answers what the commands ask of the window,
// and runs each user command, one at a time, through the core.

#include <QMainWindow>
#include <QPointer>
#include <functional>

#include "app/AppState.h"
#include "app/Language.h"
#include "app/UserInterface.h"
#include "dialogs/HelpViewer.h"
#include "editor/ActionRegistry.h"
#include "editor/CanvasView.h"
#include "editor/ColourSwatch.h"
#include "editor/PreviewView.h"
#include "editor/StatusPanels.h"
#include "editor/WindowPlacement.h"
#include "editor/ZoomControl.h"

namespace qor {

class MainWindow : public QMainWindow, public UserInterface {
  Q_OBJECT
 public:
  // The window's load step: builds the controls, restores the placement and closes the
  // (not yet open) game, which leaves the no-game state.
  explicit MainWindow(AppState& app, QWidget* parent = nullptr);
  ~MainWindow() override;

  MessageResult ShowMessage(const QString& text, MessageStyle style) override;
  void ShowBusy(const QString& text) override;
  void RunInBackground(const QString& text,
                       const std::function<void(const ProgressReport&)>& work) override;
  void HideBusy() override;
  void CommandStatesChanged() override;
  void ShowStatusMessage(const QString& text) override;
  void Repaint() override;
  void Beep() override;
  void ShowGameFolderDialog() override;
  void ShowButtonTextDialog(ButtonTextColours& colours) override;
  QString AskOpenFile(const QString& title, const QString& folder,
                      const QStringList& filters) override;
  QString AskSaveFile(const QString& title, const QString& path, const QStringList& filters,
                      bool askOverwrite) override;
  PackedColour AskColour(PackedColour colour) override;
  bool OpenAddress(const QString& address) override;
  ShadeChoice PickShade(const QString& selectedColor) override;
  void ShowEditPaletteDialog() override;
  void ShowTransparentColourDialog() override;
  void ShowColourPaletteDialog() override;
  void ClearView() override;
  void LayoutView() override;
  void ShowPicture() override;
  void ShowContainer(bool resetScroll) override;
  void RefreshSelection() override;
  void DrawPreview(bool resetScrollBars) override;
  void ResetScrollBars(bool enabled) override;
  void ShowCanvasColour() override;
  void FocusSelection() override;
  QSize ViewSize() const override;
  void ShowZoomLevel() override;
  void SelectZoomText() override;
  void CloseWindow() override;

  // The activation steps: caption, texts, language items, layout. Runs when the window
  // becomes active again from one of its own dialogs and after a language change.
  void ApplyTexts();

  AppState& App() { return m_app; }
  // Options > Settings: the settings dialog, modal.
  void ShowSettingsDialog();
  // Help > About: the about box, modal.
  void ShowAboutDialog();
  void ChooseLanguage(int index);
  void ShowHelp(HelpTopic topic);

  ActionRegistry* Actions() const { return m_actions; }
  CanvasView* View() const { return m_view; }
  StatusPanels* StatusBar() const { return m_statusPanels; }
  ColourSwatch* CanvasSwatch() const { return m_canvasColourSwatch; }
  ZoomControl* Zoom() const { return m_zoom; }
  HelpViewer* Help() const { return m_helpViewer; }

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // A dialog opened from another modal dialog belongs to that one, so it stays above it.
  QWidget* DialogOwner();
  void WireCommands();
  // Runs one user command. Repaints and resizes that arrive while it runs (a pause or a
  // modal box lets them through) lay the view out only after it, so they never rewrite a
  // slot's geometry halfway through a command.
  void RunCommand(const std::function<void()>& command);
  // The same with the wait cursor, for a command that works a while without a busy text.
  void RunWithWaitCursor(const std::function<void()>& command);
  void ViewResized();
  void ViewScrolled(Qt::Orientation orientation, int value);

  AppState& m_app;
  ActionRegistry* m_actions;
  CanvasView* m_view;
  PreviewView m_preview;
  ColourSwatch* m_canvasColourSwatch;
  ZoomControl* m_zoom;
  StatusPanels* m_statusPanels;
  WindowPlacement m_placement;
  QPointer<HelpViewer> m_helpViewer;

  int m_commandDepth = 0;
  bool m_layoutPending = false;
  bool m_viewHiddenByBusy = false;
  bool m_focusInViewBeforeBusy = false;  // the keyboard was in the view before it
  bool m_closingByProgram = false;
  bool m_closed = false;
  bool m_shown = false;
  bool m_lostToOwnWindow = false;
  bool m_waitCursor = false;  // RunWithWaitCursor's cursor is up
};

}  // namespace qor
