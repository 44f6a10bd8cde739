#include "decoders/EmfDecoder.h"

#include <QtEndian>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "decoders/DecodeSupport.h"
#include "decoders/MetafileDrawing.h"

extern "C" {
#include <emf2svg.h>
}

namespace qor::decoders {
namespace {

struct FreeDeleter {
  void operator()(char* p) const { std::free(p); }
};

// libemf2svg gathers the pieces of EMF+ objects and counts records in static variables, so two
// files must not be converted at once.
std::mutex& Emf2svgLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

QImage RenderEmf(const QByteArray& data, QRgb background) {
  const Bytes bytes(data);
  const qint64 headerSize = bytes.Dword(4);
  if (headerSize < 88) ThrowInvalid(QStringLiteral("a damaged EMF header"));
  for (qint64 pos = 0;;) {
    const std::uint32_t type = bytes.Dword(pos);
    const qint64 size = bytes.Dword(pos + 4);
    if (size < 8 || size % 4 != 0 || !bytes.Has(pos, size)) {
      ThrowInvalid(QStringLiteral("a damaged EMF record"));
    }
    if (type == 14) break;  // the end record
    pos += size;
  }
  // libemf2svg reads the header's description without checking that it lies in the header,
  // and one of no characters at a set offset up to a terminator wherever that is.
  constexpr qint64 kDescriptionOffset = 64;
  const qint64 descriptionChars = bytes.Dword(60);
  const qint64 descriptionOffset = bytes.Dword(kDescriptionOffset);
  if (descriptionChars != 0 &&
      (descriptionOffset < 88 || descriptionOffset + 2 * descriptionChars > headerSize)) {
    ThrowInvalid(QStringLiteral("a damaged EMF header"));
  }
  // The bounds are inclusive device pixels of the drawing.
  const qint64 width = qint64{bytes.Long(16)} - bytes.Long(8) + 1;
  const qint64 height = qint64{bytes.Long(20)} - bytes.Long(12) + 1;
  CheckMetafileSize(width, height);

  QByteArray copy = data;  // the library wants writable bytes
  // An offset that goes with no description is to be ignored; the library would read there.
  if (descriptionChars == 0) qToLittleEndian<quint32>(0, copy.data() + kDescriptionOffset);
  char emptyNamespace[] = "";
  generatorOptions options{};
  options.nameSpace = emptyNamespace;
  options.svgDelimiter = true;
  char* svg = nullptr;
  std::size_t svgLength = 0;
  int converted = 0;
  {
    const std::lock_guard<std::mutex> lock(Emf2svgLock());
    converted =
        emf2svg(copy.data(), static_cast<std::size_t>(copy.size()), &svg, &svgLength, &options);
  }
  const std::unique_ptr<char, FreeDeleter> owned(svg);
  if (!converted || !svg || svgLength == 0) ThrowInvalid(QStringLiteral("a damaged EMF"));
  return RenderSvg(QByteArray(svg, static_cast<qsizetype>(svgLength)), static_cast<int>(width),
                   static_cast<int>(height), background);
}

}  // namespace qor::decoders
