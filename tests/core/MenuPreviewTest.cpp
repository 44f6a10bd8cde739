// The menu composed into buffer 8: every layer in its place and order, keyed layers leaving
// out their entry 0 pixels, faces and background copied whole.

#include <gtest/gtest.h>

#include <QPoint>
#include <QSize>

#include "buttons/MenuPreview.h"
#include "engine/PictureBuffers.h"
#include "platform/DibBlit.h"

namespace qor {
namespace {

constexpr PackedColour kKey = PackColour(255, 0, 255);
// Each layer is drawn in an entry of its own; entry 9 has the key colour too.
constexpr int kBackground = 20, kLogo = 30, kLeft = 40, kRight = 50, kFaces = 60, kNet = 70,
              kPointer = 80, kText = 90, kKeyTwin = 9;

class MenuPreviewTest : public ::testing::Test {
 protected:
  MenuPreviewTest() {
    SlotPalette& final = model.FinalPalette();
    for (int k = 0; k < kPaletteSize; ++k) final[k].SetColour(PackColour(k, 100, 200 - k / 2));
    final[0].SetColour(kKey);
    final[kKeyTwin].SetColour(kKey);
  }

  // A w x h layer of one entry in working buffer n, with the final palette as its table.
  void Layer(int n, int w, int h, int entry) {
    PictureBuffer layer = CreateDIB(model, w, h, 8, kPreviewSlot);
    FillPixels(layer, static_cast<std::uint8_t>(entry));
    model.Buffer(n) = std::move(layer);
  }
  Dib Template(int w, int h) {
    Dib text = CreateDIB(model, w, h, 8, kPreviewSlot);
    FillPixels(text, kText);
    text.At(0, 0) = 0;  // background of the lettering
    return text;
  }
  int At(int x, int y) const { return model.Buffer(kPreviewSlot).At(x, y); }

  void Compose(int backgroundWidth, int logoHeight, const Dib& text, bool net = true) {
    Layer(9, backgroundWidth, 600, kBackground);
    Layer(10, 240, 139, kFaces);
    Layer(11, 101, logoHeight, kLogo);
    Layer(12, 50, 30, kLeft);
    Layer(13, 60, 30, kRight);
    Layer(14, 16, 16, kPointer);
    if (net) {
      Layer(15, 80, 20, kNet);
    } else {
      model.Buffer(15) = PictureBuffer();
    }
    ASSERT_TRUE(ComposeMenuPreview(model, text));
  }

  Model model;
};

TEST_F(MenuPreviewTest, LetteringIsCentredOnTheButtonsWithHalvesToEven) {
  const struct {
    int width;
    int logoHeight;
    QSize text;
    int buttonLeft;
    QPoint text0;
  } cases[] = {
      {800, 100, {203, 14}, 280, {298, 250}},  {800, 100, {200, 17}, 280, {300, 248}},
      {800, 101, {200, 17}, 280, {300, 250}},  {1024, 100, {203, 14}, 392, {410, 250}},
      {1024, 100, {200, 17}, 392, {412, 248}},
  };
  for (const auto& c : cases) {
    const Dib text = Template(c.text.width(), c.text.height());
    Compose(c.width, c.logoHeight, text);
    const int hl = c.logoHeight;
    // The faces, 40 pixels apart, whole.
    for (int b = 0; b < 4; ++b) {
      EXPECT_EQ(At(c.buttonLeft, hl + 140 + 40 * b), kFaces) << c.width;
      EXPECT_EQ(At(c.buttonLeft - 1, hl + 140 + 40 * b), kBackground) << c.width;
      // The lettering starts at its place on every button; its own background shows the face.
      EXPECT_EQ(At(c.text0.x() + 1, c.text0.y() + 40 * b), kText) << c.width << " " << b;
      EXPECT_EQ(At(c.text0.x(), c.text0.y() + 40 * b), kFaces) << c.width << " " << b;
      EXPECT_EQ(At(c.text0.x() - 1, c.text0.y() + 40 * b + 1), kFaces) << c.width;
    }
  }
}

TEST_F(MenuPreviewTest, LayersLieWhereTheGameDrawsThem) {
  Compose(800, 100, Template(203, 14));
  EXPECT_EQ(At(0, 0), kBackground);
  EXPECT_EQ(At(350, 41), kLogo);  // (800 - 101) / 2 = 349.5 -> 350
  EXPECT_EQ(At(349, 41), kBackground);
  EXPECT_EQ(At(10, 145), kLeft);  // 50 / 5
  EXPECT_EQ(At(9, 145), kBackground);
  EXPECT_EQ(At(728, 145), kRight);  // 800 - 12 - 60
  EXPECT_EQ(At(727, 145), kBackground);
  EXPECT_EQ(At(360, 435), kNet);  // (800 - 80) / 2, 100 + 335
  // The pointer on the first button, 230 right of its left edge, 17 below its top.
  EXPECT_EQ(At(510, 257), kPointer);
  EXPECT_EQ(At(509, 257), kFaces);
  EXPECT_EQ(model.Buffer(kPreviewSlot).Width(), 800);
  EXPECT_EQ(model.Buffer(kPreviewSlot).Colours()[kLogo].Red, kLogo);
}

TEST_F(MenuPreviewTest, TransparentEntryPixelsShowWhatLiesBelowExceptOnFacesAndBackground) {
  Layer(9, 800, 600, kBackground);
  Compose(800, 100, Template(203, 14));
  // A logo pixel on entry 0 is left out; one on another entry of the same colour is real and
  // shows, and a face pixel on entry 0 is copied.
  model.Buffer(11).At(0, 0) = 0;
  model.Buffer(11).At(1, 0) = kKeyTwin;
  model.Buffer(10).At(0, 0) = 0;
  model.Buffer(9).At(5, 5) = 0;
  ASSERT_TRUE(ComposeMenuPreview(model, Template(203, 14)));
  EXPECT_EQ(At(350, 41), kBackground);
  EXPECT_EQ(At(351, 41), kKeyTwin);
  EXPECT_EQ(At(280, 240), 0);
  EXPECT_EQ(At(5, 5), 0);
}

TEST_F(MenuPreviewTest, WithoutANetGamesLogoNothingIsDrawnThere) {
  Compose(800, 100, Template(203, 14), false);
  EXPECT_EQ(At(360, 435), kBackground);
}

TEST_F(MenuPreviewTest, WithoutATemplateEverythingButTheLetteringIsDrawn) {
  Compose(800, 100, Dib());
  // Where the first line of lettering would go the face shows; the other layers are there.
  for (int x = 298; x < 298 + 203; ++x) EXPECT_EQ(At(x, 250), kFaces) << x;
  EXPECT_EQ(At(350, 41), kLogo);
  EXPECT_EQ(At(360, 435), kNet);
  EXPECT_EQ(At(510, 257), kPointer);
}

TEST_F(MenuPreviewTest, NoBlendedBackgroundLeavesBufferEightAlone) {
  model.Buffer(kPreviewSlot) = PictureBuffer(7, 7);
  EXPECT_FALSE(ComposeMenuPreview(model, Dib()));
  EXPECT_EQ(model.Buffer(kPreviewSlot).Width(), 7);
}

}  // namespace
}  // namespace qor
