#include "model/LanguageFile.h"

#include "platform/QorError.h"

namespace qor {
namespace {

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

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
    plain[i] = IsLineBreak(c) ? c : Shifted(c, 256 - kLanguageShift);
  }
  return plain;
}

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
