/*
 * Checks how single settings are read from and written to an INI file, down to the exact bytes,
 * and which folder that file lives in. The fixture points the program folder of a fresh AppState
 * at a temporary folder, so ReadSetting and WriteSetting work on a file that the tests can also
 * fill or inspect directly with WriteBytes and ReadBytes. A write has to keep what it does not
 * own: other sections, unreadable lines, oversized values and the line breaks in use. The later
 * tests cover the fallback to the user's configuration folder, which needs a changed environment
 * variable, and the parsing of numbers at the start of a text.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/AppState.h"
#include "app/Settings.h"

namespace qor {
namespace {

// A file that cannot be opened gives the same empty result as an empty file, so callers that care
// about the difference must check for existence themselves.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole file. A failed assertion here ends only this helper; the calling test is
// marked as failed but runs on.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

class SettingsTest : public ::testing::Test {
 protected:
  // Without a valid temporary folder the assertion stops the setup, and the test body is then
  // skipped.
  void SetUp() override {
    ASSERT_TRUE(m_folder.isValid());
    app.ProgramFolder = m_folder.path();
  }
  QString IniPath() const { return m_folder.filePath(QStringLiteral("QorStyleEditor.ini")); }
  QByteArray IniBytes() const { return ReadBytes(IniPath()); }

  QTemporaryDir m_folder;
  AppState app;
};

TEST_F(SettingsTest, MissingFileReadsEmptyAndTheFirstWriteCreatesTheSection) {
  EXPECT_EQ(ReadSetting(app, QStringLiteral("GamePath")), QString());
  // Reading must not create the file as a side effect.
  EXPECT_FALSE(QFile::exists(IniPath()));

  WriteSetting(app, QStringLiteral("GamePath"), QStringLiteral("/home/me/Games/Qor Nations/"));
  EXPECT_EQ(IniBytes(), QByteArray("[QOR Style Editor]\nGamePath=/home/me/Games/Qor Nations/\n"));
  EXPECT_EQ(ReadSetting(app, QStringLiteral("GamePath")),
            QStringLiteral("/home/me/Games/Qor Nations/"));
  // Only the settings file is left behind: the write went through a renamed temporary file.
  EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("QorStyleEditor.ini")});
}

TEST_F(SettingsTest, ValuesAreReadBackWithAtMost254Characters) {
  // The lengths surround the limit: 254 characters come back whole, while 255 and 300 are both cut
  // to 254. The longest comes last so that the check after the loop finds all 300 in the file.
  for (const int length : {0, 1, 253, 254, 255, 300}) {
    const QString value(length, QLatin1Char('v'));
    WriteSetting(app, QStringLiteral("Images"), value);
    EXPECT_EQ(ReadSetting(app, QStringLiteral("Images")), value.left(254)) << length;
  }
  // The file keeps the whole value; only reading cuts it.
  EXPECT_TRUE(IniBytes().contains("Images=" + QByteArray(300, 'v') + "\n"));
}

TEST_F(SettingsTest, FolderKeysAreFoundInAnyLetterCase) {
  struct Case {
    const char* written;
    const char* asked;
  };
  // Folder paths serve as keys, so a key may contain blanks, colons and backslashes and must still
  // be matched as a whole.
  const Case cases[] = {
      {"/home/me/Games/Qor Nations/", "/HOME/ME/games/qor nations/"},
      {"C:/Games/Qor/", "c:/gAMES/qor/"},
      {"D:\\Spiele\\Qor: Nations\\", "d:\\SPIELE\\qor: nations\\"},
  };
  for (const Case& c : cases) {
    WriteSetting(app, QString::fromLatin1(c.written), QStringLiteral("True"));
  }
  // Reading starts only after all the keys are written, which shows that no write replaced the
  // line of another folder.
  for (const Case& c : cases) {
    EXPECT_EQ(ReadSetting(app, QString::fromLatin1(c.asked)), QStringLiteral("True")) << c.asked;
    EXPECT_EQ(ReadSetting(app, QString::fromLatin1(c.written)), QStringLiteral("True"));
  }
  // Writing under another letter case replaces the line instead of adding a second one.
  WriteSetting(app, QStringLiteral("C:/GAMES/QOR/"), QStringLiteral("False"));
  EXPECT_EQ(ReadSetting(app, QStringLiteral("c:/games/qor/")), QStringLiteral("False"));
  // Three folders make three lines: two still True and the rewritten one False. A duplicate line
  // would raise the sum to 4.
  EXPECT_EQ(IniBytes().count("=True\n") + IniBytes().count("=False\n"), 3);
}

TEST_F(SettingsTest, RemovingOneFolderMarkerLeavesTheOthers) {
  const QString first = QStringLiteral("/home/me/Games/Qor Nations/");
  const QString second = QStringLiteral("/home/me/Games/Qor Nations 2/");
  WriteSetting(app, first, QStringLiteral("True"));
  WriteSetting(app, QStringLiteral("GamePath"), first);
  WriteSetting(app, second, QStringLiteral("True"));

  // The key is given in capitals, so removal has to ignore case as reading does. The removed text
  // also occurs as the value of GamePath and shares its beginning with the second folder; neither
  // of those lines may go.
  WriteSetting(app, first.toUpper(), std::nullopt);

  EXPECT_EQ(ReadSetting(app, first), QString());
  EXPECT_EQ(ReadSetting(app, second), QStringLiteral("True"));
  EXPECT_EQ(ReadSetting(app, QStringLiteral("GamePath")), first);
  EXPECT_EQ(IniBytes(), QByteArray("[QOR Style Editor]\nGamePath=/home/me/Games/Qor Nations/\n"
                                   "/home/me/Games/Qor Nations 2/=True\n"));

  // Removing a key that is not there leaves the file alone.
  const QByteArray before = IniBytes();
  WriteSetting(app, QStringLiteral("/not/there/"), std::nullopt);
  EXPECT_EQ(IniBytes(), before);
}

TEST_F(SettingsTest, AnEmptyValueIsKeptWhileNoValueRemovesTheKey) {
  WriteSetting(app, QStringLiteral("Textures"), QString());
  // Reading returns an empty string both for an empty value and for a missing key, so only the
  // bytes of the file tell the two apart.
  EXPECT_EQ(IniBytes(), QByteArray("[QOR Style Editor]\nTextures=\n"));
  EXPECT_EQ(ReadSetting(app, QStringLiteral("Textures")), QString());

  WriteSetting(app, QStringLiteral("Textures"), std::nullopt);
  // Removing the last key leaves the section header in place.
  EXPECT_EQ(IniBytes(), QByteArray("[QOR Style Editor]\n"));
}

TEST_F(SettingsTest, OddFilesAreReadAndTheirOtherLinesSurviveARewrite) {
  const QByteArray bigLine(10 * 1024 * 1024, 'x');
  struct Case {
    const char* name;
    QByteArray file;
    QString expected;  // value of "GamePath"
    QByteArray kept;   // must still be in the file after writing "Language"
  };
  // Each file is read, then rewritten by adding "Language". Only keys inside the editor's own
  // section count, so "/right/" wins over the two earlier GamePath lines, and the section name is
  // matched without regard to case or surrounding blanks. A last line without a break must gain
  // one, or the new key would be joined to it.
  const Case cases[] = {
      {"garbage without a section", QByteArray("\x01\xff\xfe garbage\n===\n[\n]]\n=x\n"), QString(),
       QByteArray("\x01\xff\xfe garbage\n===\n[\n]]\n=x\n")},
      {"keys before any section and in other sections",
       "GamePath=/before/\n[Other]\nGamePath=/other/\n\n[QOR Style Editor]\nGamePath=/right/\n",
       QStringLiteral("/right/"), "GamePath=/before/\n[Other]\nGamePath=/other/\n\n"},
      {"a 10 MB line", "[QOR Style Editor]\n" + bigLine + "\nGamePath=/after/big/\n",
       QStringLiteral("/after/big/"), bigLine},
      {"a 10 MB value", "[QOR Style Editor]\nGamePath=" + bigLine + "\n",
       QString(254, QLatin1Char('x')), "GamePath=" + bigLine + "\n"},
      {"carriage returns, blanks and a section in lower case",
       "; comment\r\n[ qor style editor ]\r\n  GamePath = /spaced/ \r\n[Next]\r\nA=1\r\n",
       QStringLiteral("/spaced/"), "; comment\r\n"},
      {"no line break at the end", "[QOR Style Editor]\nGamePath=/last/", QStringLiteral("/last/"),
       "GamePath=/last/\n"},
      {"the section header alone", "[QOR Style Editor]", QString(), "[QOR Style Editor]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(IniPath(), c.file);
    EXPECT_EQ(ReadSetting(app, QStringLiteral("GamePath")), c.expected);

    WriteSetting(app, QStringLiteral("Language"), QStringLiteral("1"));
    EXPECT_EQ(ReadSetting(app, QStringLiteral("Language")), QStringLiteral("1"));
    // Read a second time because the rewrite must not have disturbed the neighbouring key.
    EXPECT_EQ(ReadSetting(app, QStringLiteral("GamePath")), c.expected);
    EXPECT_TRUE(IniBytes().contains(c.kept));
  }
  // The rewritten file keeps the line breaks it came with.
  WriteBytes(IniPath(), "[QOR Style Editor]\r\nGamePath=/a/\r\n\r\n[Other]\r\nB=2\r\n");
  WriteSetting(app, QStringLiteral("Language"), QStringLiteral("0"));
  // The new key follows the last key of its section, ahead of the blank line that separates it
  // from the next section.
  EXPECT_EQ(
      IniBytes(),
      QByteArray("[QOR Style Editor]\r\nGamePath=/a/\r\nLanguage=0\r\n\r\n[Other]\r\nB=2\r\n"));
}

TEST_F(SettingsTest, AFileThatCannotBeReadReadsEmptyAndIsNotReplaced) {
  // A folder where the file should be cannot be opened as a file, even by root.
  ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("QorStyleEditor.ini")));
  EXPECT_EQ(ReadSetting(app, QStringLiteral("GamePath")), QString());
  WriteSetting(app, QStringLiteral("GamePath"), QStringLiteral("/x/"));
  // Still a folder: the write gave up instead of putting a new file in place of something it could
  // not read.
  EXPECT_TRUE(QFileInfo(IniPath()).isDir());
}

TEST(SettingsFile, AnUnwritableProgramFolderFallsBackToTheUserConfigFolder) {
  QTemporaryDir config;
  QTemporaryDir program;
  // Checked before the environment is touched, so leaving early here cannot leak a changed
  // variable into other tests.
  ASSERT_TRUE(config.isValid() && program.isValid());
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  // Remembered separately because qgetenv returns an empty value both for an unset variable and
  // for one set to nothing, and the two are restored differently.
  const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());

  const QString inConfig = config.filePath(QStringLiteral("QorStyleEditor/QorStyleEditor.ini"));
  // The flag chooses between the folders: true gives the file beside the program, false the one in
  // the user's configuration folder.
  EXPECT_EQ(SettingsFileFor(program.path(), true),
            program.filePath(QStringLiteral("QorStyleEditor.ini")));
  EXPECT_EQ(SettingsFileFor(program.path(), false), inConfig);

  // A file standing where the program folder should be is not a writable folder.
  AppState app;
  app.ProgramFolder = program.filePath(QStringLiteral("not-a-folder"));
  WriteBytes(app.ProgramFolder, "program");
  EXPECT_EQ(SettingsFilePath(app), inConfig);
  WriteSetting(app, QStringLiteral("Language"), QStringLiteral("1"));
  EXPECT_EQ(ReadSetting(app, QStringLiteral("Language")), QStringLiteral("1"));
  EXPECT_EQ(ReadBytes(inConfig), QByteArray("[QOR Style Editor]\nLanguage=1\n"));
  // The file posing as the program folder must come through the write untouched.
  EXPECT_EQ(ReadBytes(app.ProgramFolder), QByteArray("program"));

  // A chosen settings file wins over both.
  app.SettingsFile = program.filePath(QStringLiteral("chosen.ini"));
  // The chosen file does not exist yet, so the answer is empty although the fallback file holds
  // Language=1; values are not looked up in a second place.
  EXPECT_EQ(ReadSetting(app, QStringLiteral("Language")), QString());

  // With no program folder known nothing is read or written, not even in the user's folder.
  AppState unplaced;
  WriteSetting(unplaced, QStringLiteral("Language"), QStringLiteral("0"));
  EXPECT_EQ(ReadSetting(unplaced, QStringLiteral("Language")), QString());
  // Still 1, so the write of 0 from the state without a program folder went nowhere.
  EXPECT_EQ(ReadBytes(inConfig), QByteArray("[QOR Style Editor]\nLanguage=1\n"));

  if (hadConfig) {
    qputenv("XDG_CONFIG_HOME", oldConfig);
  } else {
    qunsetenv("XDG_CONFIG_HOME");
  }
}

// Leading blanks and a sign are accepted and parsing stops at the first character that does not
// fit. "2e" gives 2 because an exponent without digits is not part of the number, and a text that
// starts with no number gives 0.
TEST(LeadingNumber, TakesTheNumberATextStartsWith) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"", 0},         {"abc", 0},   {"0", 0},
      {"1", 1},        {"  12", 12}, {"1abc", 1},
      {"-3.5x", -3.5}, {"+7", 7},    {"12615808", 12615808},
      {"1.5e3", 1500}, {"2e", 2},    {".5", 0.5},
      {"-", 0},        {"x1", 0},    {"9000.5 twips", 9000.5},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromLatin1(c.text)), c.value) << c.text;
  }
}

}  // namespace
}  // namespace qor
