// Picture import of one format, chosen when the harness is built (QOR_FUZZ_PICTURE_FORMAT):
// the decoders tell the format by the bytes, so the input's start is overwritten by the
// format's signature to keep every input in that format's decoder. What decodes is then
// imported into a slot as Load Picture does, its transparency kept for the logo.

#include <QGuiApplication>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string_view>

#include "FuzzSupport.h"
#include "decoders/PictureDecoder.h"
#include "engine/PictureImport.h"

namespace {

using namespace std::string_view_literals;

// The bytes every file of the format starts with. WMF files without the placeable header
// start differently; the harness keeps the placeable kind, whose header leads to the other.
constexpr std::string_view Signature() {
  constexpr std::string_view format = QOR_FUZZ_PICTURE_FORMAT;
  if (format == "bmp") return "BM"sv;
  if (format == "gif") return "GIF89a"sv;
  if (format == "png") return "\x89PNG\r\n\x1a\n"sv;
  if (format == "jpeg") return "\xff\xd8\xff"sv;
  if (format == "ico") return "\0\0\1\0"sv;
  if (format == "wmf") return "\xd7\xcd\xc6\x9a"sv;
  if (format == "emf") return "\1\0\0\0"sv;
  return {};
}
static_assert(!Signature().empty(), "an unknown picture format");

// Slot sizes of a game just opened, so the import's size check has canvases to count.
constexpr float kCanvasTwips = 15.0f * 200;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Metafiles draw text through Qt's fonts, which need a GUI application.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication application(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qor;
  QByteArray bytes = fuzz::Copy(data, size);
  constexpr std::string_view signature = Signature();
  if (bytes.size() < static_cast<qsizetype>(signature.size())) {
    bytes.resize(static_cast<qsizetype>(signature.size()));
  }
  std::memcpy(bytes.data(), signature.data(), signature.size());
  if (std::string_view(QOR_FUZZ_PICTURE_FORMAT) == "emf") {
    // The header record's signature field.
    if (bytes.size() < 44) bytes.resize(44);
    std::memcpy(bytes.data() + 40, " EMF", 4);
  }

  const int slots[] = {kBackgroundSlot, kButtonsSlot, kLogoSlot};
  const int slot = slots[size % 3];
  DecodedPicture decoded;
  try {
    decoded = DecodePictureData(bytes, qRgb(0xC0, 0x80, 0x80),
                                slot >= kLogoSlot ? Transparency::Keep : Transparency::Flatten);
  } catch (const std::exception&) {
    return 0;  // QorError: refused
  }
  if (decoded.picture.IsEmpty()) __builtin_trap();
  if (decoded.transparentEntry < -1 || decoded.transparentEntry > 255) __builtin_trap();

  Model model;
  fuzz::OpenSamplePalette(model, size % 2 ? kEditionZar : kEditionOrn);
  for (int n = kFirstPictureSlot; n <= kLastPictureSlot; ++n) {
    model.Slot(n).CanvasWidth = model.Slot(n).CanvasHeight = kCanvasTwips;
  }
  try {
    ImportPicture(model, slot, std::move(decoded.picture), decoded.transparentEntry);
  } catch (const std::exception&) {
    // QorError: too large for the canvases.
  }
  return 0;
}
