#include "platform/IniFile.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

// Where the "=" of a "key=value" line is, or -1 for a line that holds no key.
qsizetype EqualsSign(QByteArrayView line) {
  const QByteArrayView text = LeftTrimmed(line);
  if (text.startsWith(';') || text.startsWith('[')) return -1;
  const qsizetype eq = line.indexOf('=');
  return eq > 0 ? eq : -1;
}

bool IsKeyLine(QByteArrayView line, qsizetype eq, const QString& key) {
  if (eq < 0) return false;
  return QString::fromUtf8(line.first(eq)).trimmed().compare(key, Qt::CaseInsensitive) == 0;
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
  const QString wanted = key.trimmed();
  for (std::size_t i = range->header + 1; i < range->end; ++i) {
    const QByteArray& line = m_lines[i];
    const qsizetype eq = EqualsSign(line);
    if (IsKeyLine(line, eq, wanted)) return QString::fromUtf8(line.sliced(eq + 1)).trimmed();
  }
  return std::nullopt;
}

bool IniFile::SetValue(const QString& section, const QString& key,
                       const std::optional<QString>& value) {
  const QString wanted = OneLine(key).trimmed();
  const QByteArray newLine =
      value ? wanted.toUtf8() + '=' + OneLine(*value).toUtf8() : QByteArray();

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
    const qsizetype eq = EqualsSign(m_lines[i]);
    if (!IsKeyLine(m_lines[i], eq, wanted)) {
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

bool IniFile::Save(const QString& path) const {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = ToBytes();
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace qor
