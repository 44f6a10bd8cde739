/*
 * Tests the language files from their bytes up to a switch of language. The fixture points app at
 * an empty temporary folder, so a language exists only after WriteLanguage has encoded it there;
 * ReadLanguage, InitLanguage and SetLanguage then work on the table in app.Language, and the ui
 * records the boxes. A failed read either empties the table or leaves it alone, depending on the
 * failure, and the tests fill it beforehand to tell the two apart. The LanguageFile tests need no
 * fixture and try the encoding and line splitting alone.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/AppState.h"
#include "app/Language.h"
#include "app/Settings.h"
#include "model/BuiltinTexts.h"
#include "model/LanguageFile.h"
#include "platform/QorError.h"
#include "support/ScriptedUi.h"

namespace qor {
namespace {

// The box is in English even if another language was loaded. The tests add the expected number to
// this text.
const QString kEnglishErrorStart = QStringLiteral(
    "An error has occurred, try again!\r\n---------------------------------\r\nError Number\t : ");
const QString kReadLanguageEnd = QStringLiteral("\r\nCode Source\t : modGeneral_ReadLanguage");

// A file that cannot be opened gives the same empty array as an empty one, so a test that relies
// on the content has to check for that.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  // The temporary folder starts without Language and Help, so the folder is made first.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// Entry e of a test language: its name, the number and a few 8-bit letters.
QByteArray EntryText(const QByteArray& language, int entry) {
  // These letters have the same codes in Latin-1 and in the Windows code page, which is why the
  // expected texts can be made with fromLatin1.
  return language + ' ' + QByteArray::number(entry) + " \xe4\xf6\xfc\xc4\xd6\xdc\xdf";
}

// The 123 plain lines of a complete language file.
QList<QByteArray> LanguageLines(const QByteArray& language) {
  // Two header lines and the name come first, so the line with index e holds entry e.
  QList<QByteArray> lines = {kLanguageHeader1, kLanguageHeader2, language};
  for (int entry = 3; entry < kLanguageFileLines; ++entry) {
    lines.append(EntryText(language, entry));
  }
  return lines;
}

// An empty list stays an empty text even with finalBreak set, which gives the tests a file without
// any line.
QByteArray Joined(const QList<QByteArray>& lines, const QByteArray& lineBreak = "\n",
                  bool finalBreak = true) {
  QByteArray text = lines.join(lineBreak);
  if (finalBreak && !lines.isEmpty()) text += lineBreak;
  return text;
}

// The readable source of English shipped with the program.
QString ShippedSourcePath() {
  // Found from the place of this source file, two folders up, and not from the folder the tests
  // run in.
  return QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
         QStringLiteral("/../../language/English.txt");
}

class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_folder.isValid());
    app.ProgramFolder = m_folder.path();
    app.SetUserInterface(&ui);
    // SetLanguage takes an index into this list: 0 is English and 1 is Deutsch.
    app.Language.Names = {QStringLiteral("English"), QStringLiteral("Deutsch")};
  }

  QString ProgramFile(const QString& relative) const { return m_folder.filePath(relative); }

  // Takes the plain text and stores it encoded, as the program expects to find it.
  void WriteLanguage(const QString& name, const QByteArray& plain) {
    WriteBytes(ProgramFile(QStringLiteral("Language/%1.lng").arg(name)), EncodeLanguageFile(plain));
  }
  void WriteLanguage(const QString& name, const QList<QByteArray>& lines) {
    WriteLanguage(name, Joined(lines));
  }

  void ExpectLanguage(const QByteArray& language) {
    for (int entry = 3; entry < kLanguageFileLines; ++entry) {
      // ASSERT stops at the first wrong entry, as a table that was not loaded would otherwise
      // report 120 failures.
      ASSERT_EQ(app.Language[entry], QString::fromLatin1(EntryText(language, entry)))
          << "entry " << entry;
    }
  }

  QTemporaryDir m_folder;
  AppState app;
  test::ScriptedUi ui;
};

TEST_F(LanguageTest, ACompleteFileFillsEntries3To122) {
  struct Case {
    const char* name;
    QByteArray file;
    // Files that end before this entry get the built-in English text for it.
    QString added;  // entry 123, the first text added after the files were made
  };
  QList<QByteArray> longer = LanguageLines("English");
  // The list holds 123 lines, so this one gets index 123 and is the translation of the added text.
  longer.append("Vorschau als PNG speichern...");
  while (longer.size() < kLanguageEntries) longer.append("a later added text");
  // One line more than the table has entries; reading must neither fail nor write past the end.
  longer.append("the line past the table is ignored");
  const QString english = BuiltinText(TextId::SavePreviewAsPng);
  const Case cases[] = {
      {"line feeds", Joined(LanguageLines("English")), english},
      {"carriage return and line feed", Joined(LanguageLines("English"), "\r\n"), english},
      {"no break after line 123", Joined(LanguageLines("English"), "\n", false), english},
      {"a translation of the added text, and more", Joined(longer, "\r\n"),
       QStringLiteral("Vorschau als PNG speichern...")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared so that no entry of the case before can pass for one read now.
    app.Language.Texts = {};
    // Recognisable values that must survive the read.
    app.Language[0] = QStringLiteral("zero");
    app.Language[1] = QStringLiteral("one");
    app.Language[2] = QStringLiteral("two");
    WriteLanguage(QStringLiteral("English"), c.file);

    ASSERT_TRUE(ReadLanguage(app, QStringLiteral("English")));
    ExpectLanguage("English");
    EXPECT_EQ(app.Language[TextId::SavePreviewAsPng], c.added);
    // Entries 0 to 2 never come from a file.
    EXPECT_EQ(app.Language[0], QStringLiteral("zero"));
    EXPECT_EQ(app.Language[1], QStringLiteral("one"));
    EXPECT_EQ(app.Language[2], QStringLiteral("two"));
    // The help file is named even when it does not exist.
    EXPECT_EQ(app.Language.HelpFile,
              ProgramFile(QStringLiteral("Help/QorStyleEditor_English.html")));
    EXPECT_TRUE(ui.messages.empty());
  }
}

TEST_F(LanguageTest, AMissingOrShortFileEmptiesTheTableAndShowsTheEnglishErrorBox) {
  struct Case {
    const char* name;
    std::optional<QByteArray> file;
    int errorNumber;
  };
  // One line short of a complete file, which is already enough to refuse it.
  QList<QByteArray> short122 = LanguageLines("English");
  short122.removeLast();
  // The number tells the causes apart: 53 when there is no file, 62 when it ends too early.
  const Case cases[] = {
      {"missing file", std::nullopt, 53},
      {"empty file", QByteArray(), 62},
      {"two lines", Joined(LanguageLines("English").first(2)), 62},
      {"122 lines", Joined(short122), 62},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(ProgramFile(QStringLiteral("Language/English.lng")));
    if (c.file) WriteLanguage(QStringLiteral("English"), *c.file);
    // Fills the table, so that finding it empty afterwards is the effect of the failed read.
    SetDefaultLanguage(app);
    // A translated heading must not survive into the box of a failed read.
    app.Language[TextId::ErrorHeading] = QStringLiteral("Fehler!");
    app.Language.HelpFile = QStringLiteral("kept.html");
    ui.messages.clear();

    EXPECT_FALSE(ReadLanguage(app, QStringLiteral("English")));

    for (int entry = 0; entry < kLanguageEntries; ++entry) {
      EXPECT_TRUE(app.Language[entry].isEmpty()) << "entry " << entry;
    }
    EXPECT_EQ(app.Language.HelpFile, QStringLiteral("kept.html"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].style, MessageStyle::Critical);
    const QString& text = ui.messages[0].text;
    // The line break after the number makes the match exact, so that 53 would not also accept 530.
    EXPECT_TRUE(text.startsWith(kEnglishErrorStart + QString::number(c.errorNumber) +
                                QStringLiteral("\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(kReadLanguageEnd)) << text.toStdString();
  }
}

TEST_F(LanguageTest, ACorruptHeaderShowsMessage115AndKeepsTheTable) {
  const QString builtin115 =
      QStringLiteral("Can not set the requested language, the language file is corrupted.");
  struct Case {
    const char* name;
    int line;  // 0-based line replaced
    QByteArray replacement;
    int lineCount;
    // Used for the message if it is there; if it is empty, the built-in English text takes its
    // place.
    QString entry115;  // of the language loaded so far
  };
  // The first three lines are compared exactly, letter case included. In the three-line file the
  // wrong name is reported rather than the missing rest, so the header is judged before the
  // length.
  const Case cases[] = {
      {"wrong first line", 0, "S - - - - - e", kLanguageFileLines, QStringLiteral("Kaputt.")},
      {"wrong second line", 1, "- 1 - 0 - 0 - ", kLanguageFileLines, QString()},
      {"another language's name", 2, "Deutsch", kLanguageFileLines, QStringLiteral("Kaputt.")},
      {"the name in another letter case", 2, "english", kLanguageFileLines, QString()},
      {"a wrong name in a three-line file", 2, "Deutsch", 3, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QList<QByteArray> lines = LanguageLines("English").first(c.lineCount);
    lines[c.line] = c.replacement;
    WriteLanguage(QStringLiteral("English"), lines);
    SetDefaultLanguage(app);
    app.Language[TextId::CorruptLanguage] = c.entry115;
    app.Language.HelpFile = QStringLiteral("kept.html");
    // Unlike a missing or short file, a wrong header must leave the whole table as it was.
    const auto before = app.Language.Texts;
    ui.messages.clear();

    EXPECT_FALSE(ReadLanguage(app, QStringLiteral("English")));

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, c.entry115.isEmpty() ? builtin115 : c.entry115);
    EXPECT_EQ(ui.messages[0].style, MessageStyle::Critical);
    EXPECT_EQ(app.Language.Texts, before);
    EXPECT_EQ(app.Language.HelpFile, QStringLiteral("kept.html"));
  }
}

TEST_F(LanguageTest, StartUpLoadsTheStoredLanguage) {
  struct Case {
    std::optional<QString> setting;
    int index;
  };
  // Blanks around the number and letters after it are ignored, so " 1 " and "1x" give 1, while
  // "1.5" is not cut to 1 but falls back to 0. With two languages, 7 and -1 are out of range and
  // give 0 as well.
  const Case cases[] = {
      {std::nullopt, 0},          {QString(), 0},           {QStringLiteral("0"), 0},
      {QStringLiteral("abc"), 0}, {QStringLiteral("7"), 0}, {QStringLiteral("-1"), 0},
      {QStringLiteral("1.5"), 0}, {QStringLiteral("1"), 1}, {QStringLiteral(" 1 "), 1},
      {QStringLiteral("1x"), 1},
  };
  WriteLanguage(QStringLiteral("English"), LanguageLines("English"));
  WriteLanguage(QStringLiteral("Deutsch"), LanguageLines("Deutsch"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting.value_or(QStringLiteral("(none)")).toStdString());
    WriteSetting(app, QStringLiteral("Language"), c.setting);
    // Set wrong on purpose, like the emptied names below, to show that InitLanguage sets both
    // itself.
    app.Game.GameOpen = true;
    app.Language.Names.clear();

    InitLanguage(app);

    EXPECT_FALSE(app.Game.GameOpen);
    EXPECT_EQ(app.Language.Names,
              QStringList({QStringLiteral("English"), QStringLiteral("Deutsch")}));
    EXPECT_EQ(app.Language.CurrentIndex, c.index);
    ExpectLanguage(c.index == 1 ? "Deutsch" : "English");
    EXPECT_TRUE(ui.messages.empty());
  }
}

TEST_F(LanguageTest, StartUpWithoutALanguageFolderRunsOnTheBuiltinTexts) {
  WriteSetting(app, QStringLiteral("Language"), QStringLiteral("1"));

  InitLanguage(app);

  // One box only: the missing file is reported once, and then the built-in texts take over.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].text.startsWith(kEnglishErrorStart + QStringLiteral("53\r\n")));
  EXPECT_TRUE(ui.messages[0].text.endsWith(kReadLanguageEnd));
  // The stored 1 is given up, since the texts in use are the English ones.
  EXPECT_EQ(app.Language.CurrentIndex, 0);
  for (int entry = 0; entry < kLanguageEntries; ++entry) {
    EXPECT_EQ(app.Language[entry], BuiltinText(entry)) << "entry " << entry;
  }
  EXPECT_TRUE(app.Language.HelpFile.isEmpty());
}

TEST_F(LanguageTest, TextsAreReadInTheWindowsCodePage) {
  struct Case {
    QByteArray stored;
    QString text;
  };
  // The literals are split where a hex escape would otherwise take the next character as one more
  // digit, as with the B of "Bild" or the 2 after the dash. The last case holds the five bytes to
  // which the code page gives no character; they become the control codes of the same number.
  const Case cases[] = {
      {"Preis: 5 \x80", QStringLiteral("Preis: 5 \u20AC")},
      {"\x93"
       "Stil\x94 und \x91"
       "Bild\x92",
       QStringLiteral("\u201CStil\u201D und \u2018Bild\u2019")},
      {"1\x96"
       "2 \x97 \x85",
       QStringLiteral("1\u20132 \u2014 \u2026")},
      {"\x8A\x9A\x8E\x9E\x9F \x99", QStringLiteral("\u0160\u0161\u017D\u017E\u0178 \u2122")},
      {"\x81\x8D\x8F\x90\x9D", QStringLiteral("\u0081\u008D\u008F\u0090\u009D")},
  };
  QList<QByteArray> lines = LanguageLines("Deutsch");
  // The samples go into consecutive entries from this one on, so the header stays valid and each
  // text is found again at first + i.
  const int first = TextIndex(TextId::OpenGame);
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) lines[first + i] = cases[i].stored;
  WriteLanguage(QStringLiteral("Deutsch"), lines);

  ASSERT_TRUE(ReadLanguage(app, QStringLiteral("Deutsch")));

  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    EXPECT_EQ(app.Language[first + i], cases[i].text) << "entry " << first + i;
  }
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LanguageTest, ALanguageWithoutItsOwnHelpFileUsesTheEnglishOne) {
  WriteLanguage(QStringLiteral("Deutsch"), LanguageLines("Deutsch"));
  const QString english = ProgramFile(QStringLiteral("Help/QorStyleEditor_English.html"));
  const QString german = ProgramFile(QStringLiteral("Help/QorStyleEditor_Deutsch.html"));

  ASSERT_TRUE(ReadLanguage(app, QStringLiteral("Deutsch")));
  // The English page is named although it does not exist either.
  EXPECT_EQ(app.Language.HelpFile, english);

  WriteBytes(german, "<html></html>");
  ASSERT_TRUE(ReadLanguage(app, QStringLiteral("Deutsch")));
  EXPECT_EQ(app.Language.HelpFile, german);
}

TEST_F(LanguageTest, HelpPagesOpenTheCompanionFilesWhenPresent) {
  // Without a help file there is nothing to open, and the address is empty.
  EXPECT_TRUE(HelpPage(app, HelpTopic::Contents).isEmpty());

  const QString contents = ProgramFile(QStringLiteral("Help/QorStyleEditor_English.html"));
  // The companion page has the name of the contents page with "_index" before the ending.
  const QString index = ProgramFile(QStringLiteral("Help/QorStyleEditor_English_index.html"));
  WriteBytes(contents, "<html></html>");
  WriteBytes(index, "<html></html>");
  app.Language.HelpFile = contents;

  EXPECT_EQ(HelpPage(app, HelpTopic::Contents), QUrl::fromLocalFile(contents));
  EXPECT_EQ(HelpPage(app, HelpTopic::Index), QUrl::fromLocalFile(index));
  // No search page: the contents page stands in.
  EXPECT_EQ(HelpPage(app, HelpTopic::Search), QUrl::fromLocalFile(contents));
}

// Starts each test with English loaded from a file and chosen, so that a switch has a language to
// leave and to return to.
class LanguageChangeTest : public LanguageTest {
 protected:
  void SetUp() override {
    LanguageTest::SetUp();
    WriteLanguage(QStringLiteral("English"), LanguageLines("English"));
    ASSERT_TRUE(ReadLanguage(app, QStringLiteral("English")));
    // ReadLanguage was given a name, not an index, so the index is set here.
    app.Language.CurrentIndex = 0;
  }
};

TEST_F(LanguageChangeTest, ChoosingTheCurrentLanguageDoesNothing) {
  // Without its file a re-read would show the error box.
  QFile::remove(ProgramFile(QStringLiteral("Language/English.lng")));
  const auto before = app.Language.Texts;

  EXPECT_EQ(SetLanguage(app, 0), LanguageChange::None);

  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(app.Language.Texts, before);
  // The settings file has not even been created, so nothing was stored.
  EXPECT_FALSE(QFile::exists(SettingsFilePath(app)));
}

TEST_F(LanguageChangeTest, ASwitchTellsTheNoteOnceAndRemembersTheLanguage) {
  struct Case {
    QByteArray note;
    std::size_t messages;
  };
  for (const Case& c : {Case{"Hinweis: Deutsch gew\xe4hlt.", 1u}, Case{"", 0u}}) {
    QList<QByteArray> lines = LanguageLines("Deutsch");
    // Entry 3 is the note shown after a switch; an empty one shows no box.
    lines[3] = c.note;
    WriteLanguage(QStringLiteral("Deutsch"), lines);
    // Back to English, or the second round would choose the current language and do nothing.
    app.Language.CurrentIndex = 0;
    ui.messages.clear();

    EXPECT_EQ(SetLanguage(app, 1), LanguageChange::Switched);

    ASSERT_EQ(ui.messages.size(), c.messages);
    if (c.messages == 1) {
      EXPECT_EQ(ui.messages[0].text, QString::fromLatin1(c.note));
      EXPECT_EQ(ui.messages[0].style, MessageStyle::Information);
    }
    EXPECT_EQ(app.Language.CurrentIndex, 1);
    EXPECT_EQ(app.Language[5], QString::fromLatin1(EntryText("Deutsch", 5)));
    EXPECT_EQ(ReadSetting(app, QStringLiteral("Language")), QStringLiteral("1"));
  }
}

TEST_F(LanguageChangeTest, ACorruptLanguageLeavesThePreviousOneInPlace) {
  QList<QByteArray> lines = LanguageLines("Deutsch");
  // The name inside the file does not fit the file, which makes the header wrong.
  lines[2] = "English";
  WriteLanguage(QStringLiteral("Deutsch"), lines);
  // A mark in the loaded table: it can only disappear if the English file is read again.
  app.Language[TextId::LanguageNote] = QStringLiteral("not the file's");

  EXPECT_EQ(SetLanguage(app, 1), LanguageChange::Refused);

  // Just the refusal is shown; returning to English does not show its note.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text,
            QString::fromLatin1(EntryText("English", TextIndex(TextId::CorruptLanguage))));
  EXPECT_EQ(ui.messages[0].style, MessageStyle::Critical);
  EXPECT_EQ(app.Language.CurrentIndex, 0);
  // The current language was read again.
  ExpectLanguage("English");
  EXPECT_EQ(ReadSetting(app, QStringLiteral("Language")), QString());
}

TEST_F(LanguageChangeTest, WhenBothLanguagesFailEnglishIsBuiltIn) {
  // Deutsch was never written, so now neither file exists.
  QFile::remove(ProgramFile(QStringLiteral("Language/English.lng")));

  EXPECT_EQ(SetLanguage(app, 1), LanguageChange::Refused);

  // One box for the language asked for and one for the attempt to return to English.
  ASSERT_EQ(ui.messages.size(), 2u);
  for (const auto& message : ui.messages) {
    EXPECT_TRUE(message.text.startsWith(kEnglishErrorStart + QStringLiteral("53\r\n")));
  }
  EXPECT_EQ(app.Language.CurrentIndex, 0);
  EXPECT_EQ(app.Language[TextId::ErrorHeading], BuiltinText(TextId::ErrorHeading));
  EXPECT_EQ(app.Language[TextId::LanguageName], QStringLiteral("English"));
}

TEST(LanguageFile, EveryByteRoundTripsExceptThoseThatWouldBecomeLineBreaks) {
  int refused = 0;
  for (int byte = 0; byte < 256; ++byte) {
    // The byte is followed by both kinds of line break, which have to pass through unchanged.
    const QByteArray plain = QByteArray(1, static_cast<char>(byte)) + "x\r\ny\n";
    // Each byte is shifted modulo 256, but line breaks are stored as they are. A stored 4 stands
    // for 10, so the shift lowers a byte by 6, and it is 16 and 19 that would be stored as 10 and
    // 13.
    const int stored = (byte + kLanguageShift) % 256;
    if (byte != '\n' && byte != '\r' && (stored == '\n' || stored == '\r')) {
      // Only control codes that no text holds are refused.
      EXPECT_LT(byte, 32);
      EXPECT_THROW(EncodeLanguageFile(plain), QorError) << byte;
      ++refused;
      continue;
    }
    const QByteArray encoded = EncodeLanguageFile(plain);
    EXPECT_EQ(DecodeLanguageFile(encoded), plain) << byte;
    if (byte != '\n' && byte != '\r') {
      EXPECT_EQ(static_cast<unsigned char>(encoded[0]), stored);
      EXPECT_EQ(UnscrambleLine(ScrambleLine(plain.first(1))), plain.first(1));
    }
  }
  // Makes sure the refusing branch was taken for exactly these two and did not swallow others.
  EXPECT_EQ(refused, 2);
}

// Stored bytes 4 and 7 would decode to line breaks, adding lines the file does not have, so
// the file would not encode back to itself; the fuzzer found them.
TEST(LanguageFile, EveryStoredByteDecodesBackExceptThoseThatWouldBecomeLineBreaks) {
  int refused = 0;
  for (int byte = 0; byte < 256; ++byte) {
    const QByteArray stored = QByteArray(1, static_cast<char>(byte)) + "x\r\ny\n";
    // Adding 256 first keeps the sum from going negative, where % would give a negative remainder.
    // For 4 the result is 10, a line feed.
    const int plain = (byte + 256 - kLanguageShift) % 256;
    if (byte != '\n' && byte != '\r' && (plain == '\n' || plain == '\r')) {
      EXPECT_THROW(DecodeLanguageFile(stored), QorError) << byte;
      ++refused;
      continue;
    }
    EXPECT_EQ(EncodeLanguageFile(DecodeLanguageFile(stored)), stored) << byte;
  }
  EXPECT_EQ(refused, 2);
}

TEST(LanguageFile, LinesEndAtAnyKindOfLineBreak) {
  struct Case {
    QByteArray text;
    QList<QByteArray> lines;
  };
  // A carriage return with a line feed is one break, so "a\n\r\n" has two lines and not three. A
  // break at the end closes the last line and does not start an empty one.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"\n\n", {"", ""}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\r\n", {"a", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitLines(c.text), c.lines) << c.text.toStdString();
  }
}

TEST(LanguageFile, TheShippedEnglishSourceMatchesTheBuiltinTexts) {
  const QByteArray source = ReadBytes(ShippedSourcePath());
  ASSERT_FALSE(source.isEmpty()) << ShippedSourcePath().toStdString();

  const QByteArray encoded = EncodeLanguageFile(source);
  EXPECT_EQ(DecodeLanguageFile(encoded), source);
  // Equal counts show that encoding neither adds nor loses a line break.
  EXPECT_EQ(encoded.count('\n'), source.count('\n'));
  EXPECT_EQ(encoded.count('\r'), source.count('\r'));

  const QList<QByteArray> lines = SplitLines(source);
  ASSERT_EQ(lines.size(), kLanguageFileLines);
  EXPECT_EQ(lines[0], kLanguageHeader1);
  EXPECT_EQ(lines[1], kLanguageHeader2);
  const auto& builtin = BuiltinEnglishTexts();
  // The headers are part of the file format and no texts, so the built-in table leaves them empty.
  EXPECT_TRUE(builtin[0].empty());
  EXPECT_TRUE(builtin[1].empty());
  for (int entry = 2; entry < kLanguageFileLines; ++entry) {
    EXPECT_EQ(lines[entry].toStdString(), std::string(builtin[static_cast<std::size_t>(entry)]))
        << "entry " << entry;
  }
}

TEST_F(LanguageTest, TheShippedEnglishFileGivesTheBuiltinTexts) {
  // The source is converted to the code page first, because that is how stored texts are read.
  WriteBytes(ProgramFile(QStringLiteral("Language/English.lng")),
             EncodeLanguageFile(SourceToWindows1252(ReadBytes(ShippedSourcePath()))));

  InitLanguage(app);

  EXPECT_TRUE(ui.messages.empty());
  // Goes past the last line of the file, so the entries added later are covered too, which come
  // from the built-in texts.
  for (int entry = 3; entry < kLanguageEntries; ++entry) {
    EXPECT_EQ(app.Language[entry], BuiltinText(entry)) << "entry " << entry;
  }
  // A successful read does not set the name; only the fallback to the built-in texts fills it.
  EXPECT_TRUE(app.Language[TextId::LanguageName].isEmpty());
}

}  // namespace
}  // namespace qor
