// The main window's controls follow the core's state: the no-game state, menu texts and tool
// tips from the language table, placement, the busy label and message boxes.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <set>

#include "app/Placement.h"
#include "app/Settings.h"
#include "editor/CommandTable.h"
#include "gui/WindowTestSupport.h"
#include "app/Messages.h"

namespace qor {
namespace {

using test::AnswerNextBox;
using test::AnswerNextBoxes;
using test::SeenBox;

// Drives a real main window and compares its controls with the core state in app. A test first
// prepares what the window reads at its start, such as settings or language files, then calls
// ShowWindow, and afterwards acts through the window's actions or changes app and asks the window
// to refresh. Modal boxes block the code that opens them, so the helper that answers or closes
// them is set up before the trigger. Two parameterised fixtures build on this one, for window
// sizes and for message styles.
class MainWindowTest : public ::testing::Test, public test::WindowFixture {
 protected:
  static QAction* Get(const MainWindow& window, qor::Action action) {
    return window.Actions()->Get(action);
  }
  // A missing name is recorded as a failure together with the name looked for, and the result is
  // then null.
  QAction* Named(const MainWindow& window, const char* name) {
    auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
  }
  QWidget* Widget(const MainWindow& window, const char* name) {
    auto* widget = window.findChild<QWidget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  // Values are stored as text, the form in which ReadSetting returns them. Placement is taken up
  // when the window is made, so call this before ShowWindow.
  void WriteSettings(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const auto& [key, value] : values) {
      WriteSetting(app, QString::fromLatin1(key), QString::fromLatin1(value));
    }
  }
};

TEST_F(MainWindowTest, StartsWithOnlyOpenAndExitEnabled) {
  auto window = ShowWindow();

  // The File, Options and Help commands besides Open Game and Exit need a game or come
  // later; everything in the Edit and View menus is out of reach.
  const std::set<qor::Action> available = {
      Action::OpenGame,     Action::Exit,      Action::LanguageFirst, Action::Settings,
      Action::HelpContents, Action::HelpIndex, Action::HelpSearch,    Action::About};
  // The cast relies on the actions being numbered from 0 to kActionCount - 1 without gaps. An
  // action missing from the set has to be disabled, so a new command that works without a game
  // must be added there.
  for (int i = 0; i < kActionCount; ++i) {
    const auto action = static_cast<qor::Action>(i);
    EXPECT_EQ(Get(*window, action)->isEnabled(), available.count(action) == 1)
        << Get(*window, action)->objectName().toStdString();
  }
  for (const char* name : {"editMenu", "viewMenu"}) {
    EXPECT_FALSE(Named(*window, name)->isEnabled()) << name;
  }
  for (int n = 1; n <= 9; ++n) {
    QAction* button = window->Actions()->ModeButton(test::Mode(n));
    EXPECT_FALSE(button->isEnabled()) << n;
    EXPECT_FALSE(button->isChecked()) << n;
    // Modes 3 and 6 are hidden while no game is open, on the bar and in the menu alike; the other
    // seven show but are disabled.
    EXPECT_EQ(button->isVisible(), n != 3 && n != 6) << n;
    EXPECT_EQ(window->Actions()->ModeItem(test::Mode(n))->isVisible(), n != 3 && n != 6) << n;
  }
  for (const char* name : {"toolsBar", "modeBar", "canvasColourSwatch", "zoomControl",
                           "horizontalBar", "verticalBar"}) {
    EXPECT_FALSE(Widget(*window, name)->isEnabled()) << name;
  }
  for (int n = 1; n <= 13; ++n) {
    EXPECT_TRUE(window->StatusBar()->Panel(n)->text().isEmpty()) << n;
    EXPECT_EQ(window->StatusBar()->Image(n), 0) << n;
  }
  // isHidden asks about the widget's own state, so it does not depend on whether its parents are
  // visible.
  EXPECT_TRUE(window->View()->CanvasHost()->isHidden());
  EXPECT_FALSE(Get(*window, Action::FitToScreen)->isChecked());
  EXPECT_EQ(app.Game.ZoomLevel, 100);
  EXPECT_EQ(window->Zoom()->List()->currentText(), QStringLiteral("100 %"));
}

TEST_F(MainWindowTest, EmptyViewShowsTheLogoCentred) {
  auto window = ShowWindow();
  const PanelSurface* surface = window->View()->Surface();
  ASSERT_EQ(surface->Picture().size(), QSize(155, 249));
  const QPoint at = surface->PictureOrigin();
  // The sum is the left margin minus the right one. An odd remainder cannot be split evenly, so a
  // difference of one pixel passes: on a surface 600 wide the logo starts at 222, and 444 + 155 -
  // 600 is -1.
  EXPECT_LE(std::abs(2 * at.x() + 155 - surface->width()), 1);
  EXPECT_LE(std::abs(2 * at.y() + 249 - surface->height()), 1);

  // The new size has to reach the surface before the origin is read again, hence the event round
  // after the resize.
  window->resize(window->size() + QSize(100, 60));
  QApplication::processEvents();
  EXPECT_LE(std::abs(2 * surface->PictureOrigin().x() + 155 - surface->width()), 1);
}

TEST_F(MainWindowTest, MenuTextsAndToolTipsComeFromTheLanguageTable) {
  const std::pair<qor::Action, TextId> commands[] = {
      {Action::OpenGame, TextId::OpenGame},
      {Action::CloseGame, TextId::CloseGame},
      {Action::SaveToGame, TextId::SaveToGame},
      {Action::ExportStyle, TextId::ExportStyle},
      {Action::ImportStyle, TextId::ImportStyle},
      {Action::RestoreGame, TextId::RestoreGame},
      {Action::Exit, TextId::Exit},
      {Action::LoadPicture, TextId::LoadPicture},
      {Action::ReloadPicture, TextId::ReloadPicture},
      {Action::ClearPicture, TextId::ClearPicture},
      {Action::SetCanvasColour, TextId::SetCanvasColour},
      {Action::EditColourPalette, TextId::EditColourPalette},
      {Action::SetTransparentColour, TextId::SetTransparentColour},
      {Action::BlendColourPalettes, TextId::BlendColourPalettes},
      {Action::FillCanvas, TextId::FillCanvas},
      {Action::FitCanvas, TextId::FitCanvas},
      {Action::TileSelection, TextId::TileSelection},
      {Action::DistributeSelection, TextId::DistributeSelection},
      {Action::SelectAll, TextId::SelectAll},
      {Action::NormalSize, TextId::NormalSize},
      {Action::ShowColourPalette, TextId::ShowColourPalette},
      {Action::FitToScreen, TextId::FitToScreen},
      {Action::Settings, TextId::Settings},
      {Action::HelpContents, TextId::HelpContents},
      {Action::HelpIndex, TextId::HelpIndex},
      {Action::HelpSearch, TextId::HelpSearch},
      {Action::About, TextId::About},
  };
  // These entries are menus and mode items without an Action value in the table above, so they are
  // found by object name.
  const std::pair<const char*, TextId> menus[] = {
      {"fileMenu", TextId::FileMenu},
      {"editMenu", TextId::EditMenu},
      {"resizePictureMenu", TextId::ResizePicture},
      {"viewMenu", TextId::ViewMenu},
      {"zoomMenu", TextId::ZoomMenu},
      {"optionsMenu", TextId::OptionsMenu},
      {"languageMenu", TextId::LanguageMenu},
      {"helpMenu", TextId::HelpMenu},
      {"backgroundModeItem", TextId::ModeBackground},
      {"previewModeItem", TextId::ModePreview},
  };
  auto window = ShowWindow();
  for (const auto& [action, text] : commands) {
    QAction* item = Get(*window, action);
    EXPECT_EQ(item->text(), app.Language[text]) << item->objectName().toStdString();
    // Works on a copy, as remove would otherwise strip the mnemonic from the table itself. "E&xit"
    // in the menu becomes "Exit" in the tip.
    QString tip = app.Language[text];
    EXPECT_EQ(item->toolTip(), tip.remove(QLatin1Char('&'))) << item->objectName().toStdString();
  }
  for (const auto& [name, text] : menus) {
    EXPECT_EQ(Named(*window, name)->text(), app.Language[text]) << name;
  }
  // One literal text, so that the test does not merely compare the table with itself.
  EXPECT_EQ(Get(*window, Action::Exit)->text(), QStringLiteral("E&xit"));

  // Activation applies the table again, so a new language shows at once, in the menu and on
  // the tool button alike.
  app.Language[TextId::OpenGame] = QStringLiteral("Spiel &öffnen");
  app.Language[TextId::SaveToGame] = QStringLiteral("&Im Spiel speichern");
  // An action holds its own copy of its text, so changing the table shows nothing until ApplyTexts
  // hands the texts out again.
  window->ApplyTexts();
  EXPECT_EQ(Get(*window, Action::OpenGame)->text(), QStringLiteral("Spiel &öffnen"));
  EXPECT_EQ(Get(*window, Action::SaveToGame)->toolTip(), QStringLiteral("Im Spiel speichern"));
}

TEST_F(MainWindowTest, EveryCommandIsOneActionInItsMenusAndBars) {
  auto window = ShowWindow();
  const ActionRegistry& actions = *window->Actions();
  // The context menu and the tools bar show the very actions of the main menu.
  const qor::Action context[] = {
      Action::LoadPicture,       Action::ReloadPicture,        Action::ClearPicture,
      Action::EditColourPalette, Action::SetTransparentColour, Action::BlendColourPalettes,
      Action::NormalSize,        Action::ShowColourPalette,    Action::SelectAll,
      Action::FitToScreen};
  const QList<QAction*> shown = actions.ContextMenu()->actions();
  // The comparison is by pointer: sharing one QAction is what keeps enabled state, check mark and
  // text the same wherever the command appears.
  for (const qor::Action action : context) EXPECT_TRUE(shown.contains(actions.Get(action)));
  const qor::Action tools[] = {Action::SaveToGame,        Action::BlendColourPalettes,
                               Action::LoadPicture,       Action::SelectAll,
                               Action::ShowColourPalette, Action::ClearPicture,
                               Action::EditColourPalette, Action::SetTransparentColour};
  const QList<QAction*> onBar = actions.ToolsBar()->actions();
  for (const qor::Action action : tools) EXPECT_TRUE(onBar.contains(actions.Get(action)));
  EXPECT_FALSE(window->menuBar()->actions().contains(actions.ContextMenu()->menuAction()));

  app.View.FitToScreen = true;
  // Setting the flag in the core does not tell the window; this call carries the state over to the
  // actions.
  window->CommandStatesChanged();
  EXPECT_TRUE(Get(*window, Action::FitToScreen)->isChecked());
  // The mark comes back from the command states: the click runs Fit to Screen, which
  // switches auto-fit off in the core.
  app.Game.GameOpen = true;
  window->CommandStatesChanged();
  Get(*window, Action::FitToScreen)->trigger();
  EXPECT_FALSE(app.View.FitToScreen);
  EXPECT_FALSE(Get(*window, Action::FitToScreen)->isChecked());
}

// A menu or bar as the names of its actions, "|" for a separator.
QString Layout(const QWidget& widget) {
  // A submenu appears under the object name of its menu action, which is how "resizePictureMenu"
  // or "languageMenu" gets into the strings below.
  QStringList names;
  for (const QAction* action : widget.actions()) {
    names << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
  }
  return names.join(QLatin1Char(' '));
}

TEST_F(MainWindowTest, MenusAndBarsAreLaidOutFromOneRowPerCommand) {
  std::set<qor::Action> rows;
  for (const CommandRow& row : CommandTable()) {
    // The insert fails on a repeated action. Together with the size check below, this proves one
    // row for each action: no duplicates and as many rows as there are actions.
    EXPECT_TRUE(rows.insert(row.action).second) << row.name << " has two rows";
  }
  EXPECT_EQ(rows.size(), static_cast<std::size_t>(kActionCount));

  auto window = ShowWindow();
  const ActionRegistry& actions = *window->Actions();
  const auto menu = [&](const char* name) {
    return Layout(*window->findChild<QMenu*>(QString::fromLatin1(name)));
  };
  EXPECT_EQ(menu("fileMenu"),
            "openGame closeGame | saveToGame exportStyle importStyle | restoreGame | exit");
  EXPECT_EQ(menu("editMenu"),
            "undo redo | loadPicture reloadPicture clearPicture | setCanvasColour "
            "editColourPalette setTransparentColour blendColourPalettes | resizePictureMenu "
            "tileSelection distributeSelection | selectAll");
  EXPECT_EQ(menu("viewMenu"),
            "normalSize | backgroundModeItem buttonsModeItem logoModeItem "
            "leftDecorationModeItem rightDecorationModeItem mousepointerModeItem "
            "rizEzeziLogoModeItem buttonTextModeItem previewModeItem | showColourPalette "
            "zoomMenu fitToScreen | savePreviewAsPng");
  EXPECT_EQ(menu("optionsMenu"), "languageMenu settings");
  EXPECT_EQ(Layout(*actions.ContextMenu()),
            "loadPicture reloadPicture clearPicture | editColourPalette setTransparentColour "
            "blendColourPalettes | normalSize showColourPalette | selectAll fitToScreen");
  EXPECT_EQ(Layout(*actions.PreviewMenu()),
            "savePreviewAsPng | normalSize showColourPalette fitToScreen");
  // Compares just the front of the bar, up to the separator after undo and redo; what follows on
  // the bar is left open.
  EXPECT_TRUE(Layout(*actions.ToolsBar())
                  .startsWith("saveToGame blendColourPalettes | loadPicture selectAll "
                              "showColourPalette clearPicture editColourPalette "
                              "setTransparentColour | undo redo |"));
  // The order counts, since QAction treats the first shortcut in the list as the primary one.
  EXPECT_EQ(Get(*window, Action::Redo)->shortcuts(),
            (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                 QKeySequence(Qt::CTRL | Qt::Key_Y)}));
}

TEST_F(MainWindowTest, ModeButtonsKeepTheirCaptionsWithTheTextsAsTips) {
  auto window = ShowWindow();
  const char* captions[] = {"Background",      "Buttons",          "Logo",
                            "Left Decoration", "Right Decoration", "Mousepointer",
                            "RizEzezi Logo",   "Button text",      "Preview"};
  for (int n = 1; n <= 9; ++n) {
    // Relies on the nine mode texts standing next to each other in the language table, in mode
    // order. For n = 4 this reads the entry three after ModeBackground.
    QString expected = app.Language[TextIndex(TextId::ModeBackground) + n - 1];
    expected.remove(QLatin1Char('&'));
    QAction* button = window->Actions()->ModeButton(test::Mode(n));
    EXPECT_EQ(button->toolTip(), expected) << n;
    EXPECT_EQ(button->text(), QString::fromLatin1(captions[n - 1])) << n;
  }
  EXPECT_EQ(window->CanvasSwatch()->toolTip(), QStringLiteral("Canvas Colour"));
  EXPECT_EQ(window->Zoom()->List()->toolTip(), QStringLiteral("Zoom Factor"));
  EXPECT_EQ(window->Zoom()->Handle()->toolTip(), QStringLiteral("Zoom Slider"));
  const std::pair<int, TextId> panels[] = {
      {1, TextId::GameVersionPanelTip},           {2, TextId::CanvasSizePanelTip},
      {7, TextId::SelectionTopInPicturePanelTip}, {8, TextId::PictureSizePanelTip},
      {11, TextId::PictureColoursPanelTip},       {13, TextId::GamePaletteColoursPanelTip}};
  for (const auto& [panel, text] : panels) {
    EXPECT_EQ(window->StatusBar()->Panel(panel)->toolTip(), app.Language[text]) << panel;
  }
  // Panels 9 and 10 hold no text tip; an entry added for them by mistake would show up here.
  EXPECT_TRUE(window->StatusBar()->Panel(9)->toolTip().isEmpty());
  EXPECT_TRUE(window->StatusBar()->Panel(10)->toolTip().isEmpty());
}

// English is built in; Deutsch is offered once its language file is beside the program.
TEST_F(MainWindowTest, OffersTheLanguagesWhoseFilesAreThere) {
  auto window = ShowWindow();
  QAction* english = Get(*window, Action::LanguageFirst);
  QAction* second = Get(*window, Action::LanguageSecond);
  EXPECT_EQ(english->text(), QStringLiteral("English"));
  EXPECT_EQ(second->text(), QStringLiteral("Deutsch"));
  EXPECT_TRUE(english->isChecked());
  EXPECT_TRUE(english->isVisible());
  // No Language folder exists yet, so the second language keeps its caption but is hidden and
  // disabled.
  EXPECT_FALSE(second->isVisible());
  EXPECT_FALSE(second->isEnabled());
  // Choosing the current language changes nothing.
  english->trigger();
  EXPECT_TRUE(english->isChecked());
  EXPECT_EQ(app.Language.CurrentIndex, 0);

  // The folder comes first because QFile::copy does not create missing directories.
  QDir().mkpath(folder.File(QStringLiteral("Language")));
  ASSERT_TRUE(QFile::copy(QStringLiteral(QOR_BUILT_LANGUAGES "/Deutsch.lng"),
                          folder.File(QStringLiteral("Language/Deutsch.lng"))));
  // A fresh window picks up the file just copied. The actions fetched above belong to the window
  // being replaced, so the second language's action is fetched again and the old English one is
  // not used any more.
  window = ShowWindow();
  second = Get(*window, Action::LanguageSecond);
  EXPECT_TRUE(second->isVisible());
  ASSERT_TRUE(second->isEnabled());
  second->trigger();
  EXPECT_EQ(app.Language.CurrentIndex, 1);
  EXPECT_TRUE(second->isChecked());
  // The first menu's caption shows that the switch applied the new texts to the open window, not
  // just to the table.
  EXPECT_EQ(window->menuBar()->actions().first()->text(), QStringLiteral("&Datei"));
}

TEST_F(MainWindowTest, CannotShrinkBelowTheMinimum) {
  auto window = ShowWindow();
  // Asks for far less than the minimum. The limit of 552 x 414 is for the outer size, so the
  // checks read frameGeometry and not size.
  window->resize(100, 100);
  QApplication::processEvents();
  EXPECT_GE(window->frameGeometry().width(), 552);
  EXPECT_GE(window->frameGeometry().height(), 414);
}

// Records every size the window is resized to.
class SizesTaken : public QObject {
 public:
  // Only looks on: the base class returns false, so the window still gets the event and lays
  // itself out.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) taken.push_back(static_cast<QResizeEvent*>(event)->size());
    return QObject::eventFilter(watched, event);
  }
  QList<QSize> taken;
};

TEST_F(MainWindowTest, GrowsBackWhenTheWindowSystemMakesItSmaller) {
  auto window = ShowWindow();
  SizesTaken sizes;
  window->installEventFilter(&sizes);
  // A window system without a window manager takes any size the user drags to.
  window->windowHandle()->resize(300, 200);
  // The resize comes back through the window system, so it is waited for. It is looked up in the
  // record because the window may already have grown again when the condition is tested.
  EXPECT_TRUE(test::WaitFor([&] { return sizes.taken.contains(QSize(300, 200)); }));
  EXPECT_TRUE(test::WaitFor([&] { return window->frameGeometry().size() == QSize(552, 414); }))
      << window->frameGeometry().width() << " x " << window->frameGeometry().height();
  window->removeEventFilter(&sizes);
}

// The widest text each status panel shows; none for the two images and the spring between.
const char* const kWidestPanelTexts[] = {
    nullptr,      "1024 x 768", "X: 1024", "Y: 1024", "1024 x 768", "X: 1024", "Y: 1024",
    "1024 x 768", nullptr,      nullptr,   "256",     "256",        "256"};

// One window size at which the status panels and the mode bar must fit. The outer size includes
// the frame; the thickness is added to the frame measured on the test platform, which leaves less
// room inside.
struct FitCase {
  const char* name;
  QSize outer;
  QSize thicker;  // how much thicker the window manager's frame is than the test platform's
};

// GoogleTest finds this by overload and prints the case's name in place of its raw bytes.
void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

// Adds the parameter through WithParamInterface, since MainWindowTest already brings in the Test
// base class.
class BarsFitTest : public MainWindowTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(BarsFitTest, EveryPanelAndModeButtonShowsWhole) {
  const FitCase& c = GetParam();
  auto window = ShowWindow();
  test::OpenFakeGame(app, QStringLiteral("ZAR"));
  // The minimum as FitFrame sets it once the window manager has told its frame.
  const QSize frame = window->frameGeometry().size() - window->size() + c.thicker;
  // The minimum has to change before the resize. A frame thicker by 8 x 26 leaves an inside
  // smaller by the same amount, and the minimum set for the thinner frame would hold the window
  // larger.
  window->setMinimumSize(MinimumInnerSize(frame));
  window->resize(c.outer - frame);
  StatusPanels* status = window->StatusBar();
  for (int n = 1; n <= 13; ++n) {
    // Panels count from 1 and the array from 0. Panels with a null entry, 1, 9 and 10, keep what
    // they show.
    if (const char* widest = kWidestPanelTexts[n - 1]) {
      status->SetText(n, QString::fromLatin1(widest));
    }
  }
  // Two rounds, so that layout work posted while the first one runs is also done before anything
  // is measured.
  QApplication::processEvents();
  QApplication::processEvents();
  // Without the exact size the measurements below would say nothing about the case, so the test
  // ends here.
  ASSERT_EQ(window->size(), c.outer - frame);

  for (int n = 1; n <= 13; ++n) {
    const QLabel* panel = status->Panel(n);
    // A panel's own position is relative to its parent; mapping it to the window makes it
    // comparable with the window's edges.
    const QRect at(panel->mapTo(window.get(), QPoint()), panel->size());
    EXPECT_TRUE(panel->isVisible()) << n;
    EXPECT_GE(at.left(), 0) << n;
    // QRect::right is the last column inside the rectangle, so the limit is the width less one.
    EXPECT_LE(at.right(), window->width() - 1) << n;
    if (const char* widest = kWidestPanelTexts[n - 1]) {
      EXPECT_EQ(panel->text(), QString::fromLatin1(widest)) << n;
      // The room for text is the contents width less the label's indent. The label's text alone
      // proves nothing, since a label keeps its full text even when it is drawn cut off.
      EXPECT_GE(panel->contentsRect().width() - panel->indent(),
                panel->fontMetrics().horizontalAdvance(QString::fromLatin1(widest)))
          << n;
    } else if (n == 1 || n == 10) {
      // A null pixmap has size 0 x 0 and would pass the two comparisons below.
      ASSERT_FALSE(panel->pixmap().isNull()) << n;
      EXPECT_GE(panel->contentsRect().width(), panel->pixmap().width()) << n;
      EXPECT_GE(panel->contentsRect().height(), panel->pixmap().height()) << n;
    }
  }

  const QToolBar* bar = window->Actions()->ModeBar();
  // This is the name Qt gives to the button a tool bar shows when its actions do not fit. Its
  // absence is as good as its being hidden.
  const auto* overflow = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
  EXPECT_FALSE(overflow && overflow->isVisible());
  int shown = 0;
  for (int n = 1; n <= 9; ++n) {
    QAction* mode = window->Actions()->ModeButton(test::Mode(n));
    // A hidden mode has no place on the bar to measure; the count after the loop makes sure that
    // this skips no more than two of the nine.
    if (!mode->isVisible()) continue;
    ++shown;
    const QWidget* button = bar->widgetForAction(mode);
    ASSERT_NE(button, nullptr) << n;
    EXPECT_TRUE(button->isVisible()) << n;
    EXPECT_LE(button->geometry().right(), bar->contentsRect().right()) << n;
    // The caption is drawn whole.
    EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(mode->iconText())) << n;
  }
  EXPECT_EQ(shown, 7);
}

// The name of each case becomes part of the test's name, so it has to consist of letters and
// digits and be unique.
INSTANTIATE_TEST_SUITE_P(
    WindowSizes, BarsFitTest,
    ::testing::Values(FitCase{"Default", QSize(600, 453), QSize(0, 0)},
                      FitCase{"Minimum", QSize(552, 414), QSize(0, 0)},
                      // Borders of six pixels either side and a title bar.
                      FitCase{"MinimumInAThickFrame", QSize(552, 414), QSize(8, 26)}),
    [](const ::testing::TestParamInfo<FitCase>& tested) { return std::string(tested.param.name); });

TEST_F(MainWindowTest, FirstStartIsCentredAtTheDefaultSize) {
  auto window = ShowWindow();
  EXPECT_EQ(window->size(), QSize(600, 453));
  const QSize screen = QGuiApplication::primaryScreen()->size();
  // Centred on the whole screen, not on the area left by panels or a task bar. The division rounds
  // down, so the window's position must be computed the same way.
  EXPECT_EQ(window->geometry().topLeft(),
            QPoint((screen.width() - 600) / 2, (screen.height() - 453) / 2));
}

TEST_F(MainWindowTest, PlacementIsRestoredAndSavedInTwips) {
  // A pixel is 15 twips: left 3000 gives 200, top 1500 gives 100, and 9750 x 7500 gives 650 x 500.
  WriteSettings({{"ClientState", "0"},
                 {"ClientTop", "1500"},
                 {"ClientLeft", "3000"},
                 {"ClientWidth", "9750"},
                 {"ClientHeight", "7500"}});
  auto window = ShowWindow();
  EXPECT_EQ(window->geometry(), QRect(200, 100, 650, 500));

  // Positions and sizes are those of the inside, frame excluded, on both sides.
  window->setGeometry(150, 60, 700, 520);
  QApplication::processEvents();
  ASSERT_EQ(window->geometry(), QRect(150, 60, 700, 520));
  // Closing is what writes the placement, so the settings are read after it. The same factor
  // applies backwards: 150, 60, 700 and 520 pixels become 2250, 900, 10500 and 7800 twips.
  ASSERT_TRUE(window->close());
  EXPECT_EQ(ReadSetting(app, QStringLiteral("ClientState")), QStringLiteral("0"));
  EXPECT_EQ(ReadSetting(app, QStringLiteral("ClientLeft")), QStringLiteral("2250"));
  EXPECT_EQ(ReadSetting(app, QStringLiteral("ClientTop")), QStringLiteral("900"));
  EXPECT_EQ(ReadSetting(app, QStringLiteral("ClientWidth")), QStringLiteral("10500"));
  EXPECT_EQ(ReadSetting(app, QStringLiteral("ClientHeight")), QStringLiteral("7800"));
}

TEST_F(MainWindowTest, MaximisedWindowReopensMaximised) {
  // State 2 stands for maximised, where the tests of a normal window use 0.
  WriteSettings({{"ClientState", "2"}, {"ClientWidth", "9750"}});
  MainWindow window(app);
  EXPECT_TRUE(window.windowState().testFlag(Qt::WindowMaximized));
}

TEST_F(MainWindowTest, FileExitClosesWithoutAsking) {
  auto window = ShowWindow();
  SeenBox seen;
  // Set up although no box is expected: one that did appear would be closed and noted in seen, and
  // the test would fail rather than wait for an answer.
  AnswerNextBox(window.get(), QMessageBox::NoButton, &seen);
  Get(*window, Action::Exit)->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(seen.shown);
  EXPECT_FALSE(window->isVisible());
  // The exit saves the placement as closing does: the default width of 600 pixels times 15.
  EXPECT_EQ(ReadSetting(app, QStringLiteral("ClientWidth")), QStringLiteral("9000"));
}

TEST_F(MainWindowTest, BusyLabelShowsCentredWithTheWaitCursor) {
  auto window = ShowWindow();
  const QString text = app.Language[TextId::BusyLoading];
  window->ShowBusy(text);
  const QLabel* label = window->View()->Busy();
  const PanelSurface* surface = window->View()->Surface();
  EXPECT_TRUE(label->isVisible());
  EXPECT_EQ(label->text(), text);
  // Centred within the surface, with the halves rounded down as in the view.
  EXPECT_EQ(label->x(), (surface->width() - label->width()) / 2);
  EXPECT_EQ(label->y(), (surface->height() - label->height()) / 2);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

  // A second busy text replaces the first; one HideBusy ends both.
  window->ShowBusy(app.Language[TextId::BusyBlending]);
  EXPECT_EQ(label->text(), app.Language[TextId::BusyBlending]);
  // Qt keeps override cursors on a stack. Two calls of ShowBusy must leave no more than one there,
  // or the wait cursor would outlast this single HideBusy.
  window->HideBusy();
  EXPECT_FALSE(label->isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowTest, MessageBoxBeforeHideBusyGetsTheNormalCursor) {
  auto window = ShowWindow();
  window->ShowBusy(app.Language[TextId::BusyOpening]);
  SeenBox seen;
  AnswerNextBox(window.get(), QMessageBox::Ok, &seen);
  // The message takes the wait cursor away itself, so the HideBusy that follows finds none to
  // remove and must cope with that.
  window->ShowMessage(app.Language[TextId::OpenFailed], MessageStyle::Critical);
  EXPECT_TRUE(seen.shown);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  window->HideBusy();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Records the cursor each time the window paints.
class CursorAtPaint : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      // No override cursor is recorded as the arrow, so that paints outside a busy spell also
      // leave an entry.
      const QCursor* cursor = QApplication::overrideCursor();
      shapes.push_back(cursor ? cursor->shape() : Qt::ArrowCursor);
    }
    return QObject::eventFilter(watched, event);
  }
  std::vector<Qt::CursorShape> shapes;
};

TEST_F(MainWindowTest, RestoreGameShowsTheWaitCursorWhileItWorks) {
  auto window = ShowWindow();
  // A game with no folder: the restore repaints, then fails on the missing copies.
  test::OpenFakeGame(app, QStringLiteral("ZAR"));
  QApplication::processEvents();
  CursorAtPaint painted;
  window->installEventFilter(&painted);
  SeenBox question;
  SeenBox seen;
  // Two boxes come in turn: the question whether to restore is answered with Yes, then the error
  // is confirmed. Both answers are lined up first, because the trigger returns only after the
  // command has ended.
  AnswerNextBoxes(window.get(), {{QMessageBox::Yes, &question}, {QMessageBox::Ok, &seen}});
  Get(*window, Action::RestoreGame)->trigger();
  window->removeEventFilter(&painted);

  // One paint under the wait cursor is enough; paints before or after the work may show another
  // shape.
  EXPECT_NE(std::find(painted.shapes.begin(), painted.shapes.end(), Qt::WaitCursor),
            painted.shapes.end());
  ASSERT_TRUE(seen.shown);
  EXPECT_TRUE(seen.message.startsWith(app.Language[TextId::ErrorHeading]))
      << seen.message.toStdString();
  // The box is answered with the normal cursor, and the command leaves none behind.
  EXPECT_FALSE(seen.waitCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowTest, ErrorBoxLinesUpItsLabelsAndValues) {
  auto window = ShowWindow();
  // The value holds characters that have a meaning in HTML, so the test also covers their escaping
  // on the way into the box.
  const QString text =
      ErrorText(app.Language, QorError(53, QStringLiteral("File not found: <a&b>.rx")),
                QStringLiteral("RestoreGame"));
  SeenBox seen;
  AnswerNextBox(window.get(), QMessageBox::Ok, &seen);
  window->ShowMessage(text, MessageStyle::Critical);
  ASSERT_TRUE(seen.shown);
  // The helper gives both forms: message is the plain text passed in, while text is the markup the
  // box displays.
  EXPECT_EQ(seen.message, text);

  // Heading and rule as lines, then a row for each label: the label, the colon, the value.
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 6);
  // Parsing the markup the way a rich text view does lets the test look at rows and cells instead
  // of at tags.
  QTextDocument shown;
  shown.setHtml(seen.text);
  EXPECT_TRUE(shown.toPlainText().startsWith(lines[0] + QLatin1Char('\n') + lines[1]));
  QTextTable* table = nullptr;
  // In a QTextDocument a table is a kind of frame, so it is found among the children of the root
  // frame.
  for (QTextFrame* frame : shown.rootFrame()->childFrames()) {
    if (auto* found = qobject_cast<QTextTable*>(frame)) table = found;
  }
  ASSERT_NE(table, nullptr) << seen.text.toStdString();
  ASSERT_EQ(table->rows(), 4);
  ASSERT_EQ(table->columns(), 3);
  auto cellText = [table](int row, int column) {
    const QTextTableCell cell = table->cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    // Selects from the first to the last position of the cell, which leaves out its neighbours.
    cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
  };
  for (int row = 0; row < 4; ++row) {
    const QStringList parts = lines[row + 2].split(QStringLiteral("\t : "));
    ASSERT_EQ(parts.size(), 2) << row;
    EXPECT_EQ(cellText(row, 0), parts[0]) << row;
    EXPECT_EQ(cellText(row, 1).trimmed(), QStringLiteral(":")) << row;
    EXPECT_EQ(cellText(row, 2), parts[1]) << row;
  }
  EXPECT_EQ(cellText(1, 2), QStringLiteral("File not found: <a&b>.rx"));
}

TEST_F(MainWindowTest, EveryCommandRunsWhatItIsWiredTo) {
  auto window = ShowWindow();
  test::OpenFakeGame(app, QStringLiteral("ZAR"));
  // Closes the dialogs the commands open; without it the first modal one would hold up the loop.
  test::ModalCloser closer(window.get());
  ActionRegistry& actions = *window->Actions();
  // Exit last: it ends the window.
  for (int i = 0; i < kActionCount; ++i) {
    const auto action = static_cast<qor::Action>(i);
    EXPECT_TRUE(actions.IsWired(action)) << actions.Get(action)->objectName().toStdString();
    if (action == Action::Exit) continue;
    // A disabled action ignores trigger, and commands run earlier, such as Close Game, switch
    // others off. Enabling each one just before its turn makes sure its handler is reached.
    actions.Get(action)->setEnabled(true);
    actions.Get(action)->trigger();
  }
  actions.Get(Action::Exit)->trigger();
  QApplication::processEvents();
  // Complements IsWired: no trigger in the loop may have ended up without a handler.
  EXPECT_TRUE(actions.UnwiredTriggers().empty());
  EXPECT_FALSE(window->isVisible());
  // Open Game showed the folder dialog, Restore Game and Save to Game an error box.
  EXPECT_GE(closer.closed, 3);
}

TEST_F(MainWindowTest, ACommandsCommandReachesTheCore) {
  auto window = ShowWindow();
  test::OpenFakeGame(app, QStringLiteral("ORN"));
  ASSERT_TRUE(app.Game.GameOpen);
  window->Actions()->Get(Action::CloseGame)->trigger();
  EXPECT_FALSE(app.Game.GameOpen);
  EXPECT_FALSE(window->Actions()->Get(Action::CloseGame)->isEnabled());
  EXPECT_FALSE(window->View()->CanvasHost()->isVisible());
  // The picture has the size of the logo again, the sign that the view has gone back to its empty
  // state.
  EXPECT_EQ(window->View()->Surface()->Picture().size(), QSize(155, 249));
}

TEST_F(MainWindowTest, AResizeDuringACommandsDialogWaitsForTheCommand) {
  auto window = ShowWindow();
  test::OpenFakeGame(app, QStringLiteral("ORN"));
  test::SizeViewTo(*window, QSize(560, 320));
  // The canvas is 400 high in a view of 320, which is what gives the vertical bar something to
  // scroll.
  window->Actions()->ModeButton(EditorMode::LeftDecoration)->trigger();  // canvas 100 x 400
  ASSERT_TRUE(window->View()->VerticalBar()->isEnabled());
  window->View()->VerticalBar()->setValue(40);
  // The bar counts pixels, the slot twips with the opposite sign: 40 x 15 gives -600. Slot 4
  // belongs to the left decoration mode.
  ASSERT_FLOAT_EQ(app.Slot(4).ScrollY, -600.0f);

  // A resize arrives while the button text mode's dialog is open.
  float duringCommand = 0;
  // The timer is set before the trigger, which does not return until the dialog is closed. It
  // fires in the dialog's own event loop, so the resize arrives in the middle of the command.
  QTimer::singleShot(0, window.get(), [&] {
    window->resize(window->size() + QSize(40, 30));
    QApplication::processEvents();
    duringCommand = app.Slot(4).ScrollY;
  });
  test::ModalCloser closer(window.get());
  window->Actions()->ModeButton(EditorMode::ButtonText)->trigger();
  EXPECT_EQ(closer.closed, 1);
  // The variable starts at 0, so -600 shows both that the timer ran and that the resize left the
  // scroll position alone while the command was busy.
  EXPECT_FLOAT_EQ(duringCommand, -600.0f);
  // Afterwards the view is laid out for its new size, from the canvas corner.
  EXPECT_FLOAT_EQ(app.Slot(4).ScrollY, 0.0f);
}

// One message style with the icon and buttons it must show, the button the test presses and the
// result the caller must get back.
struct MessageCase {
  MessageStyle style;
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton press;  // NoButton closes the box
  MessageResult result;
};

void PrintTo(const MessageCase& c, std::ostream* out) {
  *out << "style " << static_cast<int>(c.style);
}

class ShowMessageTest : public MainWindowTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(ShowMessageTest, MapsTheStyleToButtonsAndResult) {
  const MessageCase& c = GetParam();
  auto window = ShowWindow();
  SeenBox seen;
  // ShowMessage does not return until its box is answered, so the answer is arranged beforehand.
  AnswerNextBox(window.get(), c.press, &seen);
  const MessageResult result = window->ShowMessage(QStringLiteral("Prompt"), c.style);
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.caption, QStringLiteral("Qor Style Editor"));
  EXPECT_EQ(seen.text, QStringLiteral("Prompt"));
  EXPECT_EQ(seen.icon, c.icon);
  EXPECT_EQ(seen.buttons, c.buttons);
  EXPECT_EQ(result, c.result);
}

// The style with Yes, No and Cancel comes three times, for Cancel, for Yes and for closing the box
// without a button, which must count as Cancel.
INSTANTIATE_TEST_SUITE_P(
    Styles, ShowMessageTest,
    ::testing::Values(MessageCase{MessageStyle::Critical, QMessageBox::Critical, QMessageBox::Ok,
                                  QMessageBox::Ok, MessageResult::Ok},
                      MessageCase{MessageStyle::Exclamation, QMessageBox::Warning, QMessageBox::Ok,
                                  QMessageBox::Ok, MessageResult::Ok},
                      MessageCase{MessageStyle::Information, QMessageBox::Information,
                                  QMessageBox::Ok, QMessageBox::Ok, MessageResult::Ok},
                      MessageCase{MessageStyle::QuestionYesNo, QMessageBox::Question,
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                                  MessageResult::Yes},
                      MessageCase{MessageStyle::ExclamationYesNo, QMessageBox::Warning,
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                                  MessageResult::No},
                      MessageCase{MessageStyle::ExclamationYesNoCancel, QMessageBox::Warning,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::Cancel, MessageResult::Cancel},
                      MessageCase{MessageStyle::ExclamationYesNoCancel, QMessageBox::Warning,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::Yes, MessageResult::Yes},
                      MessageCase{MessageStyle::ExclamationYesNoCancel, QMessageBox::Warning,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::NoButton, MessageResult::Cancel}),
    [](const ::testing::TestParamInfo<MessageCase>& tested) {
      // The style alone would give three cases the same name, and GoogleTest requires unique names
      // within a suite. The index tells them apart: those three end in Case5, Case6 and Case7.
      return "Style" + std::to_string(static_cast<int>(tested.param.style)) + "Case" +
             std::to_string(tested.index);
    });

}  // namespace
}  // namespace qor
