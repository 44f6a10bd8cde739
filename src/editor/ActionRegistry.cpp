/*
 * Builds one QAction per row of the command table and hands the same objects to the menu bar, the
 * two popup menus and the two tool bars, so a state set once shows wherever the action sits. The
 * constructor makes the actions first, then the menus and bars that hold them. Afterwards
 * ApplyTexts fills in the language and BindStates sets what is enabled, checked and visible;
 * BindStates goes second because it adds edit names to the Undo and Redo texts. A click runs
 * through Trigger, or the mode handler, to the function registered for it.
 */
#include "editor/ActionRegistry.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenuBar>
#include <QProxyStyle>
#include <QToolButton>
#include <algorithm>
#include <map>

#include "editor/CommandTable.h"
#include "editor/Icons.h"
#include "platform/Twips.h"

namespace qor {
namespace {

// The mode buttons carry short captions of their own under the icon; the language table's
// texts are their tool tips and the View menu's items.
const char* const kModeCaptions[] = {"Background",      "Buttons",          "Logo",
                                     "Left Decoration", "Right Decoration", "Mousepointer",
                                     "RizEzezi Logo",   "Button text",      "Preview"};
// Read at n - 1 for mode n, so the order must follow EditorMode, which counts from 1, and match
// kModeCaptions. Mode 1 yields the object names "backgroundModeButton" and "backgroundModeItem".
const char* const kModeNames[] = {"background",     "buttons",         "logo",
                                  "leftDecoration", "rightDecoration", "mousepointer",
                                  "rizEzeziLogo",   "buttonText",      "preview"};

// Relies on the mode texts standing in TextId one after another in mode order: n = 1 gives
// ModeBackground itself, n = 3 the entry two after it.
TextId ModeText(int n) { return static_cast<TextId>(TextIndex(TextId::ModeBackground) + n - 1); }

// A mode button in the program's own style, as wide as its caption with the space either side
// that the button already counts and a pixel for each edge: the style's wider margins would
// push the last buttons into the bar's overflow menu at the narrowest window.
class CaptionWideStyle : public QProxyStyle {
 public:
  // Built from the style's name, which gives each proxy a base style of its own. Handing over the
  // application's style object would make the proxy its owner.
  CaptionWideStyle() : QProxyStyle(QApplication::style()->name()) {}

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                         const QWidget* widget) const override {
    QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
    // Only the width is replaced: contents 60 wide give a button 62 wide, while the height stays
    // as the base style worked it out.
    if (type == CT_ToolButton) size.setWidth(contents.width() + 2);
    return size;
  }
};

}  // namespace

QString WithoutMnemonics(QString text) { return text.remove(QLatin1Char('&')); }

ActionRegistry::ActionRegistry(AppState& app, QMainWindow& window)
    : QObject(&window), m_app(app), m_window(window) {
  // Each Action needs a row here, since BindStates walks all kActionCount slots and uses every
  // pointer without a null test.
  for (const CommandRow& row : CommandTable()) {
    auto* made = new QAction(this);
    made->setObjectName(QString::fromLatin1(row.name));
    made->setCheckable(row.checkable);
    made->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(row.keys)));
    // The icons belong to the tool buttons; the menus show text only.
    if (row.icon != 0) made->setIcon(ToolIcon(row.icon));
    made->setIconVisibleInMenu(false);
    const Action action = row.action;
    connect(made, &QAction::triggered, this, [this, action] { Trigger(action); });
    m_actions[Index(action)] = made;
    // Keeps the entry's id rather than its text, so a change of language needs only another
    // ApplyTexts.
    if (row.text) m_texts.emplace_back(made, *row.text);
  }
  for (int i = 0; i < static_cast<int>(std::size(kZoomLevels)); ++i) {
    // Only "%1" is a place marker; the lone percent sign stays, so level 100 reads "100 %".
    Get(ZoomAction(i))->setText(QStringLiteral("%1 %").arg(kZoomLevels[i]));
  }
  // The second language shows only while it can be chosen.
  Get(Action::LanguageSecond)->setVisible(false);

  // A clicked mode button is pressed at once, before its mode is shown; in one group the button
  // of the mode on show comes up then, also while the button text dialog is open. None is
  // pressed while no game is open.
  auto* modeGroup = new QActionGroup(this);
  // A plain exclusive group refuses to release its last pressed button, and BindStates could then
  // not clear the bar.
  modeGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (int n = 1; n <= kModeCount; ++n) {
    const auto mode = static_cast<EditorMode>(n);
    auto* button = new QAction(ModeIcon(n), QString::fromLatin1(kModeCaptions[n - 1]), this);
    button->setObjectName(QStringLiteral("%1ModeButton").arg(QLatin1String(kModeNames[n - 1])));
    button->setCheckable(true);
    modeGroup->addAction(button);
    // The triggered signal comes from the user's click and not from setChecked, so BindStates can
    // press buttons without running the handler. The handler is looked up at the click, which lets
    // it be set after construction.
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

  // The menus take m_modeItems and the bars m_modeButtons, so both lists must be full by now.
  BuildMenus();
  m_contextMenu = PlacedMenu("contextMenu", &CommandRow::contextPlace);
  m_previewMenu = PlacedMenu("previewMenu", &CommandRow::previewPlace);
  BuildToolBars();
}

void ActionRegistry::BuildMenus() {
  // Menus are all created before any is filled, so a submenu's row may stand before or after its
  // parent's in the table.
  std::map<MenuId, QMenu*> menus;
  for (const MenuRow& row : MenuTable()) {
    auto* menu = new QMenu(&m_window);
    menu->setObjectName(QString::fromLatin1(row.name));
    menu->menuAction()->setObjectName(QString::fromLatin1(row.name));
    if (row.parent == MenuId::None) m_window.menuBar()->addMenu(menu);
    m_texts.emplace_back(menu->menuAction(), row.text);
    // Menu::Count marks a row without a state of its own. Each value below it needs a row, because
    // BindStates uses every slot of m_menus.
    if (row.state != Menu::Count) m_menus[static_cast<std::size_t>(row.state)] = menu;
    menus[row.menu] = menu;
  }
  for (const auto& [id, menu] : menus) {
    // Commands, submenus and mode items go into one list before sorting, so their places can
    // interleave within a menu.
    std::vector<std::pair<int, QAction*>> entries;
    for (const CommandRow& row : CommandTable()) {
      if (row.menu == id) entries.emplace_back(row.menuPlace, Get(row.action));
    }
    for (const MenuRow& row : MenuTable()) {
      if (row.parent == id) entries.emplace_back(row.place, menus.at(row.menu)->menuAction());
    }
    if (id == MenuId::View) {
      for (int n = 0; n < kModeCount; ++n) {
        // The items take consecutive places; where these cross a multiple of ten, AddPlaced sets a
        // separator between them.
        entries.emplace_back(kModeItemsPlace + n, m_modeItems[static_cast<std::size_t>(n)]);
      }
    }
    AddPlaced(*menu, std::move(entries));
  }
}

QMenu* ActionRegistry::PlacedMenu(const char* name, int CommandRow::*place) {
  auto* menu = new QMenu(&m_window);
  menu->setObjectName(QString::fromLatin1(name));
  AddPlaced(*menu, Placed(place));
  return menu;
}

std::vector<std::pair<int, QAction*>> ActionRegistry::Placed(int CommandRow::*place) const {
  std::vector<std::pair<int, QAction*>> entries;
  for (const CommandRow& row : CommandTable()) {
    // Place 0 means that the command is not in this column.
    if (row.*place != 0) entries.emplace_back(row.*place, Get(row.action));
  }
  return entries;
}

void ActionRegistry::AddPlaced(QWidget& widget, std::vector<std::pair<int, QAction*>> entries) {
  // A stable sort keeps entries with equal places in the order they were gathered, so in a menu a
  // command comes before a submenu of the same place.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  int group = -1;
  for (const auto& [place, action] : entries) {
    // The tens of a place name its group: places 11, 12 and 21 give groups 1, 1 and 2, hence one
    // separator, before 21. The starting value -1 keeps a separator from coming first.
    if (group != -1 && place / 10 != group) {
      auto* separator = new QAction(&widget);
      separator->setSeparator(true);
      widget.addAction(separator);
    }
    group = place / 10;
    widget.addAction(action);
  }
}

void ActionRegistry::BuildToolBars() {
  m_toolsBar = new QToolBar(&m_window);
  m_toolsBar->setObjectName(QStringLiteral("toolsBar"));
  m_toolsBar->setMovable(false);
  m_toolsBar->setFloatable(false);
  m_toolsBar->setIconSize(QSize(16, 16));
  m_toolsBar->setFixedHeight(PixelsY(420));
  m_window.addToolBar(Qt::TopToolBarArea, m_toolsBar);
  AddPlaced(*m_toolsBar, Placed(&CommandRow::toolPlace));
  // The canvas colour and the zoom control come after a separator of their own.
  m_toolsBar->addSeparator();

  // Without the break the mode bar would join the tools bar's row instead of starting a second
  // one.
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
    // QWidget::setStyle takes no ownership, so the parent set below is what frees the style.
    auto* style = new CaptionWideStyle;
    style->setParent(shown);
    shown->setStyle(style);
  }
}

void ActionRegistry::AddToolWidget(QWidget* widget) { m_toolsBar->addWidget(widget); }

// Replaces an earlier handler; an empty function makes the command unwired again.
void ActionRegistry::SetHandler(Action action, std::function<void()> handler) {
  m_handlers.at(Index(action)) = std::move(handler);
}

void ActionRegistry::SetModeHandler(std::function<void(EditorMode)> handler) {
  m_modeHandler = std::move(handler);
}

void ActionRegistry::Trigger(Action action) {
  const std::function<void()>& handler = m_handlers.at(Index(action));
  // Calling an empty std::function would throw, so the command is recorded and answered with a
  // beep.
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
    // With fewer than two languages the missing name becomes an empty text.
    item->setText(i < language.Names.size() ? language.Names[i] : QString());
  }
}

void ActionRegistry::BindStates() {
  // Taken once, so all states set from it in this pass agree with each other.
  const CommandStates commands = m_app.Commands();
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
  // Any other index leaves both items unchecked.
  Get(Action::LanguageFirst)->setChecked(m_app.Language.CurrentIndex == 0);
  Get(Action::LanguageSecond)->setChecked(m_app.Language.CurrentIndex == 1);
  Get(Action::LanguageSecond)->setVisible(commands.IsEnabled(Action::LanguageSecond));
  // The history items name the edit they take back or bring again.
  const QUndoStack& history = m_app.History.Stack();
  const LanguageTable& language = m_app.Language;
  const auto named = [](const QString& item, const QString& edit) {
    return edit.isEmpty() ? item : item + QStringLiteral(" \"") + edit + QLatin1Char('"');
  };
  // Runs after the loop above because it overrides the enabled state set there. The text starts
  // from the language entry, not from the action's present text, or the edit names would pile up
  // with each call. An item "&Undo" and an edit "Move" give &Undo "Move", and the tool tip loses
  // the "&".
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
    // The group may already have done part of this: going from mode 5 to mode 2, pressing button 2
    // releases button 5, and the later call for 5 changes nothing.
    button->setChecked(mode.ButtonPressed);
    QAction* item = m_modeItems[static_cast<std::size_t>(n - 1)];
    item->setVisible(mode.ItemVisible);
    item->setEnabled(mode.ItemEnabled);
  }
}

}  // namespace qor
