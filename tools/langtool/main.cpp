// qor-langtool: turns the readable source of a language (UTF-8, one text per line) into the
// scrambled Windows-1252 .lng file the editor reads, and back, and checks that no two items
// of a menu share an access letter.
//
//   qor-langtool encode SOURCE.txt OUT.lng   (warns about letter clashes)
//   qor-langtool decode IN.lng OUT.txt
//   qor-langtool check SOURCE.txt            (fails on letter clashes)

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <optional>

#include "model/BuiltinTexts.h"
#include "model/LanguageFile.h"
#include "model/MenuLetters.h"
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

// Tells every menu letter two items share, with the texts the editor would show: the
// source's lines, and English where the source ends before the program's newer texts.
// Returns the number of clashes.
int ReportClashes(const QString& path, const QByteArray& source) {
  const QList<QByteArray> lines = qor::SplitLines(source);
  qor::LanguageTable language;
  for (int entry = 0; entry < qor::kLanguageEntries; ++entry) {
    language[entry] =
        entry < lines.size() ? QString::fromUtf8(lines[entry]) : qor::BuiltinText(entry);
  }
  const std::vector<qor::LetterClash> clashes = qor::MenuLetterClashes(language);
  for (const qor::LetterClash& clash : clashes) {
    QStringList items;
    for (const qor::TextId item : clash.Items) {
      items << QStringLiteral("\"%1\" (%2)").arg(language[item]).arg(qor::TextIndex(item));
    }
    Complain(
        QStringLiteral("%1: the %2 menu gives the letter %3 to %4")
            .arg(path, clash.Menu, QString(clash.Letter), items.join(QStringLiteral(" and "))));
  }
  return static_cast<int>(clashes.size());
}

int Run(const QString& command, const QString& in, const QString& out) {
  const std::optional<QByteArray> input = ReadFile(in);
  if (!input) return kFailed;
  try {
    if (command == QLatin1String("check")) {
      if (!CheckSource(in, qor::SourceToWindows1252(*input))) return kFailed;
      return ReportClashes(in, *input) == 0 ? kOk : kFailed;
    }
    if (command == QLatin1String("encode")) {
      const QByteArray plain = qor::SourceToWindows1252(*input);
      if (!CheckSource(in, plain)) return kFailed;
      ReportClashes(in, *input);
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
  const bool check = command == QLatin1String("check") && argc == 3;
  const bool convert =
      (command == QLatin1String("encode") || command == QLatin1String("decode")) && argc == 4;
  if (!check && !convert) {
    std::fprintf(stderr,
                 "usage: qor-langtool encode SOURCE.txt OUT.lng\n"
                 "       qor-langtool decode IN.lng OUT.txt\n"
                 "       qor-langtool check SOURCE.txt\n");
    return kUsage;
  }
  return Run(command, QString::fromLocal8Bit(argv[2]),
             check ? QString() : QString::fromLocal8Bit(argv[3]));
}
