#pragma once
// The language file format: 8-bit text whose lines are stored scrambled, each byte shifted by
// one fixed amount, the line breaks left as they are. Shared by the editor, which reads the
// files, and qor-langtool, which makes them from their readable source.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace qor {

// The shift of every scrambled byte. With it only the control codes 16 and 19 would turn into
// a line feed or carriage return, and no text holds those.
constexpr int kLanguageShift = 250;

// A complete file: two header lines, the language name and entries 3 to 122.
constexpr int kLanguageFileLines = 123;
inline constexpr char kLanguageHeader1[] = "S - - - - - E";
inline constexpr char kLanguageHeader2[] = "- 1 - 0 - 0 -";

QByteArray ScrambleLine(QByteArrayView plain);
QByteArray UnscrambleLine(QByteArrayView stored);

// Whole files, byte for byte reversible: line breaks pass unchanged, every other byte is
// shifted. Encoding throws QorError for a byte that would be stored as a line break.
QByteArray EncodeLanguageFile(QByteArrayView source);
QByteArray DecodeLanguageFile(QByteArrayView stored);

// The lines of 8-bit text; a line ends at "\n", "\r\n" or "\r". Text after the last line
// break is one more line, an empty rest is none.
QList<QByteArray> SplitLines(QByteArrayView text);

}  // namespace qor
