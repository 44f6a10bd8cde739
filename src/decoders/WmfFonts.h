#pragma once
// The fonts libwmf measures text with. It asks for the 13 standard PostScript fonts by name
// and gives up on text without one; they are answered with the system's own serif, sans and
// monospace fonts of the same weight and slant, found through fontconfig.

#include <string>
#include <vector>

namespace qor::decoders {

struct WmfFontFile {
  const char* postScriptName;
  // The matched font file's full path; empty when fontconfig found none.
  std::string path;
};

// Every PostScript name with its file, looked up once per process; safe from any thread.
const std::vector<WmfFontFile>& WmfFontFiles();

}  // namespace qor::decoders
