#include "platform/FileFaults.h"

#include <QDir>
#include <utility>

#include "platform/BinaryFile.h"

namespace qor {
namespace {

WriteRefusal& Refusal() {
  static WriteRefusal refusal;
  return refusal;
}

struct FaultPlan {
  std::optional<FileFault> fault;
  FileOperationCounts counts{};
};

FaultPlan& Plan() {
  static FaultPlan plan;
  return plan;
}

}  // namespace

void SetWriteRefusal(WriteRefusal refusal) { Refusal() = std::move(refusal); }

bool WriteRefused(const QString& path) {
  const WriteRefusal& refusal = Refusal();
  return refusal && refusal(QDir::cleanPath(path));
}

void SetFileFault(std::optional<FileFault> fault) {
  Plan().fault = fault;
  Plan().counts.fill(0);
}

FileOperationCounts CountedFileOperations() { return Plan().counts; }

void PassFileOperation(FileOperation operation, const QString& what, const QString& path) {
  FaultPlan& plan = Plan();
  const int count = ++plan.counts[static_cast<std::size_t>(operation)];
  if (plan.fault && plan.fault->Operation == operation && plan.fault->Occurrence == count) {
    throw SystemError(plan.fault->Error, what, path);
  }
}

const char* FileOperationName(FileOperation operation) {
  switch (operation) {
    case FileOperation::OpenRead:
      return "OpenRead";
    case FileOperation::OpenWrite:
      return "OpenWrite";
    case FileOperation::Write:
      return "Write";
    case FileOperation::Flush:
      return "Flush";
    case FileOperation::Rename:
      return "Rename";
    case FileOperation::Remove:
      return "Remove";
  }
  return "?";
}

}  // namespace qor
