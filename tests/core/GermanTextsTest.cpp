// The German language file against the built-in English: an entry for every text, the same
// placeholders in each, a menu letter wherever English has one, and the file dialogs' kinds
// in German.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <set>

#include "app/PictureCommands.h"
#include "model/BuiltinTexts.h"
#include "model/LanguageFile.h"
#include "model/LanguageTable.h"
#include "model/MenuLetters.h"

namespace qor {
namespace {

// Uses EXPECT because ASSERT cannot stand in a function that returns a value. After a failure the
// reading goes on, so the loop is bounded by the lines found as well.
LanguageTable ReadGerman() {
  QFile file(QStringLiteral(QOR_LANGUAGE_SOURCES "/Deutsch.txt"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = SplitLines(file.readAll());
  EXPECT_EQ(lines.size(), kLanguageEntries);
  LanguageTable german;
  for (int entry = 0; entry < kLanguageEntries && entry < lines.size(); ++entry) {
    german[entry] = QString::fromUtf8(lines[entry]);
  }
  return german;
}

// A multiset ignores the order but keeps the number: "%1 of %2" equals "%2 von %1", while a
// placeholder used twice must be there twice.
std::multiset<QString> Placeholders(const QString& text) {
  static const QRegularExpression placeholder(QStringLiteral("%\\d"));
  std::multiset<QString> found;
  for (auto it = placeholder.globalMatch(text); it.hasNext();) found.insert(it.next().captured());
  return found;
}

TEST(GermanTextsTest, EveryEntryIsThereWithItsPlaceholdersAndLetters) {
  const LanguageTable german = ReadGerman();
  EXPECT_EQ(german[2], QStringLiteral("Deutsch"));
  // The entries before this one hold the file header, the language name and the note, and are left
  // out of the comparison.
  for (int entry = 4; entry < kLanguageEntries; ++entry) {
    SCOPED_TRACE(entry);
    const QString english = BuiltinText(entry);
    EXPECT_FALSE(german[entry].isEmpty()) << english.toStdString();
    EXPECT_EQ(Placeholders(german[entry]), Placeholders(english)) << german[entry].toStdString();
    // Only the presence of a letter has to agree; a translation may choose another one.
    EXPECT_EQ(MenuLetter(german[entry]).isNull(), MenuLetter(english).isNull())
        << german[entry].toStdString();
  }
  // Different letters could collide within the translation, so the German table is checked by
  // itself.
  EXPECT_TRUE(MenuLetterClashes(german).empty());
}

TEST(GermanTextsTest, TheFileDialogsNameTheKindsInGerman) {
  const QStringList filters = PictureFileFilters(ReadGerman());
  // All pictures together come first and all files last; the list of endings may grow, so only its
  // start is compared.
  EXPECT_TRUE(filters.first().startsWith(QStringLiteral("Bilddateien (*.bmp *.dib *.gif")));
  EXPECT_TRUE(filters.contains(QStringLiteral("JPEG-Bilder (*.jpg *.jpeg)")));
  EXPECT_TRUE(filters.contains(QStringLiteral("PNG-Bilder (*.png)")));
  EXPECT_EQ(filters.last(), QStringLiteral("Alle Dateien (*)"));
}

}  // namespace
}  // namespace qor
