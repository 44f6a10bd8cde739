// Writes a synthetic game installation, or the sample pictures to import:
//   qor-make-sample-game --edition ORN|ZAR --out FOLDER [--large] [--upper-case]
//   qor-make-sample-game --pictures FOLDER

#include <QString>
#include <cstdio>
#include <exception>

#include "samplegen/SampleGame.h"
#include "samplegen/SamplePictures.h"

namespace {

// Help that was asked for goes to stdout; after a wrong command line the same text goes to stderr.
void PrintUsage(std::FILE* to) {
  std::fputs(
      "Usage: qor-make-sample-game --edition ORN|ZAR --out FOLDER [--large] [--upper-case]\n"
      "       qor-make-sample-game --pictures FOLDER\n"
      "  --edition   the game edition to write (ORN or ZAR)\n"
      "  --out       the game folder to write into; created when missing\n"
      "  --large     about a thousand pictures per container, for benchmarks\n"
      "  --upper-case  every folder and file name in upper case\n"
      "  --pictures  write the sample pictures to import into FOLDER instead\n",
      to);
}

}  // namespace

int main(int argc, char* argv[]) {
  qor::samplegen::SampleOptions options;
  QString out;
  QString pictures;
  // Tracked apart from options.edition, so the check below does not depend on what SampleOptions
  // starts with.
  bool editionGiven = false;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    // An option that needs a value but comes last matches no branch for it and ends up as an
    // unexpected argument, with exit code 2.
    const bool hasValue = i + 1 < argc;
    if (arg == QLatin1String("--edition") && hasValue) {
      // The increment steps over the value, so it is not read as an option; upper case lets "zar"
      // pass the check below.
      options.edition = QString::fromLocal8Bit(argv[++i]).toUpper();
      editionGiven = true;
    } else if (arg == QLatin1String("--out") && hasValue) {
      out = QString::fromLocal8Bit(argv[++i]);
    } else if (arg == QLatin1String("--pictures") && hasValue) {
      pictures = QString::fromLocal8Bit(argv[++i]);
    } else if (arg == QLatin1String("--large")) {
      options.large = true;
    } else if (arg == QLatin1String("--upper-case")) {
      options.upperCaseNames = true;
    } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
      // Ends at once: later arguments are not looked at, though an unexpected one before it has
      // already ended the run.
      PrintUsage(stdout);
      return 0;
    } else {
      std::fprintf(stderr, "qor-make-sample-game: unexpected argument %s\n", argv[i]);
      PrintUsage(stderr);
      return 2;
    }
  }
  // Pictures win over a game: with --pictures given, --edition and --out are accepted but not
  // used.
  if (!pictures.isEmpty()) {
    try {
      qor::samplegen::WriteSamplePictures(pictures);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "qor-make-sample-game: %s\n", error.what());
      return 1;
    }
    return 0;
  }
  // An empty --pictures value also lands here and needs a full game command line.
  if (!editionGiven || out.isEmpty() ||
      (options.edition != QLatin1String("ORN") && options.edition != QLatin1String("ZAR"))) {
    PrintUsage(stderr);
    return 2;
  }

  try {
    qor::samplegen::WriteSampleGame(out, options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "qor-make-sample-game: %s\n", error.what());
    return 1;
  }
  return 0;
}
