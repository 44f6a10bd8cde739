#pragma once
// What every decoder shares: the memory limits checked on claimed sizes, the little-endian
// byte reader, the errors a damaged or forged file gives, and the progress reports.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <exception>
#include <vector>

#include "decoders/PictureDecoder.h"

namespace qor::decoders {

// The most memory a decoded picture may take, at its own depth but never counted below 32 bits
// a pixel. It is checked on the size the header claims, before anything is decoded, since a
// file of a few hundred bytes can claim 16000 x 16000. 160 MB takes a 42-megapixel photo, and
// decoding, converting and quantising one stays within 512 MB.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// Fuzzing builds stop at 4 MB, a 1024 x 1024 picture, which still takes a whole menu's: the
// fuzzer grows its inputs towards the largest pictures they may claim, and under the
// sanitizers each of those costs as much as hundreds of small ones while reaching no other code.
constexpr qint64 kMaxDecodedBytes = qint64{4} * 1024 * 1024;
#else
constexpr qint64 kMaxDecodedBytes = qint64{160} * 1024 * 1024;
#endif
constexpr int kAllocationLimitMegabytes = static_cast<int>(kMaxDecodedBytes / (1024 * 1024));

// Pixels of a paletted picture that show the background (the AND mask of an icon), one byte
// per pixel, 1 where transparent; empty when the picture has none.
using Mask = std::vector<std::uint8_t>;

// A file's pixels as its decoder read them, before they become 8 bits.
struct Decoded {
  QImage image;
  Mask mask;
  // A metafile's drawing, already laid over the background.
  bool drawn = false;
};

[[noreturn]] void ThrowInvalid(const QString& why);
[[noreturn]] void ThrowOutOfMemory(qint64 width, qint64 height);

// Both sides within 1..kMaxPictureSide.
void CheckSides(qint64 width, qint64 height);
// Run on the size a header claims, before any pixel is decoded. Every picture costs at least
// 32 bits a pixel on its way to 8 bits: truecolour ones are converted and quantised at that depth.
void CheckSize(qint64 width, qint64 height, qint64 bytesPerPixel = 4);

bool StartsWith(const QByteArray& data, const char* magic, qsizetype length);

// Little-endian reads that turn a file ending too early into an invalid picture.
class Bytes {
 public:
  explicit Bytes(const QByteArray& data)
      : m_data(reinterpret_cast<const std::uint8_t*>(data.constData())), m_size(data.size()) {}

  qint64 Size() const { return m_size; }
  const std::uint8_t* At(qint64 offset) const { return m_data + offset; }
  bool Has(qint64 offset, qint64 count) const {
    return offset >= 0 && count >= 0 && offset <= m_size && count <= m_size - offset;
  }
  void Need(qint64 offset, qint64 count) const {
    if (!Has(offset, count)) ThrowInvalid(QStringLiteral("the file ends early"));
  }
  std::uint32_t Byte(qint64 offset) const {
    Need(offset, 1);
    return m_data[offset];
  }
  std::uint32_t Word(qint64 offset) const {
    Need(offset, 2);
    return m_data[offset] | (std::uint32_t{m_data[offset + 1]} << 8);
  }
  std::uint32_t Dword(qint64 offset) const {
    Need(offset, 4);
    return m_data[offset] | (std::uint32_t{m_data[offset + 1]} << 8) |
           (std::uint32_t{m_data[offset + 2]} << 16) | (std::uint32_t{m_data[offset + 3]} << 24);
  }
  std::int32_t Long(qint64 offset) const { return static_cast<std::int32_t>(Dword(offset)); }

 private:
  const std::uint8_t* m_data;
  qint64 m_size;
};

// Where a decode stands, in the percentages the caller's hook sees.
constexpr int kStartPercent = 0;
// The file's pixels are read; what remains is their way to 8 bits.
constexpr int kReadPercent = 10;
// The quantiser's search for a palette, then its rounds over every pixel that refine the
// palette and map the pixels onto it.
constexpr int kPaletteFoundPercent = 45;
constexpr int kDonePercent = 100;

// The caller's progress hook as the decoders use it: each percentage is reported once and
// rising, and once the hook says stop, or throws, the decode ends with that.
class Progress {
 public:
  explicit Progress(const DecodeProgress* hook);

  // Whether anyone listens: without a hook the libraries are not asked for their progress.
  bool Wanted() const { return m_hook != nullptr; }

  // Reports percent and throws QorError kErrCancelled when the hook asks to stop.
  void Report(int percent);
  // For a library's callback, which must not throw through C: false when the decode is to stop.
  bool Continue(int percent) noexcept;
  // Throws what stopped the decode inside a library, if anything did.
  void ThrowIfStopped();

 private:
  const DecodeProgress* m_hook;
  int m_last = -1;
  bool m_stopped = false;
  std::exception_ptr m_failure;
};

}  // namespace qor::decoders
