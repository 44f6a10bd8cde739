#include "model/LanguageFile.h"

#include <QStringDecoder>
#include <array>

#include "platform/QorError.h"

namespace qor {
namespace {

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

// Characters of the bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

// The byte of a character, or -1 when the code page has none.
int Windows1252Byte(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == c) return 0x80 + static_cast<int>(i);
  }
  return -1;
}

// The text up to and with the next line break, which ends at "\n", "\r\n" or "\r".
qsizetype LineLength(QByteArrayView text, qsizetype start) {
  qsizetype i = start;
  while (i < text.size() && !IsLineBreak(text[i])) ++i;
  if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
  return qMin(i + 1, text.size()) - start;
}

QorError SourceError(int line, const QString& what) {
  return QorError(kErrInvalidCall, QStringLiteral("line %1: %2").arg(line).arg(what));
}

// The first character the code page cannot hold, by its code point and as text.
QString Unencodable(QStringView text, qsizetype at) {
  char32_t code = text[at].unicode();
  qsizetype length = 1;
  if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
    code = QChar::surrogateToUcs4(text[at], text[at + 1]);
    length = 2;
  }
  const QString hex = QStringLiteral("%1").arg(static_cast<uint>(code), 4, 16, QLatin1Char('0'));
  return QStringLiteral("the character U+%1 \"%2\" has no place in Windows-1252")
      .arg(hex.toUpper(), text.sliced(at, length).toString());
}

char Shifted(char c, int shift) {
  return static_cast<char>((static_cast<unsigned char>(c) + shift) & 0xFF);
}

}  // namespace

QByteArray ScrambleLine(QByteArrayView plain) {
  QByteArray stored(plain.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < plain.size(); ++i) stored[i] = Shifted(plain[i], kLanguageShift);
  return stored;
}

QByteArray UnscrambleLine(QByteArrayView stored) {
  QByteArray plain(stored.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < stored.size(); ++i) {
    plain[i] = Shifted(stored[i], 256 - kLanguageShift);
  }
  return plain;
}

QByteArray EncodeLanguageFile(QByteArrayView source) {
  QByteArray stored(source.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (IsLineBreak(c)) {
      stored[i] = c;
      continue;
    }
    stored[i] = Shifted(c, kLanguageShift);
    if (IsLineBreak(stored[i])) {
      throw QorError(kErrInvalidCall,
                     QStringLiteral("Byte %1 at offset %2 cannot be stored in a language file")
                         .arg(static_cast<unsigned char>(c))
                         .arg(i));
    }
  }
  return stored;
}

QByteArray DecodeLanguageFile(QByteArrayView stored) {
  QByteArray plain(stored.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < stored.size(); ++i) {
    const char c = stored[i];
    if (IsLineBreak(c)) {
      plain[i] = c;
      continue;
    }
    plain[i] = Shifted(c, 256 - kLanguageShift);
    // No encoding writes such a byte; decoding it would add a line the file does not have.
    if (IsLineBreak(plain[i])) {
      throw QorError(kErrInvalidCall,
                     QStringLiteral("Byte %1 at offset %2 cannot be in a language file")
                         .arg(static_cast<unsigned char>(c))
                         .arg(i));
    }
  }
  return plain;
}

QString DecodeWindows1252(QByteArrayView bytes) {
  QString text(bytes.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    text[i] = QChar(byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char16_t{byte});
  }
  return text;
}

QByteArray EncodeWindows1252(QStringView text, bool* ok) {
  QByteArray bytes(text.size(), Qt::Uninitialized);
  bool all = true;
  qsizetype length = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A character beyond the first plane is one place in the code page, not two.
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    const int byte = Windows1252Byte(text[i].unicode());
    all = all && byte >= 0;
    bytes[length++] = byte >= 0 ? static_cast<char>(byte) : '?';
  }
  bytes.truncate(length);
  if (ok) *ok = all;
  return bytes;
}

QByteArray SourceToWindows1252(QByteArrayView utf8) {
  if (utf8.startsWith("\xEF\xBB\xBF")) utf8 = utf8.sliced(3);
  QByteArray bytes;
  bytes.reserve(utf8.size());
  int line = 1;
  for (qsizetype start = 0; start < utf8.size(); ++line) {
    const QByteArrayView raw = utf8.sliced(start, LineLength(utf8, start));
    start += raw.size();
    // Each line on its own, so an error names its line; a byte order mark inside is text and
    // a sequence cut short by the line's end is an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                     QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(raw);
    if (decoder.hasError()) throw SourceError(line, QStringLiteral("the text is not UTF-8"));
    bool ok = false;
    bytes += EncodeWindows1252(text, &ok);
    if (ok) continue;
    for (qsizetype at = 0; at < text.size(); ++at) {
      if (Windows1252Byte(text[at].unicode()) < 0) throw SourceError(line, Unencodable(text, at));
    }
  }
  return bytes;
}

QByteArray Windows1252ToSource(QByteArrayView plain) { return DecodeWindows1252(plain).toUtf8(); }

QList<QByteArray> SplitLines(QByteArrayView text) {
  QList<QByteArray> lines;
  qsizetype start = 0;
  qsizetype i = 0;
  while (i < text.size()) {
    if (!IsLineBreak(text[i])) {
      ++i;
      continue;
    }
    lines.append(text.sliced(start, i - start).toByteArray());
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = ++i;
  }
  if (start < text.size()) lines.append(text.sliced(start).toByteArray());
  return lines;
}

}  // namespace qor
