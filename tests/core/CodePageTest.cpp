// The Windows-1252 code page of the language files, and the path from a UTF-8 source to the
// stored file and back that qor-langtool takes.

#include <gtest/gtest.h>

#include <QString>

#include "model/LanguageFile.h"
#include "platform/QorError.h"

namespace qor {
namespace {

// Checks the Windows-1252 conversion both ways, first on bytes and characters, then on whole
// source texts, and last through the stored language file. The two layers treat a character
// without a byte differently: EncodeWindows1252 writes a question mark and clears its flag, while
// SourceToWindows1252 throws a QorError that names the line. AllBytes supplies the values 0 to 255
// in order, so each byte's value is also its index, which the last test relies on.
QByteArray AllBytes() {
  QByteArray bytes(256, Qt::Uninitialized);
  for (int byte = 0; byte < 256; ++byte) bytes[byte] = static_cast<char>(byte);
  return bytes;
}

// Pads to two digits, so 10 gives "0a".
QString Hex(uint value) { return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')); }

TEST(CodePage, Bytes80To9FAreTheWindowsCharacters) {
  struct Case {
    unsigned char byte;
    char16_t character;
  };
  // Bytes 81, 8D, 8F, 90 and 9D have no Windows character and stand for the control codes of the
  // same number, which lets them round-trip too.
  const Case cases[] = {
      {0x80, u'€'}, {0x81, 0x0081}, {0x82, u'‚'}, {0x83, u'ƒ'},   {0x84, u'„'},   {0x85, u'…'},
      {0x86, u'†'}, {0x87, u'‡'},   {0x88, u'ˆ'}, {0x89, u'‰'},   {0x8A, u'Š'},   {0x8B, u'‹'},
      {0x8C, u'Œ'}, {0x8D, 0x008D}, {0x8E, u'Ž'}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, u'‘'},
      {0x92, u'’'}, {0x93, u'“'},   {0x94, u'”'}, {0x95, u'•'},   {0x96, u'–'},   {0x97, u'—'},
      {0x98, u'˜'}, {0x99, u'™'},   {0x9A, u'š'}, {0x9B, u'›'},   {0x9C, u'œ'},   {0x9D, 0x009D},
      {0x9E, u'ž'}, {0x9F, u'Ÿ'},
  };
  // 0x80 to 0x9F is 32 values, so a row lost from the table is noticed.
  ASSERT_EQ(std::size(cases), 32u);
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.byte).toStdString());
    const QByteArray byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(DecodeWindows1252(byte), QString(QChar(c.character)));
    // Starts false, so the encoder has to report success itself.
    bool ok = false;
    EXPECT_EQ(EncodeWindows1252(QString(QChar(c.character)), &ok), byte);
    EXPECT_TRUE(ok);
  }
}

TEST(CodePage, TheLatin1RangeIsUnchanged) {
  for (int byte = 0; byte < 256; ++byte) {
    // These 32 bytes differ from Latin-1 and have their own test above.
    if (byte >= 0x80 && byte < 0xA0) continue;
    SCOPED_TRACE(Hex(static_cast<uint>(byte)).toStdString());
    // The letters on both sides show that the byte neither ends the text nor swallows a neighbour.
    // This matters for byte 0, where a conversion that stopped at a zero would give one character
    // and not three.
    const QByteArray bytes = QByteArray("a") + static_cast<char>(byte) + "z";
    const QString text = DecodeWindows1252(bytes);
    ASSERT_EQ(text.size(), 3);
    EXPECT_EQ(text[1].unicode(), byte);
    bool ok = false;
    EXPECT_EQ(EncodeWindows1252(text, &ok), bytes);
    EXPECT_TRUE(ok);
  }
}

TEST(CodePage, AllBytesRoundTrip) {
  const QString text = DecodeWindows1252(AllBytes());
  ASSERT_EQ(text.size(), 256);
  bool ok = false;
  EXPECT_EQ(EncodeWindows1252(text, &ok), AllBytes());
  EXPECT_TRUE(ok);
}

TEST(CodePage, CharactersWithoutAByteBecomeQuestionMarks) {
  struct Case {
    const char* name;
    QString text;
    QByteArray bytes;
  };
  // The last row holds four UTF-16 units, as U+1F600 takes a surrogate pair, yet the pair must
  // give a single question mark.
  const Case cases[] = {
      {"a control character the euro took the place of", QStringLiteral("a\u0080b"), "a?b"},
      {"the last control character", QStringLiteral("\u009F"), "?"},
      {"a letter beyond Latin-1", QStringLiteral("\u0100"), "?"},
      {"the next currency sign", QStringLiteral("x\u20AD"), "x?"},
      {"a character beyond the first plane is one", QStringLiteral("a\U0001F600b"), "a?b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts true, so the encoder has to clear it.
    bool ok = true;
    EXPECT_EQ(EncodeWindows1252(c.text, &ok), c.bytes);
    EXPECT_FALSE(ok);
  }
}

TEST(LanguageSource, Utf8BecomesWindows1252Bytes) {
  struct Case {
    const char* name;
    QByteArray source;
    QByteArray bytes;
  };
  // Some literals are split because a hex escape takes in every hex digit after it: "\x93"
  // followed directly by "a" would be read as one number.
  const Case cases[] = {
      {"plain text", "OK\r\nCancel\n", "OK\r\nCancel\n"},
      {"euro, quotes and dashes", "5 \u20AC \u201Ca\u201D \u2018b\u2019 \u2013 \u2014\n",
       "5 \x80 \x93"
       "a\x94 \x91"
       "b\x92 \x96 \x97\n"},
      {"Latin-1 letters", "Gr\u00F6\u00DFe \u00C4nderung\r",
       "Gr\xF6\xDF"
       "e \xC4nderung\r"},
      {"a leading byte order mark is dropped", "\xEF\xBB\xBFS - E\n", "S - E\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SourceToWindows1252(c.source), c.bytes);
    // The way back adds no byte order mark, so its three bytes are cut from the expected source.
    EXPECT_EQ(Windows1252ToSource(c.bytes),
              c.source.startsWith("\xEF\xBB\xBF") ? c.source.sliced(3) : c.source);
  }
}

TEST(LanguageSource, RefusesWhatAFileCannotHoldNamingTheLine) {
  struct Case {
    const char* name;
    QByteArray source;
    QString expected;
  };
  const Case cases[] = {
      {"a letter beyond Latin-1", "one\ntwo\nthree \u0100\n",
       QStringLiteral("line 3: the character U+0100 \"\u0100\" has no place in Windows-1252")},
      {"a character beyond the first plane", "a\r\n\r\nb\rc \U0001F600",
       QStringLiteral("line 4: the character U+1F600 \"\U0001F600\" has no place in Windows-1252")},
      {"a byte order mark after the start", "a\n\xEF\xBB\xBFz",
       QStringLiteral("line 2: the character U+FEFF \"\uFEFF\" has no place in Windows-1252")},
      {"Latin-1 bytes",
       "ok\nGr\xF6\xDF"
       "e\n",
       QStringLiteral("line 2: the text is not UTF-8")},
      {"a sequence cut by the end of the text", "ok\nx \xE2\x82",
       QStringLiteral("line 2: the text is not UTF-8")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      SourceToWindows1252(c.source);
      // Reached only if nothing was thrown, since without it an accepted source would pass
      // unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const QorError& error) {
      EXPECT_EQ(error.Description(), c.expected);
    }
  }
}

TEST(LanguageSource, EveryStorableCharacterSurvivesTheFileAndBack) {
  // The control codes 16 and 19 would be stored as line breaks.
  QByteArray bytes = AllBytes();
  // The higher index goes first, as removing 16 would move 19 down to 18. This leaves 254 bytes.
  bytes.remove(19, 1).remove(16, 1);
  const QByteArray source = DecodeWindows1252(bytes).toUtf8();

  const QByteArray stored = EncodeLanguageFile(SourceToWindows1252(source));

  // Compared with the Windows-1252 bytes and not with the source, which is longer because UTF-8
  // spends two or three bytes on each character from 0x80 up.
  EXPECT_EQ(stored.size(), bytes.size());
  EXPECT_EQ(DecodeLanguageFile(stored), bytes);
  EXPECT_EQ(Windows1252ToSource(DecodeLanguageFile(stored)), source);
}

}  // namespace
}  // namespace qor
