#pragma once
// Temporary folders for file fixtures.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace qor::test {

QByteArray ReadAll(const QString& path);

// A temporary folder removed with the object; Path() ends in "/".
class TempFolder {
 public:
  TempFolder();
  QString Path() const { return m_dir.path() + QLatin1Char('/'); }
  QString File(const QString& relative) const { return Path() + relative; }

 private:
  QTemporaryDir m_dir;
};

}  // namespace qor::test
