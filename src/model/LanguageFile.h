#pragma once
// The language file format: Windows-1252 text whose lines are stored scrambled, each byte
// shifted by one fixed amount, the line breaks left as they are. Shared by the editor, which
// reads the files, and qor-langtool, which makes them from their readable UTF-8 source.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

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
// shifted. Encoding throws QorError for a byte that would be stored as a line break, decoding
// for a stored byte that would turn into one.
QByteArray EncodeLanguageFile(QByteArrayView source);
QByteArray DecodeLanguageFile(QByteArrayView stored);

// The code page the texts are written in. Every byte has a character: the five bytes
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control
// characters of the same number, as on Windows.
QString DecodeWindows1252(QByteArrayView bytes);
// A character the code page cannot hold becomes '?' and clears *ok; *ok is set otherwise.
QByteArray EncodeWindows1252(QStringView text, bool* ok = nullptr);

// A language's readable source, UTF-8 text, as the Windows-1252 bytes a file holds; a leading
// byte order mark is dropped. Throws QorError naming the line and the character when the
// source is not UTF-8 or holds a character the code page cannot hold.
QByteArray SourceToWindows1252(QByteArrayView utf8);
// The bytes of a decoded file back as UTF-8 source text.
QByteArray Windows1252ToSource(QByteArrayView plain);

// The lines of 8-bit text; a line ends at "\n", "\r\n" or "\r". Text after the last line
// break is one more line, an empty rest is none.
QList<QByteArray> SplitLines(QByteArrayView text);

}  // namespace qor
