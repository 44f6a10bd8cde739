/*
 * Reads fixtures whole and makes temporary folders, throwing std::runtime_error when a file cannot
 * be opened or a folder cannot be made.
 */
#include "support/TempGame.h"

#include <QFile>
#include <stdexcept>

namespace qor::test {

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read fixture");
  return file.readAll();
}

TempFolder::TempFolder() {
  if (!m_dir.isValid()) throw std::runtime_error("cannot make a temporary folder");
}

}  // namespace qor::test
