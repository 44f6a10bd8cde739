// qor-langtool: turns the readable source of a language (UTF-8, one text per line) into the
// scrambled Windows-1252 .lng file the editor reads, and back.
//
//   qor-langtool encode SOURCE.txt OUT.lng
//   qor-langtool decode IN.lng OUT.txt

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <cstdio>
#include <exception>
#include <optional>

#include "model/LanguageFile.h"
#include "platform/QorError.h"

namespace {

enum ExitCode : int { kOk = 0, kFailed = 1, kUsage = 2 };

void Complain(const QString& text) { std::fprintf(stderr, "qor-langtool: %s\n", qPrintable(text)); }

std::optional<QByteArray> ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    Complain(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return std::nullopt;
  }
  return file.readAll();
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    Complain(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return false;
  }
  return true;
}

// A source that would give the editor a corrupt or short file is refused here rather than
// shipped.
bool CheckSource(const QString& path, const QByteArray& source) {
  const QList<QByteArray> lines = qor::SplitLines(source);
  if (lines.size() < qor::kLanguageFileLines) {
    Complain(QStringLiteral("%1 has %2 lines, a language needs %3")
                 .arg(path)
                 .arg(lines.size())
                 .arg(qor::kLanguageFileLines));
    return false;
  }
  if (lines[0] != qor::kLanguageHeader1 || lines[1] != qor::kLanguageHeader2) {
    Complain(
        QStringLiteral("%1 does not start with the two header lines \"%2\" and \"%3\"")
            .arg(path, QLatin1String(qor::kLanguageHeader1), QLatin1String(qor::kLanguageHeader2)));
    return false;
  }
  return true;
}

int Run(const QString& command, const QString& in, const QString& out) {
  const std::optional<QByteArray> input = ReadFile(in);
  if (!input) return kFailed;
  try {
    if (command == QLatin1String("encode")) {
      const QByteArray plain = qor::SourceToWindows1252(*input);
      if (!CheckSource(in, plain)) return kFailed;
      return WriteFile(out, qor::EncodeLanguageFile(plain)) ? kOk : kFailed;
    }
    return WriteFile(out, qor::Windows1252ToSource(qor::DecodeLanguageFile(*input))) ? kOk
                                                                                     : kFailed;
  } catch (const qor::QorError& error) {
    Complain(QStringLiteral("%1: %2").arg(in, error.Description()));
    return kFailed;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  if (argc != 4 || (command != QLatin1String("encode") && command != QLatin1String("decode"))) {
    std::fprintf(stderr,
                 "usage: qor-langtool encode SOURCE.txt OUT.lng\n"
                 "       qor-langtool decode IN.lng OUT.txt\n");
    return kUsage;
  }
  return Run(command, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
}
