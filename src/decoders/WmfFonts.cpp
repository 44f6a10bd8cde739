/*
 * Finds a scalable system font file to stand in for each PostScript name in a fixed table. The
 * first call to WmfFontFiles() runs FindWmfFonts(), which puts each table row through MatchFont(),
 * and a function-local static keeps the result for later calls. A row that fontconfig cannot
 * answer still gets an entry, with an empty path, so the list matches the table row for row.
 */
#include "decoders/WmfFonts.h"

#include <fontconfig/fontconfig.h>

#include <array>
#include <memory>

namespace qor::decoders {
namespace {

struct PostScriptFont {
  const char* name;
  const char* family;
  int weight;
  int slant;
};

// Symbol has no counterpart among the generic families; its letters still need measuring.
constexpr std::array<PostScriptFont, 13> kPostScriptFonts = {{
    {"Times-Roman", "serif", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN},
    {"Times-Italic", "serif", FC_WEIGHT_REGULAR, FC_SLANT_ITALIC},
    {"Times-Bold", "serif", FC_WEIGHT_BOLD, FC_SLANT_ROMAN},
    {"Times-BoldItalic", "serif", FC_WEIGHT_BOLD, FC_SLANT_ITALIC},
    {"Helvetica", "sans-serif", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN},
    {"Helvetica-Oblique", "sans-serif", FC_WEIGHT_REGULAR, FC_SLANT_OBLIQUE},
    {"Helvetica-Bold", "sans-serif", FC_WEIGHT_BOLD, FC_SLANT_ROMAN},
    {"Helvetica-BoldOblique", "sans-serif", FC_WEIGHT_BOLD, FC_SLANT_OBLIQUE},
    {"Courier", "monospace", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN},
    {"Courier-Oblique", "monospace", FC_WEIGHT_REGULAR, FC_SLANT_OBLIQUE},
    {"Courier-Bold", "monospace", FC_WEIGHT_BOLD, FC_SLANT_ROMAN},
    {"Courier-BoldOblique", "monospace", FC_WEIGHT_BOLD, FC_SLANT_OBLIQUE},
    {"Symbol", "sans-serif", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN},
}};

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// FcFontMatch gives the nearest font rather than insisting on an exact one, so the file may differ
// from the family, weight or slant asked for.
std::string MatchFont(const PostScriptFont& font) {
  const Pattern pattern(FcPatternCreate());
  if (!pattern) return {};
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(font.family));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, font.weight);
  FcPatternAddInteger(pattern.get(), FC_SLANT, font.slant);
  // libwmf opens the file with FreeType and scales it, so a bitmap font will not do.
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  // Both substitutions must come before FcFontMatch: the first applies the fontconfig
  // configuration, which maps generic names such as serif to real families, and the second fills
  // in what is still unset.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  const Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
  FcChar8* file = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) {
    return {};
  }
  // The path belongs to match, which is destroyed on return, so it is copied into the returned
  // string here.
  return reinterpret_cast<const char*>(file);
}

std::vector<WmfFontFile> FindWmfFonts() {
  std::vector<WmfFontFile> files;
  files.reserve(kPostScriptFonts.size());
  for (const PostScriptFont& font : kPostScriptFonts) files.push_back({font.name, MatchFont(font)});
  return files;
}

}  // namespace

const std::vector<WmfFontFile>& WmfFontFiles() {
  static const std::vector<WmfFontFile> files = FindWmfFonts();
  return files;
}

}  // namespace qor::decoders
