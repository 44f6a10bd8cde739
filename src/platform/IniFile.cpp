#include "platform/IniFile.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/FileCopy.h"
#include "platform/QorError.h"

namespace qor {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The line without the blanks at its start; no copy, lines may be megabytes long.
QByteArrayView LeftTrimmed(QByteArrayView line) {
  qsizetype start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  return line.sliced(start);
}

// The section name of a "[name]" line, or no value for any other line.
std::optional<QString> SectionName(QByteArrayView line) {
  const QByteArrayView text = LeftTrimmed(line);
  if (!text.startsWith('[')) return std::nullopt;
  const qsizetype close = text.indexOf(']');
  if (close < 0) return std::nullopt;
  return QString::fromUtf8(text.sliced(1, close - 1)).trimmed();
}

// A key line's key and where its value starts.
struct KeyLine {
  QString key;
  qsizetype value;
};

// The key of a "key=value" or "\"key\"=value" line, or no value for a line that holds none.
std::optional<KeyLine> ParseKeyLine(QByteArrayView line) {
  qsizetype start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  if (start == line.size() || line[start] == ';' || line[start] == '[') return std::nullopt;
  if (line[start] == '"') {
    QByteArray key;
    qsizetype from = start + 1;
    for (qsizetype quote = line.indexOf('"', from); quote >= 0; quote = line.indexOf('"', from)) {
      key += line.sliced(from, quote - from);
      if (quote + 1 < line.size() && line[quote + 1] == '"') {
        key += '"';
        from = quote + 2;
        continue;
      }
      qsizetype eq = quote + 1;
      while (eq < line.size() && IsBlank(line[eq])) ++eq;
      if (eq < line.size() && line[eq] == '=') {
        return KeyLine{QString::fromUtf8(key).trimmed(), eq + 1};
      }
      break;
    }
    // No quoted key after all: a hand-written key that merely starts with a quote.
  }
  const qsizetype eq = line.indexOf('=');
  if (eq <= start) return std::nullopt;
  return KeyLine{QString::fromUtf8(line.sliced(start, eq - start)).trimmed(), eq + 1};
}

// The value of line when it is a line of key.
std::optional<QByteArrayView> ValueOfKey(QByteArrayView line, const QString& key) {
  const std::optional<KeyLine> parsed = ParseKeyLine(line);
  if (!parsed || parsed->key.compare(key, Qt::CaseInsensitive) != 0) return std::nullopt;
  return line.sliced(parsed->value);
}

// The key as ParseKeyLine reads it back: plain where it can, quoted otherwise.
QByteArray KeyText(const QString& key) {
  const QByteArray bytes = key.toUtf8();
  const bool plain = !bytes.isEmpty() && !bytes.contains('=') && !bytes.startsWith(';') &&
                     !bytes.startsWith('[') && !bytes.startsWith('"');
  if (plain) return bytes;
  QByteArray quoted = bytes;
  quoted.replace('"', QByteArrayLiteral("\"\""));
  return '"' + quoted + '"';
}

bool IsBlankLine(QByteArrayView line) { return LeftTrimmed(line).isEmpty(); }

// Line breaks inside a key or value would split it into lines of their own.
QString OneLine(QString text) {
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return text;
}

}  // namespace

IniFile IniFile::Load(const QString& path) {
  QFile file(path);
  if (!file.exists()) return {};
  if (!file.open(QIODevice::ReadOnly)) {
    IniFile unreadable;
    unreadable.m_readable = false;
    return unreadable;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    IniFile unreadable;
    unreadable.m_readable = false;
    return unreadable;
  }
  return FromBytes(bytes);
}

IniFile IniFile::FromBytes(const QByteArray& bytes) {
  IniFile ini;
  const qsizetype firstBreak = bytes.indexOf('\n');
  if (firstBreak > 0 && bytes[firstBreak - 1] == '\r') ini.m_lineBreak = "\r\n";
  qsizetype start = 0;
  while (start < bytes.size()) {
    qsizetype end = bytes.indexOf('\n', start);
    const qsizetype next = end < 0 ? bytes.size() : end + 1;
    if (end < 0) end = bytes.size();
    qsizetype stop = end;
    if (stop > start && bytes[stop - 1] == '\r') --stop;
    ini.m_lines.push_back(bytes.mid(start, stop - start));
    start = next;
  }
  return ini;
}

std::optional<IniFile::Range> IniFile::FindSection(const QString& section) const {
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    const std::optional<QString> name = SectionName(m_lines[i]);
    if (!name || name->compare(section, Qt::CaseInsensitive) != 0) continue;
    std::size_t end = i + 1;
    while (end < m_lines.size() && !SectionName(m_lines[end])) ++end;
    return Range{i, end};
  }
  return std::nullopt;
}

std::optional<QString> IniFile::Value(const QString& section, const QString& key) const {
  const std::optional<Range> range = FindSection(section);
  if (!range) return std::nullopt;
  const QString wanted = OneLine(key).trimmed();
  for (std::size_t i = range->header + 1; i < range->end; ++i) {
    if (const auto value = ValueOfKey(m_lines[i], wanted)) {
      return QString::fromUtf8(*value).trimmed();
    }
  }
  return std::nullopt;
}

bool IniFile::SetValue(const QString& section, const QString& key,
                       const std::optional<QString>& value) {
  const QString wanted = OneLine(key).trimmed();
  const QByteArray newLine =
      value ? KeyText(wanted) + '=' + OneLine(*value).toUtf8() : QByteArray();

  const std::optional<Range> range = FindSection(section);
  if (!range) {
    if (!value) return false;
    if (!m_lines.empty() && !IsBlankLine(m_lines.back())) m_lines.emplace_back();
    m_lines.push_back('[' + OneLine(section).toUtf8() + ']');
    m_lines.push_back(newLine);
    return true;
  }

  bool changed = false;
  std::size_t end = range->end;
  for (std::size_t i = range->header + 1; i < end;) {
    if (!ValueOfKey(m_lines[i], wanted)) {
      ++i;
      continue;
    }
    if (value) {
      if (m_lines[i] == newLine) return false;
      m_lines[i] = newLine;
      return true;
    }
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(i));
    --end;
    changed = true;
  }
  if (!value) return changed;

  // New keys go after the section's last line that is not blank, so the blank line that
  // separates it from the next section stays in place.
  std::size_t insert = end;
  while (insert > range->header + 1 && IsBlankLine(m_lines[insert - 1])) --insert;
  m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insert), newLine);
  return true;
}

QByteArray IniFile::ToBytes() const {
  QByteArray bytes;
  for (const QByteArray& line : m_lines) {
    bytes += line;
    bytes += m_lineBreak;
  }
  return bytes;
}

void IniFile::Save(const QString& path) const {
  QDir().mkpath(QFileInfo(path).absolutePath());
  ReplacementFile file(path);
  file.Write(ToBytes());
  try {
    file.Commit();
  } catch (const QorError&) {
    // Once renamed, the new settings are what the file holds; only flushing the folder's
    // names failed.
    if (!file.Committed()) throw;
  }
}

}  // namespace qor
