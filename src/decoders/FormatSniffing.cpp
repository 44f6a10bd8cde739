#include "decoders/FormatSniffing.h"

#include <cstdlib>
#include <cstring>

#include "decoders/QtFormats.h"

namespace qor::decoders {
namespace {

std::uint32_t BigEndian16(const Bytes& bytes, qint64 offset) {
  bytes.Need(offset, 2);
  return (std::uint32_t{*bytes.At(offset)} << 8) | *bytes.At(offset + 1);
}

void CheckPngHeader(const Bytes& bytes) {
  const auto big32 = [&bytes](qint64 offset) {
    return (qint64{BigEndian16(bytes, offset)} << 16) | BigEndian16(bytes, offset + 2);
  };
  if (bytes.Has(12, 4) && std::memcmp(bytes.At(12), "IHDR", 4) == 0) {
    CheckSize(big32(16), big32(20));
  }
  // libpng allocates a chunk as long as its length says before reading it: a chunk claiming
  // more than the file holds asked for gigabytes.
  for (qint64 pos = 8; bytes.Has(pos, 8);) {
    const qint64 length = big32(pos);
    if (!bytes.Has(pos + 8, length)) ThrowInvalid(QStringLiteral("a PNG chunk past the end"));
    if (std::memcmp(bytes.At(pos + 4), "IEND", 4) == 0) return;
    pos += 12 + length;
  }
}

// The size in the first frame header, found by walking the marker segments.
void CheckJpegHeader(const Bytes& bytes) {
  qint64 pos = 2;
  while (bytes.Has(pos, 4)) {
    if (*bytes.At(pos) != 0xFF) return;
    const std::uint32_t marker = *bytes.At(pos + 1);
    if (marker == 0xFF) {
      ++pos;  // fill byte
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      pos += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return;
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      CheckSize(BigEndian16(bytes, pos + 7), BigEndian16(bytes, pos + 5));
      return;
    }
    pos += 2 + BigEndian16(bytes, pos + 2);
  }
}

}  // namespace

bool IsPlainWmfHeader(const Bytes& bytes, qint64 offset) {
  if (!bytes.Has(offset, 18)) return false;
  const std::uint32_t type = bytes.Word(offset);
  const std::uint32_t version = bytes.Word(offset + 4);
  return (type == 1 || type == 2) && bytes.Word(offset + 2) == 9 &&
         (version == 0x0100 || version == 0x0300);
}

Kind SniffKind(const QByteArray& data) {
  const Bytes bytes(data);
  if (StartsWith(data, "\x89PNG\r\n\x1a\n", 8)) return Kind::Png;
  if (StartsWith(data, "\xff\xd8\xff", 3)) return Kind::Jpeg;
  if (StartsWith(data, "GIF87a", 6) || StartsWith(data, "GIF89a", 6)) return Kind::Gif;
  if (StartsWith(data, "BM", 2)) return Kind::Bmp;
  if (StartsWith(data, "II*\0", 4) || StartsWith(data, "MM\0*", 4)) return Kind::Tiff;
  if (StartsWith(data, "RIFF", 4) && data.size() >= 12 && data.mid(8, 4) == "WEBP") {
    return Kind::WebP;
  }
  if (StartsWith(data, "\xd7\xcd\xc6\x9a", 4)) return Kind::Wmf;
  if (bytes.Has(0, 44) && bytes.Dword(0) == 1 && bytes.Dword(40) == 0x464D4520) return Kind::Emf;
  // An icon directory; its first entry must lie in the file, since a TGA header can begin
  // with the same bytes.
  if (bytes.Has(0, 22) && bytes.Word(0) == 0 && bytes.Word(4) > 0 &&
      bytes.Has(bytes.Dword(18), bytes.Dword(14))) {
    if (bytes.Word(2) == 1) return Kind::Icon;
    if (bytes.Word(2) == 2) return Kind::Cursor;
  }
  if (IsPlainWmfHeader(bytes, 0)) return Kind::Wmf;
  // TGA has no signature of its own; its reader judges the header.
  if (QtCanRead(data, "tga")) return Kind::Tga;
  return Kind::Unknown;
}

void CheckBmpHeader(const Bytes& bytes) {
  const qint64 headerSize = bytes.Dword(14);
  const bool core = headerSize == 12;
  const qint64 width = core ? bytes.Word(18) : bytes.Long(18);
  const qint64 height = core ? bytes.Word(20) : std::abs(qint64{bytes.Long(22)});
  CheckSize(width, height);
  const qint64 bits = bytes.Word(core ? 24 : 28);
  const qint64 compression = core ? 0 : bytes.Dword(30);
  const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
  const qint64 stride = ((width * bits + 31) / 32) * 4;
  if (uncompressed && !bytes.Has(bytes.Dword(10), stride * height)) {
    ThrowInvalid(QStringLiteral("the file ends early"));
  }
}

void CheckClaimedSize(Kind kind, const QByteArray& data) {
  const Bytes bytes(data);
  switch (kind) {
    case Kind::Bmp:
      CheckBmpHeader(bytes);
      break;
    case Kind::Png:
      CheckPngHeader(bytes);
      break;
    case Kind::Jpeg:
      CheckJpegHeader(bytes);
      break;
    case Kind::Tga:
      CheckSize(bytes.Word(12), bytes.Word(14));
      break;
    default:
      break;  // TIFF and WebP: Qt's own look at the header is enough
  }
}

}  // namespace qor::decoders
