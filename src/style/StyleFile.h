#pragma once
// The ".ysl" style file that carries a style between installations of the same edition and
// resolution: a 59-byte little-endian header (check values, edition, resolution, the escape
// byte of the packing, the sizes of the pictures it holds and the four button text colours),
// then, when it holds pictures, their packed pixels and the final palette. Matching the
// header against an open game is the import command's work; the reader only makes sure the
// file is whole and consistent, so nothing after it can run off the end of a buffer.

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstdint>
#include <vector>

#include "model/SlotPalette.h"

namespace qor {

// Height and width of one picture in the file; -1 and -1 for a slot the file leaves out.
struct StyleSlotSize {
  std::int16_t Height = -1;
  std::int16_t Width = -1;

  bool InFile() const { return Height > 0 && Width > 0; }
  std::int64_t PixelCount() const {
    return InFile() ? std::int64_t{Height} * std::int64_t{Width} : 0;
  }
  friend bool operator==(const StyleSlotSize&, const StyleSlotSize&) = default;
};

struct StyleFile {
  static constexpr int kSlotCount = 7;  // slots 1 to 7
  static constexpr int kTextColourCount = 4;
  static constexpr int kCheckOffset = 0;
  static constexpr int kEditionOffset = 2;
  static constexpr int kResolutionOffset = 3;
  static constexpr int kEscapeOffset = 4;
  static constexpr int kSlotSizesOffset = 5;  // slot n: height at 1 + 4n, width at 3 + 4n
  static constexpr int kTextColoursOffset = 33;
  static constexpr int kCheckCopyOffset = 49;
  static constexpr int kPackedLengthOffset = 51;    // length - 1
  static constexpr int kUnpackedLengthOffset = 55;  // length - 1
  static constexpr int kHeaderSize = 59;
  static constexpr int kPaletteBytes = 3 * kPaletteSize;

  std::int16_t CheckValue = 0;
  std::uint8_t Edition = 0;     // 1 "ZAR", 0 "ORN"
  std::uint8_t Resolution = 0;  // 0 for "guimain.rx", 1 otherwise
  std::uint8_t EscapeByte = 0;
  std::array<StyleSlotSize, kSlotCount> Slots{};  // index 0 is slot 1
  // The edition's button text entries of the base palette, in the file's entry order.
  std::array<PackedColour, kTextColourCount> TextColours{};
  std::int16_t CheckValueCopy = 0;
  // The slots' pixels, slot 1 first, each column by column from the top row down, packed
  // with EscapeByte. Empty for a file of text colours only.
  std::vector<std::uint8_t> Packed;
  std::int64_t UnpackedLength = 0;  // 0 for a file of text colours only
  // Final palette: red, green, blue of entries 0 to 255. Written only with pictures.
  std::array<std::uint8_t, kPaletteBytes> Palette{};

  bool HasPictures() const { return !Packed.empty(); }
  // The pixels of all slots in the file together, which the unpacked stream must hold.
  std::int64_t SlotPixelCount() const;
  // Where slot n's (1 to 7) pixels start in the unpacked stream.
  std::int64_t SlotPixelOffset(int n) const;
  // The length of the file as written.
  std::int64_t FileSize() const;
};

// The file's bytes. Throws QorError for a style that would not read back: an inconsistent
// set of slot sizes, packed stream and unpacked length, or lengths the header cannot hold.
QByteArray WriteStyleFile(const StyleFile& style);

// Checks the whole file before anything is taken from it: its length against the stored
// lengths, the slot sizes against the unpacked length, and that the packed stream unpacks
// to exactly that length. Throws QorError for anything wrong.
StyleFile ReadStyleFile(QByteArrayView bytes);

// The first 59 bytes of a file of fileSize bytes, with ReadStyleFile's checks of the header
// and of the lengths against the file's size, but neither the packed stream nor the palette
// read: enough to tell a style file from anything else. Throws QorError as ReadStyleFile does.
StyleFile ReadStyleFileHeader(QByteArrayView header, std::int64_t fileSize);

// A style read for the import, which wants the pixels rather than the packed stream.
struct UnpackedStyleFile {
  StyleFile Style;  // all but Packed, which stays empty; UnpackedLength tells of pictures
  // UnpackedLength bytes: the slots' pixels, slot 1 first, each column by column.
  std::vector<std::uint8_t> Pixels;
};

// ReadStyleFile's checks, every one, with the packed stream unpacked as it is checked instead
// of walked for its length and copied. Throws QorError for anything wrong.
UnpackedStyleFile ReadStyleFileUnpacking(QByteArrayView bytes);

}  // namespace qor
