// Wine prefixes are found by looking at a home folder's files only; these tests build a fake
// home in a temporary folder with the layouts of Wine, Steam, Lutris, Heroic, Bottles and
// PlayOnLinux.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/WinePrefixes.h"
#include "samplegen/GameFiles.h"
#include "support/TempGame.h"

namespace qor {
namespace {

// The home path ends in a slash, so relative paths are simply appended to it. The second Steam
// library lies beside home, not in it. temp has to be declared first, because both paths are
// initialised from it.
class WinePrefixesTest : public ::testing::Test {
 protected:
  QString Make(const QString& relative) {
    // mkpath creates missing parents as well, so the first call in a test also brings the home
    // folder into being.
    const QString folder = home + relative;
    EXPECT_TRUE(QDir().mkpath(folder)) << relative.toStdString();
    return folder;
  }

  void Write(const QString& relative, const QByteArray& bytes) {
    samplegen::WriteFile(home + relative, bytes);
  }

  test::TempFolder temp;
  const QString home = temp.File(QStringLiteral("home/"));
  const QString library = temp.File(QStringLiteral("SteamLibrary"));
};

TEST_F(WinePrefixesTest, FindsEveryPrefixOnceInAFixedOrder) {
  Make(QStringLiteral(".wine/drive_c"));
  Make(QStringLiteral(".local/share/wineprefixes/Tools/drive_c"));
  const QString steamApps = QStringLiteral(".local/share/Steam/steamapps/");
  Make(steamApps + QStringLiteral("compatdata/2345678/pfx/drive_c"));
  Make(steamApps + QStringLiteral("compatdata/2345679/pfx"));  // Proton never ran: no drive
  // Supplies the game's name for the list. The escaped quotes in it must come out as plain ones.
  Write(steamApps + QStringLiteral("appmanifest_2345678.acf"),
        "\"AppState\"\n{\n\t\"appid\"\t\t\"2345678\"\n\t\"name\"\t\t\"Qor \\\"Gold\\\"\"\n}\n");
  // The main library is listed too, and reached again through ".steam/steam".
  Write(steamApps + QStringLiteral("libraryfolders.vdf"),
        QStringLiteral("\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"%1\"\n\t}\n"
                       "\t\"1\"\n\t{\n\t\t\"path\"\t\t\"%2\"\n\t}\n}\n")
            .arg(home + QStringLiteral(".local/share/Steam"), library)
            .toUtf8());
  // The folder must exist before a link can be made in it. The link's relative target is resolved
  // from .steam, so it leads to the same library, whose prefix must be listed once and under its
  // .local/share path.
  Make(QStringLiteral(".steam"));
  ASSERT_TRUE(
      QFile::link(QStringLiteral("../.local/share/Steam"), home + QStringLiteral(".steam/steam")));
  // This id has no manifest, so the prefix is named by the number itself, which is larger than a
  // signed 32-bit int can hold.
  ASSERT_TRUE(
      QDir().mkpath(library + QStringLiteral("/steamapps/compatdata/3000000001/pfx/drive_c")));
  // Created before the Heroic prefix but expected after it, so the order comes from the search and
  // not from creation. The two folders that follow don't count: one has no drive_c, the other has
  // a plain file of that name.
  Make(QStringLiteral("Games/qor/drive_c"));
  Make(QStringLiteral("Games/notes"));
  Write(QStringLiteral("Games/fake/drive_c"), "not a folder");
  Make(QStringLiteral("Games/Heroic/Prefixes/default/Qor Heroic/pfx/drive_c"));
  Make(QStringLiteral(".local/share/bottles/bottles/Gaming/drive_c"));
  Make(QStringLiteral(".var/app/com.usebottles.bottles/data/bottles/bottles/Flat/drive_c"));
  Make(QStringLiteral(".PlayOnLinux/wineprefix/Qor/drive_c"));

  // A null path marks the prefix in the second library, which can't be written relative to home.
  const std::pair<const char*, const char*> expected[] = {
      {"Wine", ".wine/drive_c"},
      {"Wine Tools", ".local/share/wineprefixes/Tools/drive_c"},
      {"Steam Qor \"Gold\"", ".local/share/Steam/steamapps/compatdata/2345678/pfx/drive_c"},
      {"Steam 3000000001", nullptr},
      {"Heroic Qor Heroic", "Games/Heroic/Prefixes/default/Qor Heroic/pfx/drive_c"},
      {"qor", "Games/qor/drive_c"},
      {"Bottles Gaming", ".local/share/bottles/bottles/Gaming/drive_c"},
      {"Bottles Flat", ".var/app/com.usebottles.bottles/data/bottles/bottles/Flat/drive_c"},
      {"PlayOnLinux Qor", ".PlayOnLinux/wineprefix/Qor/drive_c"},
  };
  const std::vector<WinePrefix> found = FindWinePrefixes(home);
  // The loop uses the same index for both lists, so a different count has to end the test first.
  ASSERT_EQ(found.size(), std::size(expected));
  for (std::size_t i = 0; i < found.size(); ++i) {
    const auto& [name, driveC] = expected[i];
    EXPECT_EQ(found[i].Name, QString::fromUtf8(name));
    EXPECT_EQ(found[i].DriveC,
              driveC ? home + QString::fromLatin1(driveC)
                     : library + QStringLiteral("/steamapps/compatdata/3000000001/pfx/drive_c"));
  }
}

TEST_F(WinePrefixesTest, AHomeWithoutPrefixesHasNone) {
  // Must run before the first Make, which would create the home folder.
  EXPECT_TRUE(FindWinePrefixes(home).empty()) << "the home folder is not even there";
  // These sit where prefixes are looked for, but none of them holds a drive_c.
  Make(QStringLiteral(".wine/dosdevices"));
  Make(QStringLiteral(".local/share/Steam/steamapps/compatdata/1/pfx"));
  Make(QStringLiteral("Games/qor"));
  EXPECT_TRUE(FindWinePrefixes(home).empty());
}

// Windows paths are read in the prefix of the folder shown: by its drive links when it has
// them, else "C:" is its drive_c and "Z:" the root, as Wine sets them up.
TEST_F(WinePrefixesTest, WindowsPathsAreReadInThePrefixOfTheFolderShown) {
  const QString wine = Make(QStringLiteral(".wine"));
  Make(QStringLiteral(".wine/drive_c/Games/Qor"));
  Make(QStringLiteral(".wine/dosdevices"));
  const QString other = Make(QStringLiteral("Other/Qor"));
  // The link text is resolved from inside dosdevices, so "../drive_c" is the prefix's own drive.
  // The d: link leads out of the prefix altogether.
  ASSERT_TRUE(QFile::link(QStringLiteral("../drive_c"), wine + QStringLiteral("/dosdevices/c:")));
  ASSERT_TRUE(QFile::link(home + QStringLiteral("Other"), wine + QStringLiteral("/dosdevices/d:")));
  // This prefix has no dosdevices folder, so its cases test the fallback for C: and Z:.
  const QString bottle = Make(QStringLiteral("Bottle/drive_c/Qor"));
  // The home path ends in a slash, so this one ends in a backslash; the answer comes without it,
  // hence the chopped(1) below.
  QString homeAsZ = QStringLiteral("Z:") + home;
  homeAsZ.replace(QLatin1Char('/'), QLatin1Char('\\'));

  struct Case {
    QString windowsPath;
    QString shown;
    QString folder;  // empty: no such folder
  };
  const QString wineQor = wine + QStringLiteral("/drive_c/Games/Qor");
  // Letter case, slash direction and a closing slash don't matter: "c:/games/qor/" finds
  // Games/Qor. The same "C:\Qor" finds nothing from Other, which is in no prefix, but finds the
  // folder from inside Bottle. E: has no link and "Games\Qor" names no drive, so both give an
  // empty string.
  const Case cases[] = {
      {QStringLiteral("C:\\Games\\Qor"), wine + QStringLiteral("/drive_c"), wineQor},
      {QStringLiteral("c:/games/qor/"), wineQor, wineQor},
      {QStringLiteral("C:"), wine, wine + QStringLiteral("/drive_c")},
      {QStringLiteral("D:\\Qor"), wineQor, other},
      {QStringLiteral("E:\\Qor"), wineQor, QString()},
      {QStringLiteral("C:\\Qor"), home + QStringLiteral("Other"), QString()},
      {QStringLiteral("C:\\Qor"), bottle, bottle},
      {homeAsZ, bottle, home.chopped(1)},
      {QStringLiteral("Games\\Qor"), wine + QStringLiteral("/drive_c"), QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.windowsPath.toStdString() + " in " + c.shown.toStdString());
    // Answers name the real folder, not the way through dosdevices: "D:\Qor" comes back as
    // Other/Qor under home.
    EXPECT_EQ(WindowsPathInPrefix(c.windowsPath, c.shown), c.folder);
  }
}

}  // namespace
}  // namespace qor
