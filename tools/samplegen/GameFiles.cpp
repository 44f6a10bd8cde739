/*
 * Builds the bytes of generated game files in memory and writes them to disk. Container fields are
 * little-endian while the palette file's chunk lengths are big-endian, so each format has its own
 * append helper. The builders touch no files; their result can be passed to WriteFile, and
 * failures there surface as exceptions.
 */
#include "samplegen/GameFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace qor::samplegen {
namespace {

// Keeps only the low bytes of the value, lowest first: 800 (0x320) in two bytes becomes 20 03, and
// higher bits are dropped silently.
void AppendLe(QByteArray& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void AppendBe32(QByteArray& out, std::uint32_t value) {
  for (int i = 3; i >= 0; --i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

QByteArray BuildContainer(const std::vector<ContainerEntry>& entries) {
  QByteArray out;
  AppendLe(out, static_cast<std::uint32_t>(entries.size()), 4);
  // Flags for all entries come before the first record, so an absent entry costs one byte and has
  // no record.
  for (const ContainerEntry& entry : entries) out.append(entry.present ? '\1' : '\0');
  for (const ContainerEntry& entry : entries) {
    if (!entry.present) continue;
    AppendLe(out, static_cast<std::uint32_t>(entry.width), 2);
    AppendLe(out, static_cast<std::uint32_t>(entry.height), 2);
    AppendLe(out, static_cast<std::uint32_t>(entry.value1), 4);
    AppendLe(out, static_cast<std::uint32_t>(entry.value2), 4);
    const auto size = static_cast<std::size_t>(entry.width) * static_cast<std::size_t>(entry.height);
    // Without this check the append below could read past the end of the pixels.
    if (entry.pixels.size() != size) throw std::invalid_argument("pixel count differs from size");
    out.append(reinterpret_cast<const char*>(entry.pixels.data()), static_cast<qsizetype>(size));
  }
  return out;
}

QByteArray BuildPaletteFile(const PaletteColours& colours, const QByteArray& formType) {
  QByteArray body;
  // A tiny picture body; the editor never reads it.
  for (int i = 0; i < 64; ++i) body.append(static_cast<char>(i));

  QByteArray out("FORM");
  AppendBe32(out, 0);  // patched below
  out.append(formType.left(4));
  out.append("BMHD");
  AppendBe32(out, 20);
  QByteArray header(20, '\0');
  header[0] = 0; header[1] = 8;    // width 8
  header[2] = 0; header[3] = 8;    // height 8
  header[8] = 8;                   // planes
  out.append(header);
  out.append("CMAP");
  AppendBe32(out, 768);
  for (const PackedColour colour : colours) {
    out.append(static_cast<char>(RedOf(colour)));
    out.append(static_cast<char>(GreenOf(colour)));
    out.append(static_cast<char>(BlueOf(colour)));
  }
  out.append("BODY");
  AppendBe32(out, static_cast<std::uint32_t>(body.size()));
  out.append(body);
  // The length leaves out the FORM tag and the length field itself. With 256 colours and a
  // four-byte type, 888 bytes in total give 880, stored as 00 00 03 70.
  const auto formLength = static_cast<std::uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<char>((formLength >> (8 * (3 - i))) & 0xFF);
  return out;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    throw std::runtime_error(("cannot write " + path).toStdString());
  }
}

}  // namespace qor::samplegen
