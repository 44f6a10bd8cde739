// The keyboard reaches the commands: every menu item through its access letters (the menu
// bar's letter with Alt, then the item's, and a submenu's on the way), each pop-up menu's
// letters once it is up, and the standard shortcuts. The menus shown are the ones the language
// tool checks.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <map>
#include <memory>

#include "WindowTestSupport.h"
#include "model/BuiltinTexts.h"
#include "model/MenuLetters.h"

namespace qor {
namespace {

// The key of an access letter.
int KeyOf(const QString& text) { return MenuLetter(text).unicode(); }

class MenuLettersTest : public ::testing::Test, public test::WindowFixture {
 protected:
  void SetUp() override {
    window = ShowWindow();
    QApplication::setActiveWindow(window.get());
    ChooseLanguage();
    // Every item takes part, and none runs its command; the menus report what ran.
    for (int i = 0; i < kActionCount; ++i)
      window->Actions()->SetHandler(static_cast<Action>(i), [] {});
    window->Actions()->SetModeHandler([](EditorMode) {});
    for (QAction* action : window->findChildren<QAction*>()) action->setEnabled(true);
    for (QMenu* menu : window->findChildren<QMenu*>()) {
      menu->setEnabled(true);
      QObject::connect(menu, &QMenu::triggered, menu, [this](QAction* action) {
        if (!reached) reached = action;
      });
    }
  }

  void TearDown() override {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }

  // The language the menus are in, chosen before the test takes over the commands.
  virtual void ChooseLanguage() {}

  // Presses the letters of the items on the way through menu and its submenus to every item.
  void ReachEachItem(QMenu* menu, const std::function<void()>& open, const QString& path) {
    for (QAction* item : menu->actions()) {
      if (item->isSeparator() || !item->isVisible()) continue;
      const QString where = path + QStringLiteral(" > ") + item->text();
      if (QMenu* sub = item->menu()) {
        ReachEachItem(
            sub,
            [this, open, item] {
              open();
              QTest::keyClick(QApplication::activePopupWidget(), KeyOf(item->text()));
            },
            where);
        continue;
      }
      if (MenuLetter(item->text()).isNull()) continue;  // the zoom levels and language names
      reached = nullptr;
      open();
      QWidget* popup = QApplication::activePopupWidget();
      ASSERT_NE(popup, nullptr) << where.toStdString();
      QTest::keyClick(popup, KeyOf(item->text()));
      EXPECT_EQ(reached, item) << where.toStdString();
      while (QWidget* left = QApplication::activePopupWidget()) left->close();
      ++items;
    }
  }

  std::unique_ptr<MainWindow> window;
  QAction* reached = nullptr;
  int items = 0;
};

// The letters in each shipped language, switched to as the user switches: through the Options
// menu's Language item, with the language file the build makes.
class MenuLettersInLanguageTest : public MenuLettersTest,
                                  public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    const QString language = QString::fromLatin1(GetParam());
    if (language != QLatin1String("English")) {
      QDir().mkpath(folder.File(QStringLiteral("Language")));
      ASSERT_TRUE(QFile::copy(QStringLiteral(QOR_BUILT_LANGUAGES "/%1.lng").arg(language),
                              folder.File(QStringLiteral("Language/%1.lng").arg(language))));
    }
    MenuLettersTest::SetUp();
  }

  void ChooseLanguage() override {
    if (QLatin1String(GetParam()) == QLatin1String("English")) return;
    QAction* choice = window->Actions()->Get(Action::LanguageSecond);
    ASSERT_EQ(choice->text(), QLatin1String(GetParam()));
    choice->trigger();
    QApplication::processEvents();
    ASSERT_EQ(app.Language.CurrentIndex, 1);
    ASSERT_EQ(window->menuBar()->actions().first()->text(), app.Language[TextId::FileMenu]);
  }
};

TEST_P(MenuLettersInLanguageTest, EveryItemOfTheMenuBarIsReachedThroughItsLetters) {
  for (QAction* title : window->menuBar()->actions()) {
    QMenu* menu = title->menu();
    ASSERT_NE(menu, nullptr);
    ReachEachItem(
        menu,
        [this, title] {
          QTest::keyClick(window.get(), KeyOf(title->text()), Qt::AltModifier);
          QApplication::processEvents();
        },
        WithoutMnemonics(title->text()));
  }
  EXPECT_GE(items, 35);
}

TEST_P(MenuLettersInLanguageTest, EveryItemOfThePopUpMenusIsReachedThroughItsLetter) {
  for (QMenu* menu : {window->Actions()->ContextMenu(), window->Actions()->PreviewMenu()}) {
    ReachEachItem(
        menu,
        [menu] {
          menu->popup(QPoint(100, 100));
          QApplication::processEvents();
        },
        menu->objectName());
  }
  EXPECT_EQ(items, 14);
}

// The language tool's list of menus is the window's: the same texts, menu by menu.
TEST_P(MenuLettersInLanguageTest, TheCheckedMenusAreTheWindowsMenus) {
  std::map<QString, QStringList> shown;
  const auto texts = [](QMenu* menu) {
    QStringList list;
    for (QAction* item : menu->actions()) {
      if (!item->isSeparator() && !MenuLetter(item->text()).isNull()) list << item->text();
    }
    return list;
  };
  // The tool names the menus in English, whatever the language shown.
  const auto english = [this](const QString& text) {
    for (int entry = 0; entry < kLanguageEntries; ++entry) {
      if (app.Language[entry] == text) return WithoutMnemonics(BuiltinText(entry));
    }
    return text;
  };
  QStringList bar;
  for (QAction* title : window->menuBar()->actions()) {
    bar << title->text();
    shown[english(title->text())] = texts(title->menu());
    for (QAction* item : title->menu()->actions()) {
      if (item->menu()) shown[english(item->text())] = texts(item->menu());
    }
  }
  shown[QStringLiteral("menu bar")] = bar;
  shown[QStringLiteral("picture context menu")] = texts(window->Actions()->ContextMenu());
  shown[QStringLiteral("preview context menu")] = texts(window->Actions()->PreviewMenu());

  for (const MenuTexts& menu : MenusByText()) {
    QStringList expected;
    for (const TextId item : menu.Items) expected << app.Language[item];
    ASSERT_TRUE(shown.count(menu.Name)) << menu.Name.toStdString();
    EXPECT_EQ(shown[menu.Name], expected) << menu.Name.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuLettersInLanguageTest,
                         ::testing::Values("English", "Deutsch"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           return std::string(param.param);
                         });

TEST_F(MenuLettersTest, StandardShortcutsRunTheirCommands) {
  std::vector<Action> ran;
  for (const Action action : {Action::OpenGame, Action::SaveToGame, Action::CloseGame,
                              Action::Exit, Action::HelpContents}) {
    window->Actions()->SetHandler(action, [&ran, action] { ran.push_back(action); });
  }
  const std::pair<QKeyCombination, Action> keys[] = {
      {Qt::CTRL | Qt::Key_O, Action::OpenGame},   {Qt::CTRL | Qt::Key_S, Action::SaveToGame},
      {Qt::CTRL | Qt::Key_W, Action::CloseGame},  {Qt::CTRL | Qt::Key_Q, Action::Exit},
      {QKeyCombination(Qt::Key_F1), Action::HelpContents},
  };
  for (const auto& [key, action] : keys) {
    ran.clear();
    QTest::keyClick(window.get(), key.key(), key.keyboardModifiers());
    EXPECT_EQ(ran, std::vector<Action>{action}) << QKeySequence(key).toString().toStdString();
  }
}

TEST_F(MenuLettersTest, CtrlWithPlusMinusAndZeroZooms) {
  window.reset();
  window = ShowWindow();
  QApplication::setActiveWindow(window.get());
  test::OpenFakeGame(app, QStringLiteral("ZAR"));
  QApplication::processEvents();
  const std::pair<QKeyCombination, int> steps[] = {
      {Qt::CTRL | Qt::Key_Plus, 125},  {Qt::CTRL | Qt::Key_Equal, 150},
      {Qt::CTRL | Qt::Key_Minus, 125}, {Qt::CTRL | Qt::Key_0, 100},
      {Qt::CTRL | Qt::Key_Minus, 75},  {Qt::CTRL | Qt::Key_Minus, 50},
      {Qt::CTRL | Qt::Key_Minus, 50},
  };
  for (const auto& [key, level] : steps) {
    QTest::keyClick(window.get(), key.key(), key.keyboardModifiers());
    EXPECT_EQ(app.Game.ZoomLevel, level) << QKeySequence(key).toString().toStdString();
  }
}

}  // namespace
}  // namespace qor
