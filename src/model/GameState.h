#pragma once
// The record of the chosen and open game, the per-picture placement records and the numbering
// of modes, slots and container entries that every part of the editor shares.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/RxEntry.h"
#include "model/SlotPalette.h"
#include "platform/Twips.h"

namespace qor {

// The nine mode buttons of the main window.
enum class EditorMode : int {
  Background = 1,
  Buttons = 2,
  Logo = 3,
  LeftDecoration = 4,
  RightDecoration = 5,
  Mousepointer = 6,
  RizEzeziLogo = 7,
  ButtonText = 8,
  Preview = 9,
};

// Slots index the placement records, the picture buffers and the palettes alike.
constexpr int kSlotCount = 16;
constexpr int kScratchSlot = 0;  // preparation of other container pictures; base palette
constexpr int kBackgroundSlot = 1;
constexpr int kButtonsSlot = 2;
constexpr int kLogoSlot = 3;
constexpr int kLeftDecorationSlot = 4;
constexpr int kRightDecorationSlot = 5;
constexpr int kMousepointerSlot = 6;
constexpr int kRizEzeziLogoSlot = 7;
constexpr int kPreviewSlot = 8;    // preview picture; final game palette
constexpr int kWorkingOffset = 8;  // slot n + 8 holds the blended copy of slot n
constexpr int kFirstPictureSlot = 1;
constexpr int kLastPictureSlot = 7;

// Slots 1 to 7 hold the editable pictures, each with a canvas.
constexpr bool IsPictureSlot(int slot) {
  return slot >= kFirstPictureSlot && slot <= kLastPictureSlot;
}

// Index 8 of the per-slot flags stands for the button text colours.
constexpr int kTextColoursFlag = 8;

// Container entries from this one on are the game's other pictures, read only while a game
// is prepared for its first use.
constexpr int kFirstPreparedEntry = 24;

inline const QString kEditionOrn = QStringLiteral("ORN");
inline const QString kEditionZar = QStringLiteral("ZAR");
inline const QString kEditionUnknown = QStringLiteral("Unknown");

// The slot a container entry feeds in the given edition, or -1 for an entry never read as
// an editable picture.
int SlotForEntry(int entry, const QString& edition);

// Placement of one picture, in twips at 100 % zoom.
struct PictureSlot {
  float CanvasLeft = 0;
  float CanvasTop = 0;
  float CanvasWidth = 0;
  float CanvasHeight = 0;
  PackedColour CanvasColor = 0;
  std::uint8_t CanvasColorIndex = 0;
  float TargetLeft = 0;
  float TargetTop = 0;
  float TargetWidth = 0;
  float TargetHeight = 0;
  float SourceLeft = 0;
  float SourceTop = 0;
  float SourceWidth = 0;
  float SourceHeight = 0;
  float ScrollX = 0;
  float ScrollY = 0;
  float ScrollSet = 0;
  // Wider than a byte, so a scratch read of a container with more than 256 entries fits.
  std::int32_t EntryIndex = 0;
  bool TransparencyAllowed = false;
};

// Whether two records place their pictures alike: every field but where the view is scrolled,
// which is the view's business.
bool SamePlacement(const PictureSlot& a, const PictureSlot& b);

// Per-slot flags, index n for slot n (1 to 8); index 0 is the aggregate where one is kept.
using SlotFlags = std::array<bool, 9>;

struct GameState {
  QString GameFolder;  // ends in "/"; empty when none is chosen
  QString ContainerPath;
  // The 800 x 600 menu lives in "guimain.rx"; the state and style files record it so.
  bool LowResolutionMenu() const {
    return ContainerPath.contains(QStringLiteral("guimain.rx"), Qt::CaseInsensitive);
  }
  QString PalettePath;
  QString Edition;     // "ORN", "ZAR", "Unknown" or empty
  QString Resolution;  // "Low" or "High"
  bool GameOpen = false;
  bool FirstOpen = false;
  bool GameRemapped = false;
  bool PixelsRemapped = false;
  bool BlendNeeded = false;
  // The Blend command is offered: something changed since opening or since the last blend.
  bool BlendOffered = false;
  // The placement Distribute Selection left: while its slot keeps it, nothing is left to tile,
  // select or resize there, even where a canvas of part pixels compares otherwise.
  struct DistributedPlacement {
    int Slot = 0;
    PictureSlot Record;
    int PictureWidth = 0;
    int PictureHeight = 0;
  };
  std::optional<DistributedPlacement> Distributed;
  bool PreviewActive = false;
  std::int16_t CurrentSlot = 0;
  std::int16_t ZoomLevel = 0;
  std::vector<RxEntry> ContainerIndex;
  SlotPalette FilePalette{};
  SlotFlags PictureChanged{};
  SlotFlags SaveNeeded{};
  SlotFlags GameModified{};
  SlotFlags ReloadAllowed{};
  SlotFlags FromGame{};

  // Slot n (1 to 8) has changes the game does not hold yet.
  bool HasUnsavedChanges(int n) const {
    const auto i = static_cast<std::size_t>(n);
    return !FromGame.at(i) && (SaveNeeded.at(i) || PictureChanged.at(i));
  }
  // Some slot or the button text colours hold changes not yet in the game. An edit since the
  // last blend counts too: clearing, resizing or moving a picture leaves its slot marked as
  // the game's own until the next blend, and closing then lost the edit without a word.
  bool HasUnsavedStyle() const {
    if (BlendNeeded && PictureChanged[0]) return true;
    for (int n = 1; n <= kTextColoursFlag; ++n) {
      if (HasUnsavedChanges(n)) return true;
    }
    return false;
  }
};

}  // namespace qor
