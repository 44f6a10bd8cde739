// The help viewer shows a page and walks its history; the help commands open the right page
// of the current language's help in it.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolButton>

#include "dialogs/HelpViewer.h"
#include "gui/WindowTestSupport.h"

namespace qor {
namespace {

// Checks the help viewer alone and as the window's help commands drive it. The fixture puts two
// small pages in a scratch folder and points the language table's help file at the contents page,
// so a test has a working help before it makes a window. Tests then show pages directly or trigger
// a menu item found by its caption, and read the outcome from the viewer's browser and title.
// Changes to the help file or the language files come before ShowWindow.
class HelpViewerTest : public ::testing::Test, public test::WindowFixture {
 protected:
  // The folder has to be made first, since QFile creates a file but not the directories above it.
  // Each page carries its own file name as its heading.
  void SetUp() override {
    QDir(folder.Path()).mkpath(QStringLiteral("Help"));
    for (const char* name : {"QorStyleEditor_English.html", "QorStyleEditor_English_index.html"}) {
      QFile file(Page(name));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(QByteArray("<html><body><h1>") + name + "</h1></body></html>");
    }
    app.Language.HelpFile = Page("QorStyleEditor_English.html");
  }

  // Builds the path without looking at the disk, so it serves for pages still to be written or
  // copied as well as for those already there.
  QString Page(const char* name) const {
    return folder.File(QStringLiteral("Help/") + QString::fromLatin1(name));
  }

  // The one menu item captioned with the text; mnemonics aside.
  static QAction* Item(QWidget& window, const QString& caption) {
    QAction* found = nullptr;
    // Searches the whole tree below the window, submenus included. The mnemonic is stripped from
    // copies because remove changes the string in place; "&Contents" and "Contents" count as the
    // same caption.
    for (QAction* action : window.findChildren<QAction*>()) {
      if (QString(action->text()).remove(QLatin1Char('&')) ==
          QString(caption).remove(QLatin1Char('&'))) {
        // A second match is reported but the search goes on, and the last one found is returned.
        // With no match the result is null, which callers check before they trigger it.
        EXPECT_EQ(found, nullptr) << caption.toStdString() << " twice";
        found = action;
      }
    }
    EXPECT_NE(found, nullptr) << caption.toStdString();
    return found;
  }
};

TEST_F(HelpViewerTest, ShowsPagesAndWalksItsHistory) {
  HelpViewer viewer(nullptr);
  auto* back = viewer.findChild<QToolButton*>(QStringLiteral("backButton"));
  auto* forward = viewer.findChild<QToolButton*>(QStringLiteral("forwardButton"));
  auto* home = viewer.findChild<QToolButton*>(QStringLiteral("homeButton"));
  ASSERT_TRUE(back && forward && home);
  // Compares by file name alone, so the path of the scratch folder plays no part.
  auto shown = [&viewer] { return viewer.Browser()->source().fileName(); };

  viewer.ShowPage(QUrl::fromLocalFile(Page("QorStyleEditor_English.html")),
                  QStringLiteral("Some Title"));
  EXPECT_TRUE(viewer.isVisible());
  EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Some Title"));
  EXPECT_EQ(shown(), QStringLiteral("QorStyleEditor_English.html"));
  EXPECT_FALSE(back->isEnabled());
  EXPECT_FALSE(forward->isEnabled());

  viewer.ShowPage(QUrl::fromLocalFile(Page("QorStyleEditor_English_index.html")),
                  QStringLiteral("Some Title"));
  EXPECT_EQ(shown(), QStringLiteral("QorStyleEditor_English_index.html"));
  // Stops here if the button is off: click does nothing on a disabled button, and the checks after
  // it would then test nothing.
  ASSERT_TRUE(back->isEnabled());
  back->click();
  EXPECT_EQ(shown(), QStringLiteral("QorStyleEditor_English.html"));
  ASSERT_TRUE(forward->isEnabled());
  forward->click();
  EXPECT_EQ(shown(), QStringLiteral("QorStyleEditor_English_index.html"));
  // Home is pressed on the index page, so reaching the contents page takes a real move.
  home->click();
  EXPECT_EQ(shown(), QStringLiteral("QorStyleEditor_English.html"));
}

TEST_F(HelpViewerTest, CommandsOpenTheirPageInTheViewer) {
  const std::pair<TextId, const char*> commands[] = {
      {TextId::HelpIndex, "QorStyleEditor_English_index.html"},
      {TextId::HelpContents, "QorStyleEditor_English.html"},
      // Without a search page of its own the help opens on its contents.
      {TextId::HelpSearch, "QorStyleEditor_English.html"},
  };
  auto window = ShowWindow();
  for (const auto& [command, page] : commands) {
    const QString caption = app.Language[command];
    QAction* item = Item(*window, caption);
    ASSERT_NE(item, nullptr);
    item->trigger();
    // Help is null until a command has opened the viewer, so it is read after the trigger and
    // checked before use.
    ASSERT_NE(window->Help(), nullptr) << caption.toStdString();
    EXPECT_TRUE(window->Help()->isVisible()) << caption.toStdString();
    EXPECT_EQ(window->Help()->Browser()->source().fileName(), QString::fromLatin1(page))
        << caption.toStdString();
  }
  EXPECT_EQ(window->Help()->windowTitle(), QStringLiteral("Qor Style Editor - Help"));
}

// Switched to German, the Help menu opens the German guide the build ships, and the standard
// dialogs speak German through Qt's own translations.
TEST_F(HelpViewerTest, GermanOpensTheGermanGuide) {
  QDir(folder.Path()).mkpath(QStringLiteral("Language"));
  for (const char* language : {"English.lng", "Deutsch.lng"}) {
    // The language files have to be in place before ShowWindow for the second language to be on
    // offer.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QOR_BUILT_LANGUAGES "/") + QLatin1String(language),
                            folder.File(QStringLiteral("Language/") + QLatin1String(language))));
  }
  for (const char* name : {"QorStyleEditor_Deutsch.html", "QorStyleEditor_Deutsch_index.html",
                           "QorStyleEditor_Deutsch_search.html"}) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(QOR_BUILT_HELP "/") + QLatin1String(name), Page(name)));
  }
  auto window = ShowWindow();
  window->Actions()->Get(Action::LanguageSecond)->trigger();
  ASSERT_EQ(app.Language.CurrentIndex, 1);

  const std::pair<TextId, const char*> commands[] = {
      {TextId::HelpContents, "QorStyleEditor_Deutsch.html"},
      {TextId::HelpIndex, "QorStyleEditor_Deutsch_index.html"},
      {TextId::HelpSearch, "QorStyleEditor_Deutsch_search.html"},
  };
  for (const auto& [command, page] : commands) {
    // The caption is looked up after the switch, so the items are found by their German texts.
    QAction* item = Item(*window, app.Language[command]);
    ASSERT_NE(item, nullptr);
    item->trigger();
    ASSERT_NE(window->Help(), nullptr);
    EXPECT_EQ(window->Help()->Browser()->source().fileName(), QString::fromLatin1(page));
  }
  EXPECT_EQ(window->Help()->windowTitle(), QStringLiteral("Qor Style Editor - Hilfe"));
  // Reads the page the last command opened, the search page, to show that its content was loaded
  // and not just its address set.
  EXPECT_TRUE(window->Help()->Browser()->toPlainText().contains(QStringLiteral("Spiel öffnen")));

  // The box is built after the switch and is not shown; its standard buttons have their texts from
  // construction on.
  QMessageBox box(QMessageBox::Question, QStringLiteral("Qor"), QStringLiteral("?"),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Abbrechen"));

  // Back in English, Qt's texts are English again.
  window->Actions()->Get(Action::LanguageFirst)->trigger();
  QMessageBox english(QMessageBox::Question, QStringLiteral("Qor"), QStringLiteral("?"),
                      QMessageBox::Yes);
  EXPECT_EQ(english.button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));
}

// With an empty help file the command stays in the menu, but triggering it creates no viewer.
TEST_F(HelpViewerTest, NoHelpFileOpensNothing) {
  app.Language.HelpFile.clear();
  auto window = ShowWindow();
  QAction* item = Item(*window, app.Language[TextId::HelpContents]);
  ASSERT_NE(item, nullptr);
  item->trigger();
  EXPECT_EQ(window->Help(), nullptr);
}

}  // namespace
}  // namespace qor
