// A language file as the editor loads it into its text table, and the file format's decoding,
// which must give back the stored bytes when encoded again.

#include <cstdint>
#include <exception>

#include "FuzzSupport.h"
#include "app/AppState.h"
#include "app/Language.h"
#include "model/LanguageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qor;
  const QByteArrayView bytes = fuzz::View(data, size);
  // One program state for every input, as building one costs more than most inputs.
  static AppState app;
  SetDefaultLanguage(app);
  app.Language.HelpFile.clear();
  ReadLanguage(app, QStringLiteral("English"), QStringLiteral("Language/English.lng"), bytes);

  try {
    const QByteArray plain = DecodeLanguageFile(bytes);
    if (EncodeLanguageFile(plain) != bytes) __builtin_trap();
    DecodeWindows1252(plain);
  } catch (const std::exception&) {
    // QorError: a byte no language file holds.
  }
  return 0;
}
