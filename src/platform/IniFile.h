#pragma once
// A small reader and writer for INI text: "[section]" header lines and "key=value" lines.
// Section and key names are compared without regard to case, and a key may be any text:
// folder paths with slashes, colons, blanks and "=" included. A plain key ends at the line's
// first "=", so the value may hold "=" but the key may not; a key that could not be read back
// plainly (one holding "=", empty, or starting with ";", "[" or a quote) is written in double
// quotes with its own quotes doubled, as in "/games/a=b/"=True. A quoted key is read as
// such only when the closing quote is followed by "="; otherwise the line is a plain one.
// Every line the editor does not change, garbage and foreign sections included, is written
// back as it was; only the line breaks all take the kind of the file's first one.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace qor {

class IniFile {
 public:
  // The file's lines; a missing or unreadable file gives an empty document, and Readable()
  // tells the two apart from an existing file that could not be read.
  static IniFile Load(const QString& path);
  static IniFile FromBytes(const QByteArray& bytes);

  // False when the file exists but could not be read: rewriting it would lose its content.
  bool Readable() const { return m_readable; }

  // The value of the first line of key in the first section of that name, blanks around it
  // removed; no value when the section or key is missing.
  std::optional<QString> Value(const QString& section, const QString& key) const;

  // Replaces the key's value, adding the key (and the section) when missing; with no value
  // every line of the key in the section is removed. Returns whether the text changed.
  bool SetValue(const QString& section, const QString& key, const std::optional<QString>& value);

  QByteArray ToBytes() const;

  // Writes through a temporary file flushed to the disk and renamed into place, so a crash or a
  // full disk never leaves half a file or an empty one. Throws QorError; the old file then stays.
  void Save(const QString& path) const;

 private:
  struct Range {
    std::size_t header;  // line of the section header
    std::size_t end;     // one past the section's last line
  };
  std::optional<Range> FindSection(const QString& section) const;

  std::vector<QByteArray> m_lines;  // without their line breaks
  QByteArray m_lineBreak = "\n";
  bool m_readable = true;
};

}  // namespace qor
