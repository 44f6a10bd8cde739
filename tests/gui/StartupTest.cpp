// The start-up: a language file that cannot be read is told in a message box over the splash
// before the main window exists, and the program then runs in English.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/Placement.h"
#include "app/Settings.h"
#include "app/SettingsCommands.h"
#include "engine/Colours.h"
#include "dialogs/SplashScreen.h"
#include "editor/Startup.h"
#include "model/BuiltinTexts.h"
#include "model/LanguageFile.h"
#include "support/TempGame.h"

namespace qor {
namespace {

template <typename Window>
bool AnyTopLevel(bool visibleOnly) {
  const auto windows = QApplication::topLevelWidgets();
  return std::any_of(windows.begin(), windows.end(), [visibleOnly](QWidget* widget) {
    return qobject_cast<Window*>(widget) && (!visibleOnly || widget->isVisible());
  });
}

// A message box as it came up, with the windows around it at that moment.
struct StartupBox {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  bool mainWindowExists = false;
  bool mainWindowShown = false;
  bool splashShown = false;
};

// Presses OK on every modal message box while it lives; none of them has a window to look
// for it in, so the application's modal widget is where it is found.
class BoxCatcher {
 public:
  BoxCatcher() {
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      boxes.push_back({box->windowTitle(), box->text(), box->icon(), AnyTopLevel<MainWindow>(false),
                       AnyTopLevel<MainWindow>(true), AnyTopLevel<SplashScreen>(true)});
      box->button(QMessageBox::Ok)->click();
    });
    m_timer.start();
  }
  std::vector<StartupBox> boxes;

 private:
  QTimer m_timer;
};

// A stored language file as qor-langtool makes it: the built-in English texts under the given
// header, language name and Open Game text.
QByteArray LanguageFile(const QByteArray& name, const QString& openGame,
                        const QByteArray& header = kLanguageHeader1) {
  QStringList lines = {QString::fromLatin1(header), QString::fromLatin1(kLanguageHeader2),
                       QString::fromLatin1(name)};
  for (int entry = 3; entry < kLanguageEntries; ++entry) {
    lines.append(entry == TextIndex(TextId::OpenGame) ? openGame : BuiltinText(entry));
  }
  return EncodeLanguageFile(SourceToWindows1252(lines.join(QLatin1String("\r\n")).toUtf8()));
}

struct StartupCase {
  const char* name;
  const char* setting;  // the stored language index
  const char* fileName;
  std::optional<QByteArray> file;
  // What the box's text holds, however the box lays it out; empty when no box may come.
  QStringList boxFragments;
  QString openGame;
  int language;
};

void PrintTo(const StartupCase& c, std::ostream* os) { *os << c.name; }

class StartupTest : public ::testing::TestWithParam<StartupCase> {};

TEST_P(StartupTest, ALanguageThatCannotBeReadIsToldBeforeTheMainWindow) {
  const StartupCase& c = GetParam();
  test::TempFolder folder;
  AppState app;
  app.SettingsFile = folder.File(kSettingsFileName);
  WriteSetting(app, QStringLiteral("Language"), QString::fromLatin1(c.setting));
  if (c.file) {
    QDir().mkpath(folder.File(QStringLiteral("Language")));
    QFile file(folder.File(QStringLiteral("Language/%1.lng").arg(QLatin1String(c.fileName))));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(*c.file), c.file->size());
  }
  BoxCatcher catcher;

  const std::unique_ptr<MainWindow> window = StartUp(app, folder.Path().chopped(1), 0);

  if (c.boxFragments.isEmpty()) {
    EXPECT_TRUE(catcher.boxes.empty());
  } else {
    ASSERT_EQ(catcher.boxes.size(), 1u);
    const StartupBox& box = catcher.boxes[0];
    EXPECT_EQ(box.caption, QStringLiteral("Qor Style Editor"));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    for (const QString& fragment : c.boxFragments) {
      EXPECT_TRUE(box.text.contains(fragment))
          << fragment.toStdString() << " in " << box.text.toStdString();
    }
    EXPECT_FALSE(box.mainWindowExists);
    EXPECT_FALSE(box.mainWindowShown);
    EXPECT_TRUE(box.splashShown);
  }
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(AnyTopLevel<SplashScreen>(false));
  EXPECT_EQ(app.Language.CurrentIndex, c.language);
  EXPECT_EQ(window->Actions()->Get(Action::OpenGame)->text(), c.openGame);
  EXPECT_EQ(app.Language[TextId::ErrorHeading], BuiltinText(TextId::ErrorHeading));
}

std::vector<StartupCase> Cases() {
  const QString english = QStringLiteral("&Open Game");
  const QString german = QStringLiteral("Spiel \u2013 &\u00F6ffnen");
  const QStringList errorBox = {QStringLiteral("An error has occurred, try again!"),
                                QStringLiteral("Error Number"), QStringLiteral("53"),
                                QStringLiteral("English.lng"),
                                QStringLiteral("modGeneral_ReadLanguage")};
  return {
      {"CorruptHeader",
       "0",
       "English",
       LanguageFile("English", english, "S - - - - - e"),
       {BuiltinText(TextId::CorruptLanguage)},
       english,
       0},
      {"MissingFile", "0", "English", std::nullopt, errorBox, english, 0},
      {"StoredLanguageReadable", "1", "Deutsch", LanguageFile("Deutsch", german), {}, german, 1},
  };
}

INSTANTIATE_TEST_SUITE_P(Languages, StartupTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<StartupCase>& param) {
                           return std::string(param.param.name);
                         });


// A settings file with nonsense in every key the program reads: the program starts silently
// with the defaults, and closing it rewrites only the window's placement.
TEST(StartupSettings, NonsenseInEveryKeyStartsWithTheDefaultsAndIsLeftAlone) {
  test::TempFolder folder;
  QDir().mkpath(folder.File(QStringLiteral("Language")));
  QFile english(folder.File(QStringLiteral("Language/English.lng")));
  ASSERT_TRUE(english.open(QIODevice::WriteOnly));
  english.write(LanguageFile("English", QStringLiteral("&Open Game")));
  english.close();

  AppState app;
  app.SettingsFile = folder.File(kSettingsFileName);
  const QString endless(5000, QLatin1Char('9'));
  const std::vector<std::pair<QString, QString>> nonsense = {
      {QStringLiteral("Language"), QStringLiteral("zwei")},
      {QStringLiteral("GamePath"), QStringLiteral("\u0001::?*|/no/such/game")},
      {QStringLiteral("GameVersion"), QStringLiteral("XYZ\u00e9")},
      {QStringLiteral("Resolution"), QStringLiteral("Medium")},
      {kDisplayTransparentKey, QStringLiteral("red")},
      {kAutoTileKey, QStringLiteral("maybe")},
      {kAutoSetTransparentKey, QStringLiteral("1")},
      {QStringLiteral("Images"), QStringLiteral("/no/such/pictures/\u007f")},
      {QStringLiteral("Textures"), QStringLiteral("::")},
      {QStringLiteral("ClientState"), QStringLiteral("huge")},
      {QStringLiteral("ClientTop"), QStringLiteral("-9e99")},
      {QStringLiteral("ClientLeft"), QStringLiteral("abc")},
      {QStringLiteral("ClientWidth"), endless},
      {QStringLiteral("ClientHeight"), QStringLiteral("-0")},
  };
  for (const auto& [key, value] : nonsense) WriteSetting(app, key, value);
  BoxCatcher catcher;

  std::unique_ptr<MainWindow> window = StartUp(app, folder.Path().chopped(1), 0);

  EXPECT_TRUE(catcher.boxes.empty());
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(app.Language.CurrentIndex, 0);
  // The default size, give or take the frame a window system without decorations reports.
  const QSize size = window->frameGeometry().size();
  EXPECT_LE(std::abs(size.width() - DefaultWindowSize().width()), 8);
  EXPECT_LE(std::abs(size.height() - DefaultWindowSize().height()), 8);
  const EditorSettings settings = ReadEditorSettings(app);
  EXPECT_EQ(settings.DisplayTransparent, kDefaultDisplayTransparent);
  // Follow-ups are on only for "True" or nothing at all.
  EXPECT_FALSE(settings.AutoTile);
  EXPECT_FALSE(settings.AutoSetTransparent);

  window->close();
  window.reset();
  QApplication::processEvents();
  EXPECT_TRUE(catcher.boxes.empty());
  for (const auto& [key, value] : nonsense) {
    if (key.startsWith(u"Client")) {
      bool number = false;
      ReadSetting(app, key).toInt(&number);
      EXPECT_TRUE(number) << key.toStdString() << " holds the placement on closing";
    } else {
      EXPECT_EQ(ReadSetting(app, key), value.left(kSettingLengthLimit)) << key.toStdString();
    }
  }
}
}  // namespace
}  // namespace qor
