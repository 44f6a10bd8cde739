/*
 * Swaps the one installed Qt translator for the requested locale's and remembers both between
 * calls.
 */
#include "editor/QtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace qor {

bool UseQtTexts(const QString& locale) {
  static std::unique_ptr<QTranslator> installed;
  static QString installedLocale;
  // A locale that failed to load returns false here without another attempt, because
  // installedLocale is set before loading.
  if (locale == installedLocale) return locale.isEmpty() || installed != nullptr;
  if (installed) QCoreApplication::removeTranslator(installed.get());
  installed.reset();
  installedLocale = locale;
  if (locale.isEmpty()) return true;
  auto translator = std::make_unique<QTranslator>();
  // qtbase holds the dialogs' texts.
  if (!translator->load(QStringLiteral("qtbase_") + locale,
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return false;
  }
  QCoreApplication::installTranslator(translator.get());
  // installTranslator takes no ownership, so the static pointer keeps the translator alive.
  installed = std::move(translator);
  return true;
}

}  // namespace qor
