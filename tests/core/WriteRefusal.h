#pragma once
// Read-only files and folders for tests that run as root: the paths named are refused by the
// platform's write refusal while the object lives.

#include <QDir>
#include <QStringList>

#include "platform/FileFaults.h"
#include "platform/GamePath.h"

namespace qor::test {

class RefusedWrites {
 public:
  explicit RefusedWrites(const QStringList& paths) {
    QStringList refused;
    for (const QString& path : paths) refused << QDir::cleanPath(ResolvePath(path));
    SetWriteRefusal([refused](const QString& path) { return refused.contains(path); });
  }
  RefusedWrites(const RefusedWrites&) = delete;
  RefusedWrites& operator=(const RefusedWrites&) = delete;
  ~RefusedWrites() { SetWriteRefusal({}); }
};

}  // namespace qor::test
