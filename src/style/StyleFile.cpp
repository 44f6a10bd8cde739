#include "style/StyleFile.h"

#include <QtEndian>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>

#include "platform/QorError.h"
#include "style/StylePacking.h"

namespace qor {

namespace {

constexpr std::int64_t kLargestLength = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;

[[noreturn]] void Refuse(const QString& why) {
  throw QorError(kErrInvalidCall, QStringLiteral("Invalid style file: %1").arg(why));
}

[[noreturn]] void PastEnd() {
  throw QorError(kErrPastEnd, QStringLiteral("Input past end of file: style file"));
}

// Everything in the style that must agree with everything else, whether it was read or is
// about to be written, but for what the packed stream unpacks to.
void CheckLengths(const StyleFile& style, std::int64_t packedLength) {
  for (std::size_t i = 0; i < style.Slots.size(); ++i) {
    const StyleSlotSize& slot = style.Slots[i];
    if (!slot.InFile() && !(slot.Height == -1 && slot.Width == -1)) {
      Refuse(
          QStringLiteral("slot %1 is %2 x %3 pixels").arg(i + 1).arg(slot.Width).arg(slot.Height));
    }
  }
  const std::int64_t slotPixels = style.SlotPixelCount();
  if (packedLength == 0) {
    if (slotPixels != 0 || style.UnpackedLength != 0) {
      Refuse(QStringLiteral("pictures without pixels"));
    }
    return;
  }
  if (style.UnpackedLength != slotPixels) {
    Refuse(
        QStringLiteral("%1 pixels for pictures of %2").arg(style.UnpackedLength).arg(slotPixels));
  }
  if (style.UnpackedLength < 1 || style.UnpackedLength > kLargestLength ||
      packedLength > kLargestLength) {
    Refuse(QStringLiteral("pixel stream lengths out of range"));
  }
}

[[noreturn]] void RefuseStream(const StyleFile& style) {
  Refuse(QStringLiteral("the packed pixels do not unpack to %1 bytes").arg(style.UnpackedLength));
}

void CheckContents(const StyleFile& style) {
  CheckLengths(style, static_cast<std::int64_t>(style.Packed.size()));
  if (style.HasPictures() &&
      UnpackedStyleLength(style.Packed, style.EscapeByte) != style.UnpackedLength) {
    RefuseStream(style);
  }
}

// The header's fields, with the stored lengths checked against the file's whole size: sets
// packedLength to the length of the packed stream that follows the header, 0 for none.
StyleFile ReadHeaderFields(const std::uint8_t* data, std::int64_t size,
                           std::int64_t& packedLength) {
  StyleFile style;
  style.CheckValue = qFromLittleEndian<std::int16_t>(data + StyleFile::kCheckOffset);
  style.Edition = data[StyleFile::kEditionOffset];
  style.Resolution = data[StyleFile::kResolutionOffset];
  style.EscapeByte = data[StyleFile::kEscapeOffset];
  for (std::size_t i = 0; i < style.Slots.size(); ++i) {
    const std::uint8_t* at = data + StyleFile::kSlotSizesOffset + 4 * i;
    style.Slots[i].Height = qFromLittleEndian<std::int16_t>(at);
    style.Slots[i].Width = qFromLittleEndian<std::int16_t>(at + 2);
  }
  for (std::size_t i = 0; i < style.TextColours.size(); ++i) {
    style.TextColours[i] =
        qFromLittleEndian<std::int32_t>(data + StyleFile::kTextColoursOffset + 4 * i);
  }
  style.CheckValueCopy = qFromLittleEndian<std::int16_t>(data + StyleFile::kCheckCopyOffset);
  const std::int64_t storedPacked =
      qFromLittleEndian<std::int32_t>(data + StyleFile::kPackedLengthOffset);
  const std::int64_t storedUnpacked =
      qFromLittleEndian<std::int32_t>(data + StyleFile::kUnpackedLengthOffset);
  if (storedPacked < 0 || storedUnpacked < 0) Refuse(QStringLiteral("negative length"));

  // The stored lengths are one less than the real ones, and both 0 without pictures, which
  // a one-pixel style stores too. The file's length tells them apart: a style without
  // pictures ends with the header, one with pictures holds the packed stream and palette
  // exactly. Anything else is cut off or has bytes nobody wrote.
  packedLength = 0;
  if (size == StyleFile::kHeaderSize) {
    if (storedPacked != 0 || storedUnpacked != 0) PastEnd();
  } else {
    const std::int64_t expected =
        StyleFile::kHeaderSize + storedPacked + 1 + StyleFile::kPaletteBytes;
    if (size < expected) PastEnd();
    if (size > expected) Refuse(QStringLiteral("%1 bytes after the palette").arg(size - expected));
    packedLength = storedPacked + 1;
    style.UnpackedLength = storedUnpacked + 1;
  }
  CheckLengths(style, packedLength);
  return style;
}

// The header, lengths and palette of the file, checked against its size and each other; the
// packed stream is left where it is, for the caller to take.
StyleFile ReadStyleHeader(QByteArrayView bytes, std::span<const std::uint8_t>& packed) {
  if (bytes.size() < StyleFile::kHeaderSize) PastEnd();
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::int64_t packedLength = 0;
  StyleFile style = ReadHeaderFields(data, bytes.size(), packedLength);
  packed = {};
  if (packedLength > 0) {
    packed = {data + StyleFile::kHeaderSize, static_cast<std::size_t>(packedLength)};
    const std::uint8_t* palette = packed.data() + packed.size();
    std::copy(palette, palette + StyleFile::kPaletteBytes, style.Palette.begin());
  }
  return style;
}

}  // namespace

StyleFile ReadStyleFileHeader(QByteArrayView header, std::int64_t fileSize) {
  if (header.size() < StyleFile::kHeaderSize || fileSize < StyleFile::kHeaderSize) PastEnd();
  std::int64_t packedLength = 0;
  return ReadHeaderFields(reinterpret_cast<const std::uint8_t*>(header.data()), fileSize,
                          packedLength);
}

std::int64_t StyleFile::SlotPixelCount() const {
  std::int64_t total = 0;
  for (const StyleSlotSize& slot : Slots) total += slot.PixelCount();
  return total;
}

std::int64_t StyleFile::SlotPixelOffset(int n) const {
  if (n < 1 || n > kSlotCount) throw std::out_of_range("style slot out of range");
  std::int64_t offset = 0;
  for (int m = 1; m < n; ++m) offset += Slots[static_cast<std::size_t>(m - 1)].PixelCount();
  return offset;
}

std::int64_t StyleFile::FileSize() const {
  return HasPictures() ? kHeaderSize + static_cast<std::int64_t>(Packed.size()) + kPaletteBytes
                       : kHeaderSize;
}

QByteArray WriteStyleFile(const StyleFile& style) {
  CheckContents(style);
  QByteArray bytes(static_cast<qsizetype>(style.FileSize()), '\0');
  char* data = bytes.data();
  qToLittleEndian(style.CheckValue, data + StyleFile::kCheckOffset);
  data[StyleFile::kEditionOffset] = static_cast<char>(style.Edition);
  data[StyleFile::kResolutionOffset] = static_cast<char>(style.Resolution);
  data[StyleFile::kEscapeOffset] = static_cast<char>(style.EscapeByte);
  for (std::size_t i = 0; i < style.Slots.size(); ++i) {
    char* at = data + StyleFile::kSlotSizesOffset + 4 * i;
    qToLittleEndian(style.Slots[i].Height, at);
    qToLittleEndian(style.Slots[i].Width, at + 2);
  }
  for (std::size_t i = 0; i < style.TextColours.size(); ++i) {
    qToLittleEndian(style.TextColours[i], data + StyleFile::kTextColoursOffset + 4 * i);
  }
  qToLittleEndian(style.CheckValueCopy, data + StyleFile::kCheckCopyOffset);
  // Without pictures both lengths count as 1, so 0 is stored for each.
  const auto packedLength = static_cast<std::int64_t>(style.Packed.size());
  const std::int64_t unpackedLength = style.UnpackedLength;
  qToLittleEndian(static_cast<std::int32_t>(style.HasPictures() ? packedLength - 1 : 0),
                  data + StyleFile::kPackedLengthOffset);
  qToLittleEndian(static_cast<std::int32_t>(style.HasPictures() ? unpackedLength - 1 : 0),
                  data + StyleFile::kUnpackedLengthOffset);
  if (style.HasPictures()) {
    char* packed = data + StyleFile::kHeaderSize;
    std::copy(style.Packed.begin(), style.Packed.end(), packed);
    std::copy(style.Palette.begin(), style.Palette.end(), packed + packedLength);
  }
  return bytes;
}

StyleFile ReadStyleFile(QByteArrayView bytes) {
  std::span<const std::uint8_t> packed;
  StyleFile style = ReadStyleHeader(bytes, packed);
  style.Packed.assign(packed.begin(), packed.end());
  CheckContents(style);
  return style;
}

UnpackedStyleFile ReadStyleFileUnpacking(QByteArrayView bytes) {
  UnpackedStyleFile read;
  std::span<const std::uint8_t> packed;
  read.Style = ReadStyleHeader(bytes, packed);
  if (packed.empty()) return read;
  std::optional<std::vector<std::uint8_t>> pixels = UnpackStylePixels(
      packed, read.Style.EscapeByte, static_cast<std::size_t>(read.Style.UnpackedLength));
  if (!pixels) RefuseStream(read.Style);
  read.Pixels = std::move(*pixels);
  return read;
}

}  // namespace qor
