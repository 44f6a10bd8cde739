// Inputs the fuzzers (fuzz/) found faults with, each read again through the reader it broke,
// under the sanitizers of the test build: every one must be refused or read cleanly, never
// crash or run into undefined behaviour. The files sit in tests/data/fuzz-regressions/.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>

#include "app/AppState.h"
#include "app/Language.h"
#include "decoders/PictureDecoder.h"
#include "model/LanguageFile.h"
#include "platform/QorError.h"

namespace qor {
namespace {

constexpr QRgb kBackground = 0xFFC08080;

QByteArray Regression(const char* name) {
  QFile file(QStringLiteral(QOR_FUZZ_REGRESSIONS "/") + QLatin1String(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

// The error code of the refusal, or 0 when the reader took the input.
int PictureRefusal(const QByteArray& bytes) {
  try {
    const Dib picture = DecodePictureData(bytes, kBackground);
    EXPECT_FALSE(picture.IsEmpty());
    return 0;
  } catch (const QorError& error) {
    return error.Number();
  }
}

struct Case {
  const char* file;
  // Reads the file as the reader that broke on it; fails the test when the outcome is wrong.
  std::function<void(const QByteArray&)> check;
};

const Case kCases[] = {
    // Stored byte 4 decodes to a line feed, so the decoded file had a line more than the
    // stored one and did not encode back to it.
    {"language-stored-byte-4.lng",
     [](const QByteArray& bytes) {
       EXPECT_THROW(DecodeLanguageFile(bytes), QorError);
       AppState app;
       SetDefaultLanguage(app);
       EXPECT_FALSE(
           ReadLanguage(app, QStringLiteral("English"), QStringLiteral("English.lng"), bytes));
     }},
    // The bare JPEG signature: Qt's reader gave a format outside the enumeration, which was
    // held as one.
    {"jpeg-signature-only.jpg",
     [](const QByteArray& bytes) { EXPECT_EQ(PictureRefusal(bytes), kErrInvalidPicture); }},
    // A frame of no width: its rows were copied from the empty pixel buffer's null pointer.
    {"gif-frame-without-width.gif",
     [](const QByteArray& bytes) { EXPECT_EQ(PictureRefusal(bytes), 0); }},
    // A header claiming a largest record of 4 GB, which libwmf allocated before reading on.
    {"wmf-largest-record-beyond-file.wmf",
     [](const QByteArray& bytes) { EXPECT_EQ(PictureRefusal(bytes), kErrInvalidPicture); }},
    // A pattern brush record too short for its bitmap: libwmf read a bitmap header from the
    // records after it and allocated the 12 GB it claimed.
    {"wmf-pattern-brush-without-bitmap.wmf",
     [](const QByteArray& bytes) { EXPECT_EQ(PictureRefusal(bytes), kErrInvalidPicture); }},
    // The same short pattern brush record after a record of function 0 that is 8 words long:
    // the check stopped there as at the end, but libwmf plays on to the end record's 3 words.
    {"wmf-bitmap-after-a-long-end-record.wmf",
     [](const QByteArray& bytes) { EXPECT_EQ(PictureRefusal(bytes), kErrInvalidPicture); }},
    // A header with no description and a description offset at the file's end: libemf2svg read
    // a terminated text from there, past the end of the bytes. The offset goes unused.
    {"emf-description-offset-past-header.emf",
     [](const QByteArray& bytes) { EXPECT_EQ(PictureRefusal(bytes), 0); }},
    // A text chunk claiming 1.9 GB in a 325-byte file, which libpng allocated before reading.
    {"png-text-chunk-past-end.png",
     [](const QByteArray& bytes) { EXPECT_EQ(PictureRefusal(bytes), kErrInvalidPicture); }},
};

TEST(FuzzRegression, EveryFoundInputIsReadWithoutAFault) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    const QByteArray bytes = Regression(c.file);
    ASSERT_FALSE(bytes.isEmpty());
    c.check(bytes);
  }
}

}  // namespace
}  // namespace qor
