/*
 * Rebuilds a slot's picture and rewrites the slot record to match. Each rebuild first takes its
 * pixels from the current picture, into a scaled buffer or a tile cut from the selection, and only
 * then frees the slot's buffer and creates the new one. The record's rectangles are in twips and
 * the buffers in pixels, so kPx and kPy convert between them. The change flags are raised last,
 * once the new picture and record are complete.
 */
#include "engine/ResizeTile.h"

#include <cmath>
#include <cstdint>

#include "engine/PictureBuffers.h"
#include "platform/DibBlit.h"
#include "platform/QorError.h"
#include "platform/Twips.h"

namespace qor {
namespace {

constexpr float kPx = kTwipsPerPixelX;
constexpr float kPy = kTwipsPerPixelY;

// Without a picture the scale factors divide by zero, so the caller's trap gets a plain error.
const PictureBuffer& PictureOf(const Model& model, int slot) {
  const PictureBuffer& picture = model.Buffer(slot);
  if (picture.IsEmpty()) {
    throw QorError(kErrInvalidPicture, QStringLiteral("Slot %1 has no picture").arg(slot));
  }
  return picture;
}

// Index 0 is raised along with any slot's own flag. The checked at() comes first, so a slot out of
// range throws before either is set.
void MarkChanged(Model& model, int slot) {
  model.Game.PictureChanged.at(static_cast<std::size_t>(slot)) = true;
  model.Game.PictureChanged[0] = true;
}

// The selection at its own size in a buffer of its own.
struct Tile {
  PictureBuffer Pixels;
  int Width = 0;
  int Height = 0;
};

// Must run before the slot's buffer is freed and its Source fields are rewritten, since it reads
// both.
Tile CopySelection(const Model& model, int slot) {
  const PictureBuffer& picture = PictureOf(model, slot);
  const PictureSlot& record = model.Slot(slot);
  Tile tile;
  tile.Width = RoundHalfEven(record.SourceWidth / kPx);
  tile.Height = RoundHalfEven(record.SourceHeight / kPy);
  tile.Pixels = CreateDIB(model, tile.Width, tile.Height, 8, slot);
  BlitCopy(tile.Pixels, 0, 0, picture, RoundHalfEven(record.SourceLeft / kPx),
           RoundHalfEven(record.SourceTop / kPy), tile.Width, tile.Height);
  return tile;
}

}  // namespace

int RoundUp(double x) {
  // Floor keeps the remainder from being negative: 2.25 leaves 0.25 and gives 3, while 3.0 leaves
  // nothing and stays 3.
  const double whole = std::floor(x);
  const int i = static_cast<int>(whole);
  return static_cast<float>(x - whole) != 0.0f ? i + 1 : i;
}

void ResizePicture(Model& model, int slot, ResizeMode mode) {
  const PictureBuffer& picture = PictureOf(model, slot);
  PictureSlot& record = model.Slot(slot);
  const int width = picture.Width();
  const int height = picture.Height();

  // How many times larger than the canvas the picture is on each axis.
  const float fx = (static_cast<float>(width) * kPx) / record.CanvasWidth;
  const float fy = (static_cast<float>(height) * kPy) / record.CanvasHeight;
  float s = 0;
  // Fill divides by the smaller ratio, Fit by the larger. A 200 x 100 pixel picture on a 100 x 100
  // canvas has fx 2 and fy 1: Fill keeps 200 x 100, Fit gives 100 x 50.
  if (mode == ResizeMode::Fill) {
    s = fx >= fy ? 1.0f / fy : 1.0f / fx;
  } else {
    s = fx > fy ? 1.0f / fx : 1.0f / fy;
  }
  const int nw = RoundHalfEven(static_cast<double>(s * static_cast<float>(width)));
  const int nh = RoundHalfEven(static_cast<double>(s * static_cast<float>(height)));

  // picture refers to the slot's own buffer, so the stretch must finish in a separate one before
  // FreeDIB.
  PictureBuffer scaled = CreateDIB(model, nw, nh, 8, slot);
  BlitStretch(scaled, 0, 0, nw, nh, picture, 0, 0, width, height);
  FreeDIB(model, slot);
  model.Buffer(slot) = CreateDIB(model, nw, nh, 8, slot);
  BlitCopy(model.Buffer(slot), 0, 0, scaled, 0, 0, nw, nh);

  record.TargetLeft = record.CanvasLeft;
  record.TargetTop = record.CanvasTop;
  record.SourceLeft = 0;
  record.SourceTop = 0;
  record.ScrollSet = 0;
  const float scaledWidth = static_cast<float>(nw) * kPx;
  const float scaledHeight = static_cast<float>(nh) * kPy;
  // Capped by the picture as well as the canvas, so a Fit result shorter than the canvas is not
  // read past its edge.
  record.SourceWidth = scaledWidth < record.CanvasWidth ? scaledWidth : record.CanvasWidth;
  record.TargetWidth = record.SourceWidth;
  record.SourceHeight = scaledHeight < record.CanvasHeight ? scaledHeight : record.CanvasHeight;
  record.TargetHeight = record.SourceHeight;
  MarkChanged(model, slot);
}

void TileSelection(Model& model, int slot) {
  const Tile tile = CopySelection(model, slot);
  PictureSlot& record = model.Slot(slot);
  // A canvas 250 pixels wide and a tile of 100 give 2.5, so 3 columns and a picture 300 wide.
  const int nx = RoundUp((record.CanvasWidth / kPx) / static_cast<float>(tile.Width));
  const int ny = RoundUp((record.CanvasHeight / kPy) / static_cast<float>(tile.Height));

  FreeDIB(model, slot);
  model.Buffer(slot) = CreateDIB(model, nx * tile.Width, ny * tile.Height, 8, slot);
  PictureBuffer& picture = model.Buffer(slot);
  for (int i = 0; i < ny; ++i) {
    for (int j = 0; j < nx; ++j) {
      BlitCopy(picture, tile.Width * j, tile.Height * i, tile.Pixels, 0, 0, tile.Width,
               tile.Height);
    }
  }

  record.TargetLeft = record.CanvasLeft;
  record.TargetTop = record.CanvasTop;
  record.TargetWidth = record.CanvasWidth;
  record.TargetHeight = record.CanvasHeight;
  // Half the overhang lies on each side: 300 pixels over a canvas of 250 start 25 pixels in,
  // stored as twips.
  record.SourceLeft = (kPx * static_cast<float>(picture.Width()) - record.CanvasWidth) / 2;
  record.SourceTop = (kPy * static_cast<float>(picture.Height()) - record.CanvasHeight) / 2;
  record.SourceWidth = record.CanvasWidth;
  record.SourceHeight = record.CanvasHeight;
  record.ScrollSet = 0;
  MarkChanged(model, slot);
}

void DistributeSelection(Model& model, int slot) {
  const Tile tile = CopySelection(model, slot);
  PictureSlot& record = model.Slot(slot);
  // n copies and n + 1 gaps of a fifth fill the canvas when n = (c - t/5) / (t + t/5). A tile of
  // 100 on 512 pixels gives 492 / 120 = 4.1, so 4 copies.
  const double tw = tile.Width;
  const double th = tile.Height;
  const double cw = record.CanvasWidth / kPx;
  const double ch = record.CanvasHeight / kPy;

  // At least a fifth of the tile between copies and at the edges.
  const auto nx = static_cast<std::int16_t>(RoundHalfEven((cw - tw / 5) / (tw + tw / 5)));
  const auto ny = static_cast<std::int16_t>(RoundHalfEven((ch - th / 5) / (th + th / 5)));
  // The leftover is shared by the inner gaps and both edges: 112 / 5 = 22.4, rounded to 22.
  const int gx = RoundHalfEven((cw - nx * tw) / (nx + 1));
  const int gy = RoundHalfEven((ch - ny * th) / (ny + 1));
  // Worked out from the rounded gap, so the rounding remainder goes to the edges: (112 - 3 * 22) /
  // 2 = 23.
  const int ox = RoundHalfEven((cw - nx * tw - (nx - 1) * gx) / 2);
  const int oy = RoundHalfEven((ch - ny * th - (ny - 1) * gy) / 2);

  FreeDIB(model, slot);
  model.Buffer(slot) = CreateDIB(model, RoundHalfEven(cw), RoundHalfEven(ch), 8, slot);
  // Has to precede the copies, which it would otherwise paint over; the gaps keep this colour.
  FillDIB(model, slot, record.CanvasColorIndex);
  PictureBuffer& picture = model.Buffer(slot);
  for (int i = 0; i < ny; ++i) {
    for (int j = 0; j < nx; ++j) {
      BlitCopy(picture, (tile.Width + gx) * j + ox, (tile.Height + gy) * i + oy, tile.Pixels, 0, 0,
               tile.Width, tile.Height);
    }
  }

  record.TargetLeft = record.CanvasLeft;
  record.TargetTop = record.CanvasTop;
  record.TargetWidth = record.CanvasWidth;
  record.TargetHeight = record.CanvasHeight;
  record.SourceLeft = 0;
  record.SourceTop = 0;
  record.SourceWidth = record.CanvasWidth;
  record.SourceHeight = record.CanvasHeight;
  record.ScrollSet = 0;
  MarkChanged(model, slot);
}

}  // namespace qor
