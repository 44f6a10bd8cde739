// The main window's controls follow the core's state: the no-game state, menu texts and tool
// tips from the language table, placement, the busy label and message boxes.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include "app/Settings.h"
#include "gui/WindowTestSupport.h"

namespace qor {
namespace {

using test::AnswerNextBox;
using test::SeenBox;

class MainWindowTest : public ::testing::Test, public test::WindowFixture {
 protected:
  QAction* Action(const frmStyleEditor& window, const char* name) {
    auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
  }
  QWidget* Widget(const frmStyleEditor& window, const char* name) {
    auto* widget = window.findChild<QWidget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  void WriteSettings(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const auto& [key, value] : values) {
      WriteSetting(app, QString::fromLatin1(key), QString::fromLatin1(value));
    }
  }
};

TEST_F(MainWindowTest, StartsWithOnlyOpenAndExitEnabled) {
  auto window = ShowWindow();

  for (const char* name : {"mnuFileOpen", "mnuFileExit"}) {
    EXPECT_TRUE(Action(*window, name)->isEnabled()) << name;
  }
  for (const char* name : {"mnuFileClose", "mnuFileSave", "mnuFileExport", "mnuFileImport",
                           "mnuFileRestore", "mnuEdit", "mnuView"}) {
    EXPECT_FALSE(Action(*window, name)->isEnabled()) << name;
  }
  for (int n = 1; n <= 9; ++n) {
    EXPECT_FALSE(window->ModeButton(n)->isEnabled()) << n;
    EXPECT_FALSE(window->ModeButton(n)->isChecked()) << n;
    EXPECT_EQ(window->ModeButton(n)->isVisible(), n != 3 && n != 6) << n;
    EXPECT_EQ(window->ModeItem(n)->isVisible(), n != 3 && n != 6) << n;
  }
  for (int n = 1; n <= 8; ++n) EXPECT_FALSE(window->ToolButton(n)->isEnabled()) << n;
  for (const char* name : {"tlbTools", "tlbMode", "txbCanvasColor", "cboZoom", "cmdZoomHandle",
                           "hsbPicture", "vsbPicture"}) {
    EXPECT_FALSE(Widget(*window, name)->isEnabled()) << name;
  }
  for (int n = 1; n <= 13; ++n) {
    EXPECT_TRUE(window->StatusBar()->Panel(n)->text().isEmpty()) << n;
    EXPECT_EQ(window->StatusBar()->Image(n), 0) << n;
  }
  EXPECT_TRUE(window->Container()->isHidden());
  EXPECT_FALSE(Action(*window, "mnuViewFit")->isChecked());
  EXPECT_EQ(app.Game.ZoomLevel, 100);
  EXPECT_EQ(qobject_cast<QComboBox*>(Widget(*window, "cboZoom"))->currentText(),
            QStringLiteral("100 %"));
}

TEST_F(MainWindowTest, EmptyViewShowsTheLogoCentred) {
  auto window = ShowWindow();
  const PanelSurface* surface = window->Surface();
  ASSERT_EQ(surface->Picture().size(), QSize(155, 249));
  const QPoint at = surface->PictureOrigin();
  EXPECT_LE(std::abs(2 * at.x() + 155 - surface->width()), 1);
  EXPECT_LE(std::abs(2 * at.y() + 249 - surface->height()), 1);

  window->resize(window->size() + QSize(100, 60));
  QApplication::processEvents();
  EXPECT_LE(std::abs(2 * surface->PictureOrigin().x() + 155 - surface->width()), 1);
}

TEST_F(MainWindowTest, MenuTextsComeFromTheLanguageTable) {
  struct Item {
    const char* name;
    int text;
  };
  const Item items[] = {
      {"mnuFile", 7},
      {"mnuFileOpen", 8},
      {"mnuFileClose", 9},
      {"mnuFileSave", 10},
      {"mnuFileExport", 11},
      {"mnuFileImport", 12},
      {"mnuFileRestore", 13},
      {"mnuFileExit", 14},
      {"mnuEdit", 15},
      {"mnuEditLoad", 16},
      {"mnuEditReload", 17},
      {"mnuEditClear", 18},
      {"mnuEditSetCanvasColour", 19},
      {"mnuEditPalette", 20},
      {"mnuEditTransparent", 21},
      {"mnuEditBlend", 22},
      {"mnuEditSizePicture", 23},
      {"mnuEditResizeFill", 24},
      {"mnuEditResizeFit", 25},
      {"mnuEditTile", 26},
      {"mnuEditDistribute", 27},
      {"mnuEditSelectAll", 28},
      {"mnuView", 29},
      {"mnuViewNormalSize", 30},
      {"mnuViewMode1", 31},
      {"mnuViewMode2", 32},
      {"mnuViewMode9", 39},
      {"mnuViewPalette", 40},
      {"mnuViewZoom", 41},
      {"mnuViewFit", 42},
      {"mnuOptions", 43},
      {"mnuOptionsLanguage", 44},
      {"mnuOptionsSettings", 45},
      {"mnuHelp", 46},
      {"mnuHelpContents", 47},
      {"mnuHelpIndex", 48},
      {"mnuHelpSearch", 49},
      {"mnuHelpAbout", 50},
  };
  auto window = ShowWindow();
  for (const Item& item : items) {
    EXPECT_EQ(Action(*window, item.name)->text(), app.Language[item.text]) << item.name;
  }
  EXPECT_EQ(Action(*window, "mnuFileExit")->text(), QStringLiteral("E&xit"));

  // Activation applies the table again, so a new language shows at once.
  app.Language[8] = QStringLiteral("Spiel &öffnen");
  app.Language[10] = QStringLiteral("&Im Spiel speichern");
  window->ApplyTexts();
  EXPECT_EQ(Action(*window, "mnuFileOpen")->text(), QStringLiteral("Spiel &öffnen"));
  EXPECT_EQ(window->ToolButton(1)->toolTip(), QStringLiteral("Im Spiel speichern"));
}

TEST_F(MainWindowTest, ContextMenuMirrorsTheMainMenu) {
  const std::pair<const char*, const char*> pairs[] = {
      {"mnuContextLoad", "mnuEditLoad"},
      {"mnuContextReLoad", "mnuEditReload"},
      {"mnuContextClear", "mnuEditClear"},
      {"mnuContextEditPalette", "mnuEditPalette"},
      {"mnuContextSetTransparent", "mnuEditTransparent"},
      {"mnuContextBlend", "mnuEditBlend"},
      {"mnuContextViewNormalSize", "mnuViewNormalSize"},
      {"mnuContextShowPalette", "mnuViewPalette"},
      {"mnuContextSelectAll", "mnuEditSelectAll"},
      {"mnuContextFitScreen", "mnuViewFit"},
  };
  auto window = ShowWindow();
  const QList<QAction*> shown = window->ContextMenu()->actions();
  for (const auto& [context, main] : pairs) {
    QAction* item = Action(*window, context);
    EXPECT_EQ(item->text(), Action(*window, main)->text()) << context;
    EXPECT_TRUE(item->text().contains(QLatin1Char('&'))) << context;
    EXPECT_TRUE(shown.contains(item)) << context;
  }
  EXPECT_FALSE(window->menuBar()->actions().contains(window->ContextMenu()->menuAction()));

  app.Commands.Check(Command::mnuViewFit, true);
  app.Commands.Check(Command::mnuContextFitScreen, true);
  window->CommandStatesChanged();
  EXPECT_TRUE(Action(*window, "mnuContextFitScreen")->isChecked());
  EXPECT_TRUE(Action(*window, "mnuViewFit")->isChecked());
  // A click does not flip the mark by itself: the command table decides it.
  Action(*window, "mnuContextFitScreen")->trigger();
  EXPECT_TRUE(Action(*window, "mnuContextFitScreen")->isChecked());
}

TEST_F(MainWindowTest, ToolTipsAreTheTextsWithoutMnemonics) {
  auto window = ShowWindow();
  const int toolTexts[] = {10, 22, 16, 28, 40, 18, 20, 21};
  for (int n = 1; n <= 8; ++n) {
    QString expected = app.Language[toolTexts[n - 1]];
    expected.remove(QLatin1Char('&'));
    EXPECT_EQ(window->ToolButton(n)->toolTip(), expected) << n;
  }
  const char* captions[] = {"Background",      "Buttons",          "Logo",
                            "Left Decoration", "Right Decoration", "Mousepointer",
                            "RizEzezi Logo",   "Button text",      "Preview"};
  for (int n = 1; n <= 9; ++n) {
    QString expected = app.Language[30 + n];
    expected.remove(QLatin1Char('&'));
    EXPECT_EQ(window->ModeButton(n)->toolTip(), expected) << n;
    EXPECT_EQ(window->ModeButton(n)->text(), QString::fromLatin1(captions[n - 1])) << n;
  }
  EXPECT_EQ(Widget(*window, "txbCanvasColor")->toolTip(), QStringLiteral("Canvas Colour"));
  EXPECT_EQ(Widget(*window, "cboZoom")->toolTip(), QStringLiteral("Zoom Factor"));
  EXPECT_EQ(Widget(*window, "cmdZoomHandle")->toolTip(), QStringLiteral("Zoom Slider"));
  const std::pair<int, int> panels[] = {{1, 54}, {2, 55}, {7, 60}, {8, 61}, {11, 62}, {13, 64}};
  for (const auto& [panel, text] : panels) {
    EXPECT_EQ(window->StatusBar()->Panel(panel)->toolTip(), app.Language[text]) << panel;
  }
  EXPECT_TRUE(window->StatusBar()->Panel(9)->toolTip().isEmpty());
  EXPECT_TRUE(window->StatusBar()->Panel(10)->toolTip().isEmpty());
}

TEST_F(MainWindowTest, OffersEnglishOnly) {
  auto window = ShowWindow();
  EXPECT_EQ(window->LanguageItem(0)->text(), QStringLiteral("English"));
  EXPECT_EQ(window->LanguageItem(1)->text(), QStringLiteral("Deutsch"));
  EXPECT_TRUE(window->LanguageItem(0)->isChecked());
  EXPECT_TRUE(window->LanguageItem(0)->isVisible());
  EXPECT_FALSE(window->LanguageItem(1)->isVisible());
  EXPECT_FALSE(window->LanguageItem(1)->isEnabled());
  // Choosing the current language changes nothing.
  window->LanguageItem(0)->trigger();
  EXPECT_TRUE(window->LanguageItem(0)->isChecked());
  EXPECT_EQ(app.Language.CurrentIndex, 0);
}

TEST_F(MainWindowTest, CannotShrinkBelowTheMinimum) {
  auto window = ShowWindow();
  window->resize(100, 100);
  QApplication::processEvents();
  EXPECT_GE(window->frameGeometry().width(), 552);
  EXPECT_GE(window->frameGeometry().height(), 414);
}

TEST_F(MainWindowTest, FirstStartIsCentredAtTheDefaultSize) {
  auto window = ShowWindow();
  EXPECT_EQ(window->frameGeometry().size(), QSize(600, 453));
  const QSize screen = QGuiApplication::primaryScreen()->size();
  EXPECT_EQ(window->frameGeometry().topLeft(),
            QPoint((screen.width() - 600) / 2, (screen.height() - 453) / 2));
}

TEST_F(MainWindowTest, PlacementIsRestoredAndSavedInTwips) {
  WriteSettings({{"ClientState", "0"},
                 {"ClientTop", "1500"},
                 {"ClientLeft", "3000"},
                 {"ClientWidth", "9750"},
                 {"ClientHeight", "7500"}});
  auto window = ShowWindow();
  EXPECT_EQ(window->frameGeometry(), QRect(200, 100, 650, 500));

  // Positions and sizes are the outer ones, frame included.
  const QSize frame = window->frameGeometry().size() - window->size();
  window->move(150, 60);
  window->resize(QSize(700, 520) - frame);
  QApplication::processEvents();
  ASSERT_EQ(window->frameGeometry(), QRect(150, 60, 700, 520));
  ASSERT_TRUE(window->close());
  EXPECT_EQ(ReadSetting(app, QStringLiteral("ClientState")), QStringLiteral("0"));
  EXPECT_EQ(ReadSetting(app, QStringLiteral("ClientLeft")), QStringLiteral("2250"));
  EXPECT_EQ(ReadSetting(app, QStringLiteral("ClientTop")), QStringLiteral("900"));
  EXPECT_EQ(ReadSetting(app, QStringLiteral("ClientWidth")), QStringLiteral("10500"));
  EXPECT_EQ(ReadSetting(app, QStringLiteral("ClientHeight")), QStringLiteral("7800"));
}

TEST_F(MainWindowTest, MaximisedWindowReopensMaximised) {
  WriteSettings({{"ClientState", "2"}, {"ClientWidth", "9750"}});
  frmStyleEditor window(app);
  EXPECT_TRUE(window.windowState().testFlag(Qt::WindowMaximized));
}

TEST_F(MainWindowTest, FileExitClosesWithoutAsking) {
  auto window = ShowWindow();
  SeenBox seen;
  AnswerNextBox(window.get(), QMessageBox::NoButton, &seen);
  Action(*window, "mnuFileExit")->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(seen.shown);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(ReadSetting(app, QStringLiteral("ClientWidth")), QStringLiteral("9000"));
}

TEST_F(MainWindowTest, BusyLabelShowsCentredWithTheWaitCursor) {
  auto window = ShowWindow();
  const QString text = app.Language[70];
  window->ShowBusy(text);
  const QLabel* label = window->BusyLabel();
  EXPECT_TRUE(label->isVisible());
  EXPECT_EQ(label->text(), text);
  EXPECT_EQ(label->x(), (window->Surface()->width() - label->width()) / 2);
  EXPECT_EQ(label->y(), (window->Surface()->height() - label->height()) / 2);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

  // A second busy text replaces the first; one HideBusy ends both.
  window->ShowBusy(app.Language[71]);
  EXPECT_EQ(label->text(), app.Language[71]);
  window->HideBusy();
  EXPECT_FALSE(label->isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowTest, MessageBoxBeforeHideBusyGetsTheNormalCursor) {
  auto window = ShowWindow();
  window->ShowBusy(app.Language[68]);
  SeenBox seen;
  AnswerNextBox(window.get(), QMessageBox::Ok, &seen);
  window->ShowMessage(app.Language[116], kStyleCritical);
  EXPECT_TRUE(seen.shown);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  window->HideBusy();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

struct MessageCase {
  int style;
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton press;  // NoButton closes the box
  int result;
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << "style " << c.style; }

class ShowMessageTest : public MainWindowTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(ShowMessageTest, MapsTheStyleToButtonsAndResult) {
  const MessageCase& c = GetParam();
  auto window = ShowWindow();
  SeenBox seen;
  AnswerNextBox(window.get(), c.press, &seen);
  const int result = window->ShowMessage(QStringLiteral("Prompt"), c.style);
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.caption, QStringLiteral("Qor Style Editor"));
  EXPECT_EQ(seen.text, QStringLiteral("Prompt"));
  EXPECT_EQ(seen.icon, c.icon);
  EXPECT_EQ(seen.buttons, c.buttons);
  EXPECT_EQ(result, c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, ShowMessageTest,
    ::testing::Values(
        MessageCase{16, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok, kResultOk},
        MessageCase{48, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, kResultOk},
        MessageCase{64, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok, kResultOk},
        MessageCase{36, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                    kResultYes},
        MessageCase{52, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                    kResultNo},
        MessageCase{51, QMessageBox::Warning,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel,
                    kResultCancel},
        MessageCase{51, QMessageBox::Warning,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes,
                    kResultYes},
        MessageCase{51, QMessageBox::Warning,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::NoButton,
                    kResultCancel}),
    [](const ::testing::TestParamInfo<MessageCase>& tested) {
      return "Style" + std::to_string(tested.param.style) + "Case" + std::to_string(tested.index);
    });

}  // namespace
}  // namespace qor
