#include "editor/ActionRegistry.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenuBar>
#include <QProxyStyle>
#include <QToolButton>

#include "editor/Icons.h"
#include "platform/Twips.h"

namespace qor {
namespace {

// The mode buttons carry short captions of their own under the icon; the language table's
// texts are their tool tips and the View menu's items.
const char* const kModeCaptions[] = {"Background",      "Buttons",          "Logo",
                                     "Left Decoration", "Right Decoration", "Mousepointer",
                                     "RizEzezi Logo",   "Button text",      "Preview"};
const char* const kModeNames[] = {"background",     "buttons",         "logo",
                                  "leftDecoration", "rightDecoration", "mousepointer",
                                  "rizEzeziLogo",   "buttonText",      "preview"};

TextId ModeText(int n) { return static_cast<TextId>(TextIndex(TextId::ModeBackground) + n - 1); }

// A mode button in the program's own style, as wide as its caption with the space either side
// that the button already counts and a pixel for each edge: the style's wider margins would
// push the last buttons into the bar's overflow menu at the narrowest window.
class CaptionWideStyle : public QProxyStyle {
 public:
  CaptionWideStyle() : QProxyStyle(QApplication::style()->name()) {}

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                         const QWidget* widget) const override {
    QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
    if (type == CT_ToolButton) size.setWidth(contents.width() + 2);
    return size;
  }
};

}  // namespace

QString WithoutMnemonics(QString text) { return text.remove(QLatin1Char('&')); }

ActionRegistry::ActionRegistry(AppState& app, QMainWindow& window)
    : QObject(&window), m_app(app), m_window(window) {
  Make(Action::OpenGame, "openGame", TextId::OpenGame);
  Make(Action::CloseGame, "closeGame", TextId::CloseGame);
  Make(Action::SaveToGame, "saveToGame", TextId::SaveToGame)->setIcon(ToolIcon(1));
  Make(Action::ExportStyle, "exportStyle", TextId::ExportStyle);
  Make(Action::ImportStyle, "importStyle", TextId::ImportStyle);
  Make(Action::RestoreGame, "restoreGame", TextId::RestoreGame);
  Make(Action::Exit, "exit", TextId::Exit);
  QAction* undo = Make(Action::Undo, "undo", TextId::Undo);
  undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  undo->setIcon(ToolIcon(9));
  QAction* redo = Make(Action::Redo, "redo", TextId::Redo);
  redo->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  redo->setIcon(ToolIcon(10));
  Make(Action::LoadPicture, "loadPicture", TextId::LoadPicture)->setIcon(ToolIcon(3));
  Make(Action::ReloadPicture, "reloadPicture", TextId::ReloadPicture);
  Make(Action::ClearPicture, "clearPicture", TextId::ClearPicture)->setIcon(ToolIcon(6));
  Make(Action::SetCanvasColour, "setCanvasColour", TextId::SetCanvasColour);
  Make(Action::EditColourPalette, "editColourPalette", TextId::EditColourPalette)
      ->setIcon(ToolIcon(7));
  Make(Action::SetTransparentColour, "setTransparentColour", TextId::SetTransparentColour)
      ->setIcon(ToolIcon(8));
  Make(Action::BlendColourPalettes, "blendColourPalettes", TextId::BlendColourPalettes)
      ->setIcon(ToolIcon(2));
  Make(Action::FillCanvas, "fillCanvas", TextId::FillCanvas);
  Make(Action::FitCanvas, "fitCanvas", TextId::FitCanvas);
  Make(Action::TileSelection, "tileSelection", TextId::TileSelection);
  Make(Action::DistributeSelection, "distributeSelection", TextId::DistributeSelection);
  Make(Action::SelectAll, "selectAll", TextId::SelectAll)->setIcon(ToolIcon(4));
  Make(Action::NormalSize, "normalSize", TextId::NormalSize);
  Make(Action::ShowColourPalette, "showColourPalette", TextId::ShowColourPalette)
      ->setIcon(ToolIcon(5));
  Make(Action::SavePreviewAsPng, "savePreviewAsPng", TextId::SavePreviewAsPng);
  Make(Action::FitToScreen, "fitToScreen", TextId::FitToScreen)->setCheckable(true);
  for (int i = 0; i < static_cast<int>(std::size(kZoomLevels)); ++i) {
    QAction* zoom = new QAction(QStringLiteral("%1 %").arg(kZoomLevels[i]), this);
    zoom->setObjectName(QStringLiteral("zoom%1").arg(kZoomLevels[i]));
    const Action action = ZoomAction(i);
    connect(zoom, &QAction::triggered, this, [this, action] { Trigger(action); });
    m_actions[Index(action)] = zoom;
  }
  for (const Action language : {Action::LanguageFirst, Action::LanguageSecond}) {
    auto* item = new QAction(this);
    item->setObjectName(language == Action::LanguageFirst ? QStringLiteral("languageFirst")
                                                          : QStringLiteral("languageSecond"));
    item->setCheckable(true);
    connect(item, &QAction::triggered, this, [this, language] { Trigger(language); });
    m_actions[Index(language)] = item;
  }
  // Only English is offered; the second language item stays out of reach.
  Get(Action::LanguageSecond)->setVisible(false);
  Make(Action::Settings, "settings", TextId::Settings);
  Make(Action::HelpContents, "helpContents", TextId::HelpContents);
  Make(Action::HelpIndex, "helpIndex", TextId::HelpIndex);
  Make(Action::HelpSearch, "helpSearch", TextId::HelpSearch);
  Make(Action::About, "about", TextId::About);
  // The keys desktop programs give these commands.
  Get(Action::OpenGame)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  Get(Action::SaveToGame)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  Get(Action::CloseGame)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  Get(Action::Exit)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  Get(Action::HelpContents)->setShortcut(QKeySequence(Qt::Key_F1));
  Get(Action::NormalSize)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));

  // A clicked mode button is pressed at once, before its mode is shown; in one group the button
  // of the mode on show comes up then, also while the button text dialog is open. None is
  // pressed while no game is open.
  auto* modeGroup = new QActionGroup(this);
  modeGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (int n = 1; n <= kModeCount; ++n) {
    const auto mode = static_cast<EditorMode>(n);
    auto* button = new QAction(ModeIcon(n), QString::fromLatin1(kModeCaptions[n - 1]), this);
    button->setObjectName(QStringLiteral("%1ModeButton").arg(QLatin1String(kModeNames[n - 1])));
    button->setCheckable(true);
    modeGroup->addAction(button);
    connect(button, &QAction::triggered, this, [this, mode] {
      if (m_modeHandler) m_modeHandler(mode);
    });
    m_modeButtons.push_back(button);
    auto* item = new QAction(this);
    item->setObjectName(QStringLiteral("%1ModeItem").arg(QLatin1String(kModeNames[n - 1])));
    connect(item, &QAction::triggered, this, [this, mode] {
      if (m_modeHandler) m_modeHandler(mode);
    });
    m_texts.emplace_back(item, ModeText(n));
    m_modeItems.push_back(item);
  }

  // The icons belong to the tool buttons; the menus show text only.
  for (QAction* action : m_actions) action->setIconVisibleInMenu(false);

  BuildMenus();
  BuildContextMenu();
  BuildPreviewMenu();
  BuildToolBars();
}

QAction* ActionRegistry::Make(Action action, const char* name, TextId text) {
  auto* made = new QAction(this);
  made->setObjectName(QString::fromLatin1(name));
  connect(made, &QAction::triggered, this, [this, action] { Trigger(action); });
  m_actions[Index(action)] = made;
  m_texts.emplace_back(made, text);
  return made;
}

QMenu* ActionRegistry::AddMenu(QMenu* parent, const char* name, TextId text) {
  auto* menu = new QMenu(&m_window);
  menu->setObjectName(QString::fromLatin1(name));
  menu->menuAction()->setObjectName(QString::fromLatin1(name));
  if (parent) {
    parent->addMenu(menu);
  } else {
    m_window.menuBar()->addMenu(menu);
  }
  m_texts.emplace_back(menu->menuAction(), text);
  return menu;
}

void ActionRegistry::BuildMenus() {
  QMenu* file = AddMenu(nullptr, "fileMenu", TextId::FileMenu);
  file->addActions({Get(Action::OpenGame), Get(Action::CloseGame)});
  file->addSeparator();
  file->addActions({Get(Action::SaveToGame), Get(Action::ExportStyle), Get(Action::ImportStyle)});
  file->addSeparator();
  file->addAction(Get(Action::RestoreGame));
  file->addSeparator();
  file->addAction(Get(Action::Exit));

  QMenu* edit = AddMenu(nullptr, "editMenu", TextId::EditMenu);
  m_menus[static_cast<std::size_t>(Menu::Edit)] = edit;
  edit->addActions({Get(Action::Undo), Get(Action::Redo)});
  edit->addSeparator();
  edit->addActions(
      {Get(Action::LoadPicture), Get(Action::ReloadPicture), Get(Action::ClearPicture)});
  edit->addSeparator();
  edit->addActions({Get(Action::SetCanvasColour), Get(Action::EditColourPalette),
                    Get(Action::SetTransparentColour), Get(Action::BlendColourPalettes)});
  edit->addSeparator();
  QMenu* resize = AddMenu(edit, "resizePictureMenu", TextId::ResizePicture);
  m_menus[static_cast<std::size_t>(Menu::ResizePicture)] = resize;
  resize->addActions({Get(Action::FillCanvas), Get(Action::FitCanvas)});
  edit->addActions({Get(Action::TileSelection), Get(Action::DistributeSelection)});
  edit->addSeparator();
  edit->addAction(Get(Action::SelectAll));

  QMenu* view = AddMenu(nullptr, "viewMenu", TextId::ViewMenu);
  m_menus[static_cast<std::size_t>(Menu::View)] = view;
  view->addAction(Get(Action::NormalSize));
  view->addSeparator();
  for (QAction* item : m_modeItems) view->addAction(item);
  view->addSeparator();
  view->addAction(Get(Action::ShowColourPalette));
  QMenu* zoom = AddMenu(view, "zoomMenu", TextId::ZoomMenu);
  m_menus[static_cast<std::size_t>(Menu::Zoom)] = zoom;
  for (int i = 0; i < static_cast<int>(std::size(kZoomLevels)); ++i) {
    zoom->addAction(Get(ZoomAction(i)));
  }
  view->addAction(Get(Action::FitToScreen));
  view->addSeparator();
  view->addAction(Get(Action::SavePreviewAsPng));

  QMenu* options = AddMenu(nullptr, "optionsMenu", TextId::OptionsMenu);
  QMenu* language = AddMenu(options, "languageMenu", TextId::LanguageMenu);
  language->addActions({Get(Action::LanguageFirst), Get(Action::LanguageSecond)});
  options->addAction(Get(Action::Settings));

  QMenu* help = AddMenu(nullptr, "helpMenu", TextId::HelpMenu);
  help->addActions({Get(Action::HelpContents), Get(Action::HelpIndex), Get(Action::HelpSearch)});
  help->addSeparator();
  help->addAction(Get(Action::About));
}

void ActionRegistry::BuildPreviewMenu() {
  m_previewMenu = new QMenu(&m_window);
  m_previewMenu->setObjectName(QStringLiteral("previewMenu"));
  m_previewMenu->addAction(Get(Action::SavePreviewAsPng));
  m_previewMenu->addSeparator();
  m_previewMenu->addActions(
      {Get(Action::NormalSize), Get(Action::ShowColourPalette), Get(Action::FitToScreen)});
}

void ActionRegistry::BuildContextMenu() {
  m_contextMenu = new QMenu(&m_window);
  m_contextMenu->setObjectName(QStringLiteral("contextMenu"));
  m_contextMenu->addActions(
      {Get(Action::LoadPicture), Get(Action::ReloadPicture), Get(Action::ClearPicture)});
  m_contextMenu->addSeparator();
  m_contextMenu->addActions({Get(Action::EditColourPalette), Get(Action::SetTransparentColour),
                             Get(Action::BlendColourPalettes)});
  m_contextMenu->addSeparator();
  m_contextMenu->addActions({Get(Action::NormalSize), Get(Action::ShowColourPalette)});
  m_contextMenu->addSeparator();
  m_contextMenu->addActions({Get(Action::SelectAll), Get(Action::FitToScreen)});
}

void ActionRegistry::BuildToolBars() {
  m_toolsBar = new QToolBar(&m_window);
  m_toolsBar->setObjectName(QStringLiteral("toolsBar"));
  m_toolsBar->setMovable(false);
  m_toolsBar->setFloatable(false);
  m_toolsBar->setIconSize(QSize(16, 16));
  m_toolsBar->setFixedHeight(PixelsY(420));
  m_window.addToolBar(Qt::TopToolBarArea, m_toolsBar);
  // The save and blend buttons stand apart from the picture commands.
  m_toolsBar->addActions({Get(Action::SaveToGame), Get(Action::BlendColourPalettes)});
  m_toolsBar->addSeparator();
  m_toolsBar->addActions({Get(Action::LoadPicture), Get(Action::SelectAll),
                          Get(Action::ShowColourPalette), Get(Action::ClearPicture),
                          Get(Action::EditColourPalette), Get(Action::SetTransparentColour)});
  m_toolsBar->addSeparator();
  m_toolsBar->addActions({Get(Action::Undo), Get(Action::Redo)});
  m_toolsBar->addSeparator();

  m_window.addToolBarBreak(Qt::TopToolBarArea);
  m_modeBar = new QToolBar(&m_window);
  m_modeBar->setObjectName(QStringLiteral("modeBar"));
  m_modeBar->setMovable(false);
  m_modeBar->setFloatable(false);
  m_modeBar->setIconSize(QSize(18, 18));
  QFont captions = m_modeBar->font();
  captions.setPointSizeF(8);
  m_modeBar->setFont(captions);
  m_modeBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  m_modeBar->setFixedHeight(PixelsY(660));
  m_window.addToolBar(Qt::TopToolBarArea, m_modeBar);
  for (QAction* button : m_modeButtons) {
    m_modeBar->addAction(button);
    // Each button owns its style, which goes with it.
    QWidget* shown = m_modeBar->widgetForAction(button);
    auto* style = new CaptionWideStyle;
    style->setParent(shown);
    shown->setStyle(style);
  }
}

void ActionRegistry::AddToolWidget(QWidget* widget) { m_toolsBar->addWidget(widget); }

void ActionRegistry::SetHandler(Action action, std::function<void()> handler) {
  m_handlers.at(Index(action)) = std::move(handler);
}

void ActionRegistry::SetModeHandler(std::function<void(EditorMode)> handler) {
  m_modeHandler = std::move(handler);
}

void ActionRegistry::Trigger(Action action) {
  const std::function<void()>& handler = m_handlers.at(Index(action));
  if (!handler) {
    m_unwired.push_back(action);
    QApplication::beep();
    return;
  }
  handler();
}

void ActionRegistry::ApplyTexts() {
  const LanguageTable& language = m_app.Language;
  for (const auto& [action, text] : m_texts) {
    action->setText(language[text]);
    action->setToolTip(WithoutMnemonics(language[text]));
  }
  // The mode buttons keep their captions; their tool tips are the View menu's texts.
  for (int n = 1; n <= kModeCount; ++n) {
    m_modeButtons[static_cast<std::size_t>(n - 1)]->setToolTip(
        WithoutMnemonics(language[ModeText(n)]));
  }
  for (int i = 0; i < 2; ++i) {
    QAction* item = Get(i == 0 ? Action::LanguageFirst : Action::LanguageSecond);
    item->setText(i < language.Names.size() ? language.Names[i] : QString());
  }
}

void ActionRegistry::BindStates() {
  const CommandStates& commands = m_app.Commands;
  for (int i = 0; i < kActionCount; ++i) {
    const auto action = static_cast<Action>(i);
    QAction* bound = Get(action);
    bound->setEnabled(commands.IsAvailable(action));
    if (action == Action::FitToScreen) bound->setChecked(commands.IsChecked(action));
  }
  for (int m = 0; m < static_cast<int>(Menu::Count); ++m) {
    m_menus[static_cast<std::size_t>(m)]->menuAction()->setEnabled(
        commands.IsMenuEnabled(static_cast<Menu>(m)));
  }
  Get(Action::LanguageFirst)->setChecked(m_app.Language.CurrentIndex == 0);
  Get(Action::LanguageSecond)->setChecked(m_app.Language.CurrentIndex == 1);
  // The history items name the edit they take back or bring again.
  const QUndoStack& history = m_app.History.Stack();
  const LanguageTable& language = m_app.Language;
  const auto named = [](const QString& item, const QString& edit) {
    return edit.isEmpty() ? item : item + QStringLiteral(" \"") + edit + QLatin1Char('"');
  };
  const auto bindStep = [&](Action action, TextId item, bool can, const QString& edit) {
    QAction* step = Get(action);
    step->setEnabled(can);
    step->setText(named(language[item], edit));
    step->setToolTip(WithoutMnemonics(step->text()));
  };
  bindStep(Action::Undo, TextId::Undo, history.canUndo(), history.undoText());
  bindStep(Action::Redo, TextId::Redo, history.canRedo(), history.redoText());
  m_toolsBar->setEnabled(commands.BarsEnabled);
  m_modeBar->setEnabled(commands.BarsEnabled);
  for (int n = 1; n <= kModeCount; ++n) {
    const CommandStates::Mode& mode = commands.ModeAt(n);
    QAction* button = m_modeButtons[static_cast<std::size_t>(n - 1)];
    button->setVisible(mode.ButtonVisible);
    button->setEnabled(mode.ButtonEnabled);
    button->setChecked(mode.ButtonPressed);
    QAction* item = m_modeItems[static_cast<std::size_t>(n - 1)];
    item->setVisible(mode.ItemVisible);
    item->setEnabled(mode.ItemEnabled);
  }
}

}  // namespace qor
