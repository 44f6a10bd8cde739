/*
 * Turns the bytes of a GIF into an 8-bit indexed image of its first frame. DecodeGif walks the
 * blocks with one running position, which ReadGifTable also moves past each table it reads. It
 * remembers the transparent entry an extension names, and at the first image block joins the data
 * sub-blocks, which DecodeLzw unpacks into one entry number per pixel. The rows are then put in
 * display order and copied onto an image filled beforehand. The walk ends by returning that frame
 * or by throwing.
 */
#include "decoders/GifDecoder.h"

#include <QList>
#include <QRgb>
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "decoders/DecodeSupport.h"

namespace qor::decoders {
namespace {

// Returns exactly pixels entry numbers or throws. The caller keeps minCodeSize within 1 to 8, so
// every entry number fits a byte. A table entry is the code of a shorter string in prefix plus one
// last byte in suffix; first holds the string's opening byte, so that it need not be walked for.
std::vector<std::uint8_t> DecodeLzw(const QByteArray& data, int minCodeSize, qint64 pixels) {
  constexpr int kMaxCodes = 4096;
  const int clear = 1 << minCodeSize;
  const int end = clear + 1;
  std::array<std::uint16_t, kMaxCodes> prefix{};
  std::array<std::uint8_t, kMaxCodes> suffix{};
  std::array<std::uint8_t, kMaxCodes> first{};
  std::array<std::uint8_t, kMaxCodes + 1> stack{};
  for (int c = 0; c < clear; ++c) {
    suffix[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
    first[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
  }

  std::vector<std::uint8_t> out;
  // Grown as the codes arrive, so a short file cannot make us allocate its claimed size.
  out.reserve(static_cast<std::size_t>(std::min<qint64>(pixels, qint64{data.size()} * 4)));
  const auto* in = reinterpret_cast<const std::uint8_t*>(data.constData());
  const qsizetype inSize = data.size();
  qsizetype pos = 0;
  std::uint32_t bitBuffer = 0;
  int bitCount = 0;
  int codeSize = minCodeSize + 1;
  int next = clear + 2;
  int previous = -1;

  while (static_cast<qint64>(out.size()) < pixels) {
    while (bitCount < codeSize) {
      if (pos >= inSize) ThrowInvalid(QStringLiteral("the GIF data ends early"));
      // Codes are packed low bit first. At most 11 bits are waiting when a byte is added, so the
      // buffer never holds more than 19.
      bitBuffer |= std::uint32_t{in[pos++]} << bitCount;
      bitCount += 8;
    }
    const int code = static_cast<int>(bitBuffer & ((1u << codeSize) - 1));
    bitBuffer >>= codeSize;
    bitCount -= codeSize;

    if (code == clear) {
      codeSize = minCodeSize + 1;
      next = clear + 2;
      previous = -1;
      continue;
    }
    if (code == end) break;
    // The first code after a clear has no previous string to extend, so it must be a plain entry
    // number, and it adds nothing to the table.
    if (previous < 0) {
      if (code > clear) ThrowInvalid(QStringLiteral("a GIF code out of sequence"));
      out.push_back(static_cast<std::uint8_t>(code));
      previous = code;
      continue;
    }
    if (code > next || (code == next && next >= kMaxCodes)) {
      ThrowInvalid(QStringLiteral("a GIF code out of sequence"));
    }

    // The string of code, or for the one code not yet in the table, the previous string
    // followed by its own first byte.
    int length = 0;
    // With a minCodeSize of 2, the codes 4, 1, 6 clear the table, write 1, then meet 6 while next
    // is still 6: the string is 1 and its own first byte, so 1 1 is written and becomes entry 6.
    int walk = code == next ? previous : code;
    if (code == next)
      stack[static_cast<std::size_t>(length++)] = first[static_cast<std::size_t>(previous)];
    // The string comes out last byte first. A prefix is a lower code than its entry, so the walk
    // ends at a plain entry number.
    while (walk >= clear) {
      stack[static_cast<std::size_t>(length++)] = suffix[static_cast<std::size_t>(walk)];
      walk = prefix[static_cast<std::size_t>(walk)];
    }
    stack[static_cast<std::size_t>(length++)] = static_cast<std::uint8_t>(walk);
    const qint64 room = pixels - static_cast<qint64>(out.size());
    for (int i = length - 1; i >= 0 && length - 1 - i < room; --i) {
      out.push_back(stack[static_cast<std::size_t>(i)]);
    }

    if (next < kMaxCodes) {
      const auto slot = static_cast<std::size_t>(next);
      prefix[slot] = static_cast<std::uint16_t>(previous);
      suffix[slot] = static_cast<std::uint8_t>(walk);
      first[slot] = first[static_cast<std::size_t>(previous)];
      ++next;
      // The width grows as soon as next needs it: from 9 to 10 bits when next reaches 512. It
      // stops at 12, and a full table stays in use until a clear code.
      if (next == (1 << codeSize) && codeSize < 12) ++codeSize;
    }
    previous = code;
  }
  if (static_cast<qint64>(out.size()) < pixels) {
    ThrowInvalid(QStringLiteral("the GIF data ends early"));
  }
  return out;
}

QList<QRgb> ReadGifTable(const Bytes& bytes, qint64& pos, int entries) {
  bytes.Need(pos, qint64{entries} * 3);
  QList<QRgb> table;
  table.reserve(entries);
  for (int i = 0; i < entries; ++i) {
    const std::uint8_t* rgb = bytes.At(pos + qint64{i} * 3);
    table.append(qRgb(rgb[0], rgb[1], rgb[2]));
  }
  pos += qint64{entries} * 3;
  return table;
}

}  // namespace

QImage DecodeGif(const QByteArray& data) {
  const Bytes bytes(data);
  const int screenWidth = static_cast<int>(bytes.Word(6));
  const int screenHeight = static_cast<int>(bytes.Word(8));
  const std::uint32_t screenFlags = bytes.Byte(10);
  const int backgroundIndex = static_cast<int>(bytes.Byte(11));
  qint64 pos = 13;
  QList<QRgb> globalTable;
  if (screenFlags & 0x80) globalTable = ReadGifTable(bytes, pos, 2 << (screenFlags & 7));

  int transparent = -1;
  for (;;) {
    const std::uint32_t block = bytes.Byte(pos++);
    if (block == 0x21) {
      const std::uint32_t label = bytes.Byte(pos++);
      for (bool firstBlock = true;; firstBlock = false) {
        const qint64 length = bytes.Byte(pos++);
        if (length == 0) break;
        bytes.Need(pos, length);
        // The graphic control extension names the transparent entry.
        if (label == 0xF9 && firstBlock && length >= 4) {
          // A later extension without the flag bit withdraws an entry named earlier.
          transparent = (bytes.Byte(pos) & 1) ? static_cast<int>(bytes.Byte(pos + 3)) : -1;
        }
        pos += length;
      }
    } else if (block == 0x2C) {
      const int left = static_cast<int>(bytes.Word(pos));
      const int top = static_cast<int>(bytes.Word(pos + 2));
      const int frameWidth = static_cast<int>(bytes.Word(pos + 4));
      const int frameHeight = static_cast<int>(bytes.Word(pos + 6));
      const std::uint32_t frameFlags = bytes.Byte(pos + 8);
      pos += 9;
      // A frame that sticks out enlarges the screen: left 90 and width 20 on a screen of 100 give
      // 110. This keeps the row copies below inside the image.
      const int width = std::max(screenWidth, left + frameWidth);
      const int height = std::max(screenHeight, top + frameHeight);
      CheckSize(width, height);
      QList<QRgb> table =
          (frameFlags & 0x80) ? ReadGifTable(bytes, pos, 2 << (frameFlags & 7)) : globalTable;
      if (table.isEmpty()) ThrowInvalid(QStringLiteral("the GIF has no colour table"));

      const int minCodeSize = static_cast<int>(bytes.Byte(pos++));
      if (minCodeSize < 1 || minCodeSize > 8) {
        ThrowInvalid(QStringLiteral("a GIF code size of %1").arg(minCodeSize));
      }
      QByteArray lzw;
      for (;;) {
        const qint64 length = bytes.Byte(pos++);
        if (length == 0) break;
        bytes.Need(pos, length);
        lzw.append(reinterpret_cast<const char*>(bytes.At(pos)), static_cast<qsizetype>(length));
        pos += length;
      }
      const std::vector<std::uint8_t> pixels =
          DecodeLzw(lzw, minCodeSize, qint64{frameWidth} * frameHeight);

      QImage image(width, height, QImage::Format_Indexed8);
      if (image.isNull()) ThrowOutOfMemory(width, height);
      // What the frame does not cover shows the transparent entry, or the background entry when
      // there is none.
      image.fill(static_cast<uint>(transparent >= 0 ? transparent : backgroundIndex));
      std::vector<int> rows;
      rows.reserve(static_cast<std::size_t>(frameHeight));
      // Interlaced rows arrive in four passes; for 8 rows the order is 0, 4, 2, 6, 1, 3, 5, 7.
      // rows maps each stored row to its place.
      if (frameFlags & 0x40) {
        for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
          for (int y = start; y < frameHeight; y += step) rows.push_back(y);
        }
      } else {
        for (int y = 0; y < frameHeight; ++y) rows.push_back(y);
      }
      // A frame without pixels leaves the screen as it is.
      for (int i = 0; i < frameHeight && frameWidth > 0; ++i) {
        std::memcpy(image.scanLine(top + rows[static_cast<std::size_t>(i)]) + left,
                    pixels.data() + static_cast<std::size_t>(i) * frameWidth,
                    static_cast<std::size_t>(frameWidth));
      }
      // Pixels and transparent may hold any byte, even one past the file's own table, so all 256
      // entries must exist.
      table.resize(256, qRgb(0, 0, 0));
      if (transparent >= 0)
        table[transparent] = qRgba(0, 0, 0, 0) | (table[transparent] & 0xFFFFFF);
      image.setColorTable(table);
      return image;
    } else if (block == 0x3B) {
      ThrowInvalid(QStringLiteral("the GIF holds no image"));
    } else {
      ThrowInvalid(QStringLiteral("an unknown GIF block"));
    }
  }
}

}  // namespace qor::decoders
