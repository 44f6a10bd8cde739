// The Preview mode on an opened sample game: the pictures are blended first, then the menu is
// composed with the edition's lettering.

#include <gtest/gtest.h>

#include <cstring>

#include "GameFixture.h"
#include "engine/PictureBuffers.h"

namespace qor::test {
namespace {

class PreviewModeTest : public GameFixture {};

TEST_F(PreviewModeTest, AnUnchangedGameIsBlendedAndComposed) {
  Open(MakeGame(QString(kEditionZar)));
  ASSERT_TRUE(app.Game.BlendNeeded);
  SwitchMode(app, EditorMode::Preview);
  EXPECT_FALSE(app.Game.BlendNeeded);
  EXPECT_TRUE(app.Game.PreviewActive);
  EXPECT_TRUE(ui.busy.contains(app.Language[TextId::BusyBlending]));
  EXPECT_EQ(ui.busy.last(), app.Language[TextId::BusyBuildingPreview]);
  EXPECT_FALSE(ui.busyShown);

  const PictureBuffer& menu = app.Buffer(kPreviewSlot);
  const PictureBuffer& background = app.Buffer(kBackgroundSlot + kWorkingOffset);
  ASSERT_EQ(menu.Width(), background.Width());
  ASSERT_EQ(menu.Height(), background.Height());
  // The lettering on the first button is drawn in the edition's text entries.
  const int top = app.Buffer(kLogoSlot + kWorkingOffset).Height() + 150;
  int lettering = 0;
  for (int y = top; y < top + 14; ++y) {
    for (int x = 0; x < menu.Width(); ++x) {
      const int entry = menu.At(x, y);
      if (entry >= 231 && entry <= 234) ++lettering;
    }
  }
  EXPECT_GT(lettering, 100);
  EXPECT_TRUE(app.TextTemplate.IsEmpty());
  // Back in a picture mode and to the preview again: nothing to blend this time.
  SwitchMode(app, EditorMode::Background);
  const qsizetype busyTexts = ui.busy.size();
  SwitchMode(app, EditorMode::Preview);
  EXPECT_EQ(ui.busy.size(), busyTexts + 1);
}

TEST_F(PreviewModeTest, AFailedBlendDrawsNothingAndKeepsBufferEight) {
  Open(MakeGame(QString(kEditionOrn)));
  SwitchMode(app, EditorMode::Preview);
  const PictureBuffer before = app.Buffer(kPreviewSlot);
  ASSERT_FALSE(before.IsEmpty());
  SwitchMode(app, EditorMode::Background);
  InvalidateBlend(app);
  FreeDIB(app, 3);  // a picture the blend needs is gone
  const int draws = ui.previewDraws;
  SwitchMode(app, EditorMode::Preview);
  EXPECT_TRUE(ShownMessage(TextId::BlendFailed, MessageStyle::Critical));
  EXPECT_FALSE(ui.busy.endsWith(app.Language[TextId::BusyBuildingPreview]) && ui.busyShown);
  const PictureBuffer& after = app.Buffer(kPreviewSlot);
  ASSERT_EQ(after.ImageSize(), before.ImageSize());
  EXPECT_EQ(std::memcmp(after.Bits(), before.Bits(), before.ImageSize()), 0);
  EXPECT_TRUE(app.TextTemplate.IsEmpty());
  // The mode still switches, showing buffer 8 as it was.
  EXPECT_TRUE(app.Game.PreviewActive);
  EXPECT_EQ(ui.previewDraws, draws + 1);
}

}  // namespace
}  // namespace qor::test
