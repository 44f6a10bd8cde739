/*
 * Holds one process-wide predicate that WriteRefused asks with a cleaned path, so "/g/data/" and
 * "/g/data" get the same answer; unset, it refuses nothing.
 */
#include "platform/FileFaults.h"

#include <QDir>
#include <utility>

namespace qor {
namespace {

WriteRefusal& Refusal() {
  static WriteRefusal refusal;
  return refusal;
}

}  // namespace

void SetWriteRefusal(WriteRefusal refusal) { Refusal() = std::move(refusal); }

bool WriteRefused(const QString& path) {
  const WriteRefusal& refusal = Refusal();
  return refusal && refusal(QDir::cleanPath(path));
}

}  // namespace qor
