#include "editor/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

#include "app/EditCommands.h"
#include "app/GameCommands.h"
#include "app/PictureCommands.h"
#include "app/Placement.h"
#include "app/PreviewExport.h"
#include "app/StyleCommands.h"
#include "app/ViewLayout.h"
#include "app/WindowState.h"
#include "app/ZoomCommands.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/ButtonTextDialog.h"
#include "dialogs/EditPaletteDialog.h"
#include "dialogs/GameFolderDialog.h"
#include "dialogs/SettingsDialog.h"
#include "dialogs/ShadePickDialog.h"
#include "dialogs/ShowPaletteDialog.h"
#include "dialogs/TransparentColourDialog.h"
#include "editor/CommandTable.h"
#include "editor/MessagePrompt.h"
#include "editor/QtTexts.h"

namespace qor {
MainWindow::MainWindow(AppState& app, QWidget* parent)
    : QMainWindow(parent),
      m_app(app),
      m_actions(new ActionRegistry(app, *this)),
      m_view(new CanvasView(app, this)),
      m_preview(app, *m_view),
      m_canvasColourSwatch(new ColourSwatch),
      m_zoom(new ZoomControl),
      m_statusPanels(new StatusPanels(this)),
      m_placement(app, *this) {
  setObjectName(QStringLiteral("mainWindow"));
  setWindowTitle(kProgramTitle);
  // The toolbars' own show/hide menu would appear on a right click over them.
  setContextMenuPolicy(Qt::NoContextMenu);

  // The tools bar ends in the canvas colour and the zoom control.
  auto* strip = new QWidget;
  strip->setObjectName(QStringLiteral("toolStrip"));
  strip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* stripLayout = new QHBoxLayout(strip);
  stripLayout->setContentsMargins(4, 0, 0, 0);
  stripLayout->setSpacing(1);
  m_canvasColourSwatch->setObjectName(QStringLiteral("canvasColourSwatch"));
  m_canvasColourSwatch->setFixedSize(PixelsX(315), PixelsY(315));
  stripLayout->addWidget(m_canvasColourSwatch);
  m_zoom->setObjectName(QStringLiteral("zoomControl"));
  stripLayout->addWidget(m_zoom, 1);
  m_actions->AddToolWidget(strip);

  setCentralWidget(m_view);
  m_view->SetContextMenu(m_actions->ContextMenu());
  m_view->SetPreviewMenu(m_actions->PreviewMenu());
  setStatusBar(m_statusPanels);
  WireCommands();
  setMinimumSize(MinimumWindowSize());

  m_app.SetUserInterface(this);
  InitWindowState(m_app);
  m_placement.Restore();
  CloseGame(m_app);
  ApplyTexts();
}

MainWindow::~MainWindow() {
  // The children outlive this part of the window while the base class deletes them; signals
  // they send then (the zoom list's, the view's) must not reach it.
  disconnect(m_zoom, nullptr, this, nullptr);
  disconnect(m_view, nullptr, this, nullptr);
  disconnect(&m_app.History.Stack(), nullptr, this, nullptr);
  disconnect(&m_app, nullptr, this, nullptr);
  m_app.SetUserInterface(nullptr);
}

void MainWindow::WireCommands() {
  ActionRegistry& actions = *m_actions;
  for (const CommandRow& row : CommandTable()) {
    std::function<void()> command = [this, run = row.run] { run(*this); };
    // An edit is one step of the history, named by its command.
    if (const std::optional<TextId> step = HistoryStepOf(row.action)) {
      command = [this, name = *step, edit = std::move(command)] {
        m_app.History.Record(name, edit);
      };
    }
    if (row.slow) {
      actions.SetHandler(row.action, [this, command] { RunWithWaitCursor(command); });
    } else {
      actions.SetHandler(row.action, [this, command] { RunCommand(command); });
    }
  }
  actions.SetModeHandler(
      [this](EditorMode mode) { RunCommand([this, mode] { SwitchModeCommand(m_app, mode); }); });

  connect(m_canvasColourSwatch, &ColourSwatch::Clicked, this,
          [this] { m_actions->Get(Action::SetCanvasColour)->trigger(); });
  connect(m_view, &CanvasView::InsertPressed, this,
          [this] { m_actions->Get(Action::LoadPicture)->trigger(); });
  connect(m_view, &CanvasView::DeletePressed, this,
          [this] { m_actions->Get(Action::ClearPicture)->trigger(); });
  connect(m_view, &CanvasView::PictureDropped, this,
          [this](const QString& path) { RunCommand([this, path] { DropPicture(m_app, path); }); });
  connect(m_view, &CanvasView::ZoomStepped, this,
          [this](int direction) { RunCommand([this, direction] { StepZoom(m_app, direction); }); });
  // Ctrl with plus or minus steps the zoom as Ctrl with the wheel does; "=" is plus without
  // Shift on most keyboards.
  const std::pair<QKeySequence, int> zoomKeys[] = {{QKeySequence(Qt::CTRL | Qt::Key_Plus), 1},
                                                   {QKeySequence(Qt::CTRL | Qt::Key_Equal), 1},
                                                   {QKeySequence(Qt::CTRL | Qt::Key_Minus), -1}};
  for (const auto& [keys, direction] : zoomKeys) {
    auto* step = new QAction(this);
    step->setShortcut(keys);
    addAction(step);
    connect(step, &QAction::triggered, this, [this, direction = direction] {
      RunCommand([this, direction] { StepZoom(m_app, direction); });
    });
  }
  connect(m_zoom, &ZoomControl::Entered, this,
          [this](const QString& text) { RunCommand([this, text] { ZoomTyped(m_app, text); }); });
  connect(m_zoom, &ZoomControl::Chosen, this,
          [this](const QString& text) { RunCommand([this, text] { ApplyZoom(m_app, text); }); });
  connect(m_zoom, &ZoomControl::Dragged, this,
          [this](int level) { RunCommand([this, level] { ZoomDragged(m_app, level); }); });
  connect(m_zoom, &ZoomControl::Released, this, [this] {
    if (m_view->isVisible()) FocusSelection();
  });
  // The Undo and Redo items and the title follow the history wherever it changes.
  connect(&m_app.History.Stack(), &QUndoStack::indexChanged, this,
          [this] { CommandStatesChanged(); });
  connect(&m_app.History.Stack(), &QUndoStack::cleanChanged, this,
          [this] { CommandStatesChanged(); });
  // The view draws a changed picture again when it shows it; the commands follow every edit.
  connect(&m_app, &StyleDocument::PictureChanged, this, [this](int slot, Redraw redraw) {
    if (m_app.Game.PreviewActive || slot != m_app.Game.CurrentSlot) return;
    ShowPicture();
    if (redraw != Redraw::Colours) ShowContainer(redraw == Redraw::LayoutFromTopLeft);
  });
  connect(&m_app, &StyleDocument::Changed, this, [this] { CommandStatesChanged(); });
  connect(m_view, &CanvasView::Resized, this, &MainWindow::ViewResized);
  connect(m_view, &CanvasView::Scrolled, this, &MainWindow::ViewScrolled);
}

void MainWindow::RunCommand(const std::function<void()>& command) {
  if (m_closed) return;
  ++m_commandDepth;
  command();
  --m_commandDepth;
  if (m_closed || m_commandDepth > 0) return;
  if (m_layoutPending) {
    m_layoutPending = false;
    LayoutView();
  }
  // Check marks toggled by a click come back from the command states.
  CommandStatesChanged();
}

void MainWindow::RunWithWaitCursor(const std::function<void()>& command) {
  if (m_waitCursor) {
    RunCommand(command);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_waitCursor = true;
  RunCommand(command);
  m_waitCursor = false;
  QApplication::restoreOverrideCursor();
}

void MainWindow::ViewResized() {
  if (m_commandDepth > 0) {
    m_layoutPending = true;
    return;
  }
  LayoutView();
}

void MainWindow::ViewScrolled(Qt::Orientation orientation, int value) {
  if (m_app.Game.PreviewActive) {
    DrawPreview(false);
    return;
  }
  if (!IsPictureSlot(m_app.Game.CurrentSlot)) return;
  ScrollCurrentSlot(m_app, orientation, value);
  ShowContainer(false);
}

// ---------------------------------------------------------------------------------------------
// Activation, showing and closing

void MainWindow::ApplyTexts() {
  UseQtTexts(QtTextsLocale(m_app));
  setWindowTitle(MainWindowTitle(m_app));
  const LanguageTable& language = m_app.Language;
  m_actions->ApplyTexts();
  m_canvasColourSwatch->setToolTip(WithoutMnemonics(language[TextId::CanvasColourTip]));
  m_zoom->SetTips(WithoutMnemonics(language[TextId::ZoomFactorTip]),
                  WithoutMnemonics(language[TextId::ZoomSliderTip]));
  constexpr std::pair<int, TextId> kPanelTips[] = {
      {1, TextId::GameVersionPanelTip},           {2, TextId::CanvasSizePanelTip},
      {3, TextId::SelectionLeftInCanvasPanelTip}, {4, TextId::SelectionTopInCanvasPanelTip},
      {5, TextId::SelectionSizePanelTip},         {6, TextId::SelectionLeftInPicturePanelTip},
      {7, TextId::SelectionTopInPicturePanelTip}, {8, TextId::PictureSizePanelTip},
      {11, TextId::PictureColoursPanelTip},       {12, TextId::AllPicturesColoursPanelTip},
      {13, TextId::GamePaletteColoursPanelTip}};
  for (const auto& [panel, text] : kPanelTips) {
    m_statusPanels->Panel(panel)->setToolTip(language[text]);
  }
  CommandStatesChanged();
  LayoutView();
  update();
}

bool MainWindow::event(QEvent* event) {
  if (event->type() == QEvent::ActivationChange) {
    if (isActiveWindow()) {
      // Only a return from one of the program's own windows counts as activation.
      if (m_lostToOwnWindow) {
        m_lostToOwnWindow = false;
        ApplyTexts();
      }
    } else {
      m_lostToOwnWindow = QApplication::activeWindow() != nullptr;
    }
  }
  return QMainWindow::event(event);
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (m_shown) return;
  m_shown = true;
  ApplyTexts();
  QTimer::singleShot(0, this, [this] { m_placement.FitFrame(); });
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  m_placement.HoldMinimum();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (m_closed) {
    event->accept();
    return;
  }
  if (!m_closingByProgram && !QueryCloseWindow(m_app)) {
    event->ignore();
    return;
  }
  m_placement.Save();
  m_closed = true;
  if (m_helpViewer) m_helpViewer->close();
  event->accept();
}

// ---------------------------------------------------------------------------------------------
// What the core asks of the window

MessageResult MainWindow::ShowMessage(const QString& text, MessageStyle style) {
  // A box is answered with the normal cursor; a command's wait cursor comes back after it.
  m_view->Busy()->RestoreCursor();
  const bool waiting = m_waitCursor;
  if (waiting) QApplication::restoreOverrideCursor();
  const MessageResult result = RunMessageBox(this, kProgramTitle, text, style);
  if (waiting) QApplication::setOverrideCursor(Qt::WaitCursor);
  return result;
}

void MainWindow::ShowBusy(const QString& text) {
  // Hiding the view passes the keyboard focus on to the zoom box; HideBusy gives it back.
  const QWidget* focus = QApplication::focusWidget();
  if (focus && (focus == m_view || m_view->isAncestorOf(focus))) m_focusInViewBeforeBusy = true;
  if (m_app.Game.PreviewActive) {
    m_view->Surface()->ClearPicture();
  } else if (m_view->HideCanvas()) {
    // Only a view that was showing comes back at HideBusy; a second ShowBusy keeps that.
    m_viewHiddenByBusy = true;
  }
  m_view->Busy()->ShowText(text);
  // Painted once, now: the long work that follows runs no event loop.
  Repaint();
}

namespace {
// How far below the window's thread background work runs (Linux gives each thread its own).
constexpr int kBackgroundNice = 10;
}  // namespace

void MainWindow::RunInBackground(const QString& text,
                                 const std::function<void(const ProgressReport&)>& work) {
  std::atomic<int> percent{0};
  std::atomic<bool> cancelled{false};
  std::atomic<bool> finished{false};
  std::exception_ptr failure;
  std::thread worker([&] {
    // Below the window's thread, so that a busy machine still leaves it time to draw.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNice);
    try {
      work([&](int done) {
        percent = done;
        return !cancelled;
      });
    } catch (...) {
      failure = std::current_exception();
    }
    finished = true;
  });
  // Most pictures are done before a progress dialog would be worth showing; the wait stays
  // well below what a user notices as a window that stopped drawing.
  for (int waited = 0; waited < 50 && !finished; waited += 5) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!finished) {
    QProgressDialog progress(text, m_app.Language[TextId::CancelButton], 0, 100, this);
    progress.setObjectName(QStringLiteral("progressDialog"));
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // Cancel asks the work to stop; the dialog stays until it has, so nothing runs on a
    // picture the window has moved on from.
    disconnect(&progress, &QProgressDialog::canceled, &progress, &QProgressDialog::cancel);
    const auto cancel = [&] {
      cancelled = true;
      if (auto* button = progress.findChild<QPushButton*>()) button->setEnabled(false);
    };
    connect(&progress, &QProgressDialog::canceled, &progress, cancel);
    // Escape and the frame's close button reject the dialog.
    connect(&progress, &QDialog::rejected, &progress, cancel);
    QTimer poll(&progress);
    poll.setInterval(30);
    connect(&poll, &QTimer::timeout, &progress, [&] {
      progress.setValue(percent);
      if (finished) progress.accept();
    });
    poll.start();
    // A rejected dialog comes back until the work has stopped.
    while (!finished) progress.exec();
    // The keys go back to the window, as they were before the dialog came up.
    activateWindow();
  }
  worker.join();
  if (failure) std::rethrow_exception(failure);
}

void MainWindow::HideBusy() {
  m_view->Busy()->hide();
  if (m_app.Game.PreviewActive) {
    DrawPreview(false);
  } else if (m_viewHiddenByBusy) {
    m_view->ShowCanvas();
  }
  m_viewHiddenByBusy = false;
  if (m_focusInViewBeforeBusy) {
    if (m_app.Game.PreviewActive) {
      m_view->setFocus();
    } else {
      m_view->FocusSelection();
    }
  }
  m_focusInViewBeforeBusy = false;
  m_view->Busy()->RestoreCursor();
  Repaint();
}

void MainWindow::CommandStatesChanged() {
  setWindowTitle(MainWindowTitle(m_app));
  // Unsaved is away from the history's clean point: undoing back to the last save is saved.
  setWindowModified(m_app.Game.GameOpen && !m_app.History.Stack().isClean());
  const CommandStates commands = m_app.Commands();
  m_actions->BindStates();
  m_zoom->setEnabled(commands.ZoomEnabled);
  m_canvasColourSwatch->setEnabled(commands.IsAvailable(Action::SetCanvasColour));
  for (int n = 1; n <= kStatusPanels; ++n) {
    const auto i = static_cast<std::size_t>(n);
    const int image = static_cast<int>(m_app.StatusImages[i]);
    if (image != 0 || m_statusPanels->Image(n) != 0) m_statusPanels->SetImage(n, image);
    if (m_statusPanels->Image(n) == 0) m_statusPanels->SetText(n, m_app.StatusText[i]);
  }
  // With no slot shown the swatch takes the button face again.
  if (m_app.Game.CurrentSlot == 0) m_canvasColourSwatch->SetColour(QColor());
  ShowCanvasColour();
}

void MainWindow::Repaint() { repaint(); }

void MainWindow::ShowStatusMessage(const QString& text) {
  // Long enough to read; the panels come back after it.
  m_statusPanels->showMessage(text, 5000);
}

void MainWindow::Beep() { QApplication::beep(); }

void MainWindow::ShowGameFolderDialog() {
  GameFolderDialog dialog(m_app, this);
  dialog.exec();
}

void MainWindow::ShowButtonTextDialog(ButtonTextColours& colours) {
  ButtonTextDialog dialog(m_app, colours, this);
  dialog.exec();
}

QString MainWindow::AskOpenFile(const QString& title, const QString& folder,
                                const QStringList& filters) {
  QFileDialog dialog(this, title, folder);
  dialog.setObjectName(QStringLiteral("pictureFileDialog"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setNameFilters(filters);
  if (!filters.isEmpty()) dialog.selectNameFilter(filters.first());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

QString MainWindow::AskSaveFile(const QString& title, const QString& path,
                                const QStringList& filters, bool askOverwrite) {
  QFileDialog dialog(DialogOwner(), title);
  dialog.setObjectName(QStringLiteral("saveFileDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !askOverwrite);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  const QFileInfo start(path);
  // A name typed without an extension gets the offered one's.
  dialog.setDefaultSuffix(start.suffix());
  dialog.setDirectory(start.absolutePath());
  dialog.selectFile(start.fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

QWidget* MainWindow::DialogOwner() {
  QWidget* modal = QApplication::activeModalWidget();
  return modal ? modal : this;
}

PackedColour MainWindow::AskColour(PackedColour colour) {
  QColorDialog dialog(ToQColor(colour), DialogOwner());
  dialog.setObjectName(QStringLiteral("colourDialog"));
  if (dialog.exec() != QDialog::Accepted) return colour;
  const QColor chosen = dialog.selectedColor();
  return PackColour(chosen.red(), chosen.green(), chosen.blue());
}

ShadeChoice MainWindow::PickShade(const QString& selectedColor) {
  ShadePickDialog dialog(m_app, DialogOwner());
  dialog.SetSelectedColor(selectedColor);
  dialog.exec();
  return {dialog.SelectedColor(), dialog.PaletteEntry()};
}

void MainWindow::ShowAboutDialog() {
  AboutDialog dialog(m_app, this);
  dialog.exec();
}

bool MainWindow::OpenAddress(const QString& address) {
  return QDesktopServices::openUrl(QUrl(address));
}

void MainWindow::ShowSettingsDialog() {
  SettingsDialog dialog(m_app, this);
  dialog.exec();
}

void MainWindow::ShowEditPaletteDialog() {
  EditPaletteDialog dialog(m_app, this);
  dialog.exec();
}

void MainWindow::ShowTransparentColourDialog() {
  TransparentColourDialog dialog(m_app, this);
  dialog.exec();
}

void MainWindow::ShowColourPaletteDialog() {
  ShowPaletteDialog dialog(m_app, this);
  dialog.exec();
}

void MainWindow::ClearView() { m_view->ClearView(); }

void MainWindow::LayoutView() {
  if (isMinimized()) return;
  // Only a new size starts the picture from its corner again; a layout for any other reason,
  // such as coming back from a message box, keeps where the user scrolled to.
  const bool resized = m_view->LayoutArea();
  m_zoom->ShowLevel(m_app.Game.ZoomLevel);

  const GameState& game = m_app.Game;
  if (game.GameOpen && !m_app.Buffer(game.CurrentSlot).IsEmpty()) {
    if (game.PreviewActive) {
      DrawPreview(false);
    } else {
      ShowContainer(resized);
    }
  }
  if (!game.GameOpen) {
    ClearView();
    m_view->PaintLogo();
  }
}

void MainWindow::ShowPicture() { m_view->ShowPicture(); }

void MainWindow::ShowContainer(bool resetScroll) { m_view->ShowContainer(resetScroll); }

void MainWindow::RefreshSelection() { m_view->RefreshSelection(); }

void MainWindow::DrawPreview(bool resetScrollBars) { m_preview.Draw(resetScrollBars); }

void MainWindow::ResetScrollBars(bool enabled) { m_view->ResetScrollBars(enabled); }

void MainWindow::ShowCanvasColour() {
  const int number = m_app.Game.CurrentSlot;
  if (!IsPictureSlot(number)) return;
  const QColor colour = ToQColor(m_app.Slot(number).CanvasColor);
  m_canvasColourSwatch->SetColour(colour);
  m_view->SetBorderFor(colour);
}

void MainWindow::FocusSelection() { m_view->FocusSelection(); }

QSize MainWindow::ViewSize() const { return m_view->Panel()->size(); }

void MainWindow::ShowZoomLevel() { m_zoom->ShowLevel(m_app.Game.ZoomLevel); }

void MainWindow::SelectZoomText() { m_zoom->SelectText(); }

void MainWindow::CloseWindow() {
  if (m_closed) return;
  m_closingByProgram = true;
  close();
}

// ---------------------------------------------------------------------------------------------
// Options and help

void MainWindow::ChooseLanguage(int index) {
  if (SetLanguage(m_app, index) == LanguageChange::Switched) {
    CloseGameCommand(m_app);
    ApplyTexts();
  }
}

void MainWindow::ShowHelp(HelpTopic topic) {
  const QUrl page = HelpPage(m_app, topic);
  if (page.isEmpty()) {
    Beep();
    return;
  }
  if (!m_helpViewer) m_helpViewer = new HelpViewer(this);
  m_helpViewer->ShowPage(page, kProgramTitle + QStringLiteral(" - ") +
                                   WithoutMnemonics(m_app.Language[TextId::HelpMenu]));
}

}  // namespace qor
