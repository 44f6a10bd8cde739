// The container's pictures read into their slots as opening and preparing a game read them:
// the index, then each entry's pixels moved by the base palette, counted and given a canvas
// colour. The inputs of odd length are read as a "ZAR" game, whose slots differ.

#include <algorithm>
#include <cstdint>
#include <exception>

#include "FuzzSupport.h"
#include "gamefiles/SpriteContainer.h"

namespace {

// Enough entries for every editable slot and a few prepared ones.
constexpr int kEntriesRead = 28;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qor;
  const QByteArrayView bytes = fuzz::View(data, size);
  std::optional<std::vector<RxEntry>> index;
  try {
    index = ReadContainerIndex(bytes);
  } catch (const std::exception&) {
    return 0;
  }
  if (!index) return 0;

  Model model;
  fuzz::OpenSamplePalette(model, size % 2 ? kEditionZar : kEditionOrn);
  model.Game.ContainerIndex = std::move(*index);
  const int entries =
      std::min<int>(static_cast<int>(model.Game.ContainerIndex.size()), kEntriesRead);
  for (int entry = 0; entry < entries; ++entry) {
    const int editable = entry < kFirstPreparedEntry ? SlotForEntry(entry, model.Game.Edition) : -1;
    const int slot = editable >= 0 ? editable : kScratchSlot;
    SetupSlot(model, slot, entry);
    model.Game.CurrentSlot = slot;
    RestoreImage(model, slot, bytes);
  }
  return 0;
}
