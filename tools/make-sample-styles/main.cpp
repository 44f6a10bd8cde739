// Writes the sample styles beside the program:
//   qor-make-sample-styles --out FOLDER

#include <QString>
#include <cstdio>
#include <exception>

#include "make-sample-styles/SampleStyles.h"

namespace {

void PrintUsage(std::FILE* to) {
  std::fputs(
      "Usage: qor-make-sample-styles --out FOLDER\n"
      "  --out  the folder to write the sample styles (.ysl) into; created when missing\n",
      to);
}

}  // namespace

int main(int argc, char* argv[]) {
  QString out;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    // A trailing --out with no value fails the second test and ends in the unexpected-argument
    // branch with exit code 2. When the option is repeated, the last folder wins.
    if (arg == QLatin1String("--out") && i + 1 < argc) {
      out = QString::fromLocal8Bit(argv[++i]);
    } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
      PrintUsage(stdout);
      return 0;
    } else {
      std::fprintf(stderr, "qor-make-sample-styles: unexpected argument %s\n", argv[i]);
      PrintUsage(stderr);
      return 2;
    }
  }
  // Catches both a missing --out and one given an empty value. Exit code 2 means wrong usage,
  // while 1 below means the styles could not be made.
  if (out.isEmpty()) {
    PrintUsage(stderr);
    return 2;
  }

  try {
    qor::samplestyles::WriteSampleStyles(out);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "qor-make-sample-styles: %s\n", error.what());
    return 1;
  }
  return 0;
}
