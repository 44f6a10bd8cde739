// The editor's state file in a game folder: read, and written back byte for byte.

#include <cstdint>
#include <exception>

#include "FuzzSupport.h"
#include "gamefiles/StateFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qor;
  const QByteArray bytes = fuzz::Copy(data, size);
  try {
    const StateFile state = StateFile::FromBytes(bytes);
    if (state.ToBytes() != bytes.left(StateFile::kSize)) __builtin_trap();
  } catch (const std::exception&) {
    // QorError: too short.
  }
  return 0;
}
