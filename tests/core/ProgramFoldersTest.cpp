// Where the program's files are: the portable layout beside the executable, an installed
// prefix's share/ folder, or neither; an installed program writing only into the user's
// folders, and opening a copy of its sample games rather than the ones in share/.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "GameFixture.h"
#include "app/ProgramFolders.h"
#include "app/StyleCommands.h"
#include "faults/SystemFaults.h"

namespace qor::test {
namespace {

// Relative to the executable's folder: from usr/bin it leads to usr/share/qor-style-editor.
const QString kInstalledData = QStringLiteral("../share/qor-style-editor");

// Points an XDG variable at a folder for the life of the object.
class ScopedVariable {
 public:
  // The old state is read in the initialisers, before the body overwrites it. m_had is kept apart
  // from m_old because qgetenv gives an empty array both for an unset variable and for an empty
  // one, and the two are restored differently.
  ScopedVariable(const char* name, const QString& value)
      : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
    qputenv(name, value.toUtf8());
  }
  ~ScopedVariable() {
    if (m_had) {
      qputenv(m_name, m_old);
    } else {
      qunsetenv(m_name);
    }
  }
  // A copy would restore the variable a second time, possibly while the original still needs its
  // own value.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  // The pointer alone is kept, so the name must outlive the object, as the string literals used
  // here do.
  const char* m_name;
  bool m_had;
  QByteArray m_old;
};

// The folder Language beside the executable decides first and gives Portable, even inside an
// installed prefix. Installed needs that folder under share/. With neither, the result falls back
// to Portable and the executable's own folder.
TEST(ProgramFolders, TheLayoutFollowsWhereTheLanguageFolderIs) {
  struct Case {
    const char* name;
    QStringList folders;
    QString executable;
    QString data;
    ProgramLayout layout;
  };
  const Case cases[] = {
      {"portable",
       {QStringLiteral("editor/Language")},
       QStringLiteral("editor"),
       QStringLiteral("editor"),
       ProgramLayout::Portable},
      {"portable, the folder named in another letter case",
       {QStringLiteral("editor/language")},
       QStringLiteral("editor"),
       QStringLiteral("editor"),
       ProgramLayout::Portable},
      {"installed",
       {QStringLiteral("usr/bin"), QStringLiteral("usr/share/qor-style-editor/Language")},
       QStringLiteral("usr/bin"),
       QStringLiteral("usr/share/qor-style-editor"),
       ProgramLayout::Installed},
      {"installed, the executable folder given with a slash",
       {QStringLiteral("usr/bin"), QStringLiteral("usr/share/qor-style-editor/Language")},
       QStringLiteral("usr/bin/"),
       QStringLiteral("usr/share/qor-style-editor"),
       ProgramLayout::Installed},
      {"a portable copy in an installed prefix wins",
       {QStringLiteral("usr/bin/Language"), QStringLiteral("usr/share/qor-style-editor/Language")},
       QStringLiteral("usr/bin"),
       QStringLiteral("usr/bin"),
       ProgramLayout::Portable},
      {"share/ without its language folder",
       {QStringLiteral("usr/bin"), QStringLiteral("usr/share/qor-style-editor/Help")},
       QStringLiteral("usr/bin"),
       QStringLiteral("usr/bin"),
       ProgramLayout::Portable},
      {"neither",
       {QStringLiteral("opt/editor")},
       QStringLiteral("opt/editor"),
       QStringLiteral("opt/editor"),
       ProgramLayout::Portable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new root for each row, so that folders made for one layout cannot decide the next.
    const TempFolder root;
    for (const QString& folder : c.folders) ASSERT_TRUE(QDir().mkpath(root.File(folder)));

    const ProgramFolders found = FindProgramFolders(root.File(c.executable), kInstalledData);

    // Compared as text, so the returned path must already be clean. A result such as
    // usr/bin/../share/qor-style-editor would name the right folder and still fail.
    EXPECT_EQ(found.Data, QDir::cleanPath(root.File(c.data)));
    EXPECT_EQ(found.Layout, c.layout);
  }
}

class InstalledLayoutTest : public GameFixture {
 protected:
  // The base set-up runs first, because the lines after it build on the fixture's program folder
  // and app. The layout is then simply switched to Installed.
  void SetUp() override {
    GameFixture::SetUp();
    ASSERT_TRUE(QDir().mkpath(program.File(QStringLiteral("Styles"))));
    app.Layout = ProgramLayout::Installed;
  }

  QString UserFile(const QString& relative) const {
    return user.File(QStringLiteral("data/QorStyleEditor/") + relative);
  }

  // Must stay above the two variables: their initialisers call user.File. Members are destroyed in
  // reverse, so the environment is restored before the folder is removed.
  TempFolder user;
  ScopedVariable config{"XDG_CONFIG_HOME", user.File(QStringLiteral("config"))};
  ScopedVariable data{"XDG_DATA_HOME", user.File(QStringLiteral("data"))};
};

TEST_F(InstalledLayoutTest, WhatTheProgramWritesGoesToTheUsersFoldersThoughShareIsWritable) {
  struct Case {
    ProgramLayout layout;
    QString settings;
    QString exportedStyles;
  };
  const Case cases[] = {
      {ProgramLayout::Installed,
       user.File(QStringLiteral("config/QorStyleEditor/QorStyleEditor.ini")),
       UserFile(QStringLiteral("Styles"))},
      {ProgramLayout::Portable, program.File(QStringLiteral("QorStyleEditor.ini")),
       program.File(QStringLiteral("Styles"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout == ProgramLayout::Installed ? "installed" : "portable");
    // The same app serves both rows, so both paths must be worked out from the current layout and
    // not be remembered from the first row.
    app.Layout = c.layout;
    EXPECT_EQ(SettingsFilePath(app), c.settings);
    WriteSetting(app, QStringLiteral("Language"), QStringLiteral("1"));
    EXPECT_TRUE(QFile::exists(c.settings));
    // The sample styles are read from share/ either way.
    EXPECT_EQ(StylesFolder(app, false), program.File(QStringLiteral("Styles")));
    // With true, the caller asks for the folder to write styles to, which is the user's when
    // installed and the program's own when portable. The next line expects it to exist by then.
    EXPECT_EQ(StylesFolder(app, true), c.exportedStyles);
    EXPECT_TRUE(QFileInfo(c.exportedStyles).isDir());
  }
}

TEST_F(InstalledLayoutTest, TheGameDialogStartsWithACopyOfTheSampleGames) {
  const QString shared = program.File(QStringLiteral("SampleGames/ORN/"));
  samplegen::SampleOptions options;
  options.edition = QStringLiteral("ORN");
  samplegen::WriteSampleGame(shared, options);
  // As a package installs them: nobody's to write.
  QStringList sharedFiles;
  QDirIterator it(shared, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    sharedFiles << it.next();
    QFile::setPermissions(sharedFiles.back(),
                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  }
  ASSERT_FALSE(sharedFiles.isEmpty());
  // Holds the contents in the order of sharedFiles, so index i means the same file in both lists
  // when they are compared after the game has been opened.
  std::vector<QByteArray> before;
  for (const QString& file : sharedFiles) before.push_back(ReadAll(file));

  GameFolderChoice browse;
  ResetFolderChoice(browse);
  // UserFile with an empty name ends in a slash, and BeginFolderChoice gives the path in that
  // form. DefaultGameFolder gives it without, hence chopped(1) further down.
  EXPECT_EQ(BeginFolderChoice(app, browse), UserFile(QString()));
  const QString copy = UserFile(QStringLiteral("SampleGames/ORN/"));
  for (const QString& file : sharedFiles) {
    const QString copied = copy + QDir(shared).relativeFilePath(file);
    EXPECT_EQ(ReadAll(copied), ReadAll(file)) << copied.toStdString();
    // The sources are read-only, so a copy that simply took over their mode would be one the user
    // could not edit.
    EXPECT_TRUE(QFile::permissions(copied) & QFileDevice::WriteOwner) << copied.toStdString();
  }
  // No folder with the .partial name may remain once the copy is complete.
  EXPECT_FALSE(QFileInfo::exists(UserFile(QStringLiteral("SampleGames.partial"))));

  // The copy opens, and the editor's files land in it, not in share/.
  Open(copy, QStringLiteral("High"));
  ASSERT_TRUE(app.Game.GameOpen);
  QStringList after;
  QDirIterator again(shared, QDir::Files, QDirIterator::Subdirectories);
  while (again.hasNext()) after << again.next();
  // An equal count shows that no file was added to or lost from the shared folder; the loop after
  // it shows that none was changed.
  EXPECT_EQ(after.size(), sharedFiles.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(ReadAll(sharedFiles[static_cast<qsizetype>(i)]), before[i]);
  }

  // The copy the user worked on is not copied over again.
  ASSERT_TRUE(CloseGame(app));
  // A file that the samples do not have. Replacing the copy as a whole would delete it, so its
  // survival shows that an existing copy is left alone.
  const QString marker = copy + QStringLiteral("mine.txt");
  QFile file(marker);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_EQ(DefaultGameFolder(app), UserFile(QString()).chopped(1));
  EXPECT_TRUE(QFile::exists(marker));
}

// A copy that fails anywhere leaves no half copied game behind, and the next opening of the
// dialog copies them whole.
TEST_F(InstalledLayoutTest, ACopyOfTheSampleGamesThatFailsLeavesNothingAndIsTriedAgain) {
  const QString shared = program.File(QStringLiteral("SampleGames/ZAR/"));
  samplegen::SampleOptions options;
  options.edition = QStringLiteral("ZAR");
  samplegen::WriteSampleGame(shared, options);
  const QString copies = UserFile(QStringLiteral("SampleGames"));
  for (const FileOperation operation :
       {FileOperation::OpenRead, FileOperation::OpenWrite, FileOperation::Write,
        FileOperation::Flush, FileOperation::Rename}) {
    SCOPED_TRACE(FileOperationName(operation));
    // The last operation of the kind: the rename of the whole tree, or the last file's.
    ASSERT_TRUE(QDir(copies).removeRecursively());
    // The first run has no fault and serves to count how often a whole copy uses this operation.
    // The second run fails the one with that number: of 12 writes, the 12th, when nearly
    // everything is already in place.
    SetFileFault(std::nullopt);
    DefaultGameFolder(app);
    const int count = CountedFileOperations()[static_cast<std::size_t>(operation)];
    ASSERT_GT(count, 0);
    // An existing copy is not made again, so without this removal the run with the fault would
    // have nothing to copy.
    ASSERT_TRUE(QDir(copies).removeRecursively());

    SetFileFault(FileFault{operation, count, ENOSPC});
    // The failed copy does not change the folder offered: the dialog still starts in the user's
    // folder.
    EXPECT_EQ(DefaultGameFolder(app), UserFile(QString()).chopped(1));
    SetFileFault(std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(copies));
    EXPECT_FALSE(QFileInfo::exists(copies + QStringLiteral(".partial")));

    // With the fault cleared, the same call must start over. Every shared file is then compared
    // with its copy, found by its path relative to the shared folder.
    DefaultGameFolder(app);
    QDirIterator it(shared, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      EXPECT_EQ(ReadAll(copies + QStringLiteral("/ZAR/") + QDir(shared).relativeFilePath(file)),
                ReadAll(file));
    }
  }
}

// The user's folder is created even when there is nothing to copy, but no empty SampleGames is
// left in it. In the portable layout the program's own folder is offered instead.
TEST_F(InstalledLayoutTest, WithoutSampleGamesTheDialogStillStartsInTheUsersFolder) {
  EXPECT_EQ(DefaultGameFolder(app), UserFile(QString()).chopped(1));
  EXPECT_TRUE(QFileInfo(UserFile(QString())).isDir());
  EXPECT_FALSE(QFileInfo::exists(UserFile(QStringLiteral("SampleGames"))));

  app.Layout = ProgramLayout::Portable;
  EXPECT_EQ(DefaultGameFolder(app), app.ProgramFolder);
}

}  // namespace
}  // namespace qor::test
