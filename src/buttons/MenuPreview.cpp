/*
 * Paints the main menu layer by layer into a local picture and moves it into the preview buffer
 * once complete. BuildMenuPreview makes the lettering, has ComposeMenuPreview draw it with the
 * working pictures, then frees it. Later layers cover earlier ones, so the drawing order matters.
 */
#include "buttons/MenuPreview.h"

#include <exception>

#include "buttons/TextTemplate.h"
#include "engine/PictureBuffers.h"
#include "platform/DibBlit.h"
#include "platform/Twips.h"

namespace qor {
namespace {

constexpr int kButtonWidth = 240;
constexpr int kButtonHeight = 34;
constexpr int kButtonPitch = 40;  // between the buttons on the menu
constexpr int kFacePitch = 35;    // between the faces in the button texture
constexpr int kButtonCount = 4;
constexpr int kPointerOffset = 230;  // the pointer rests on the first button

int Round(double value) { return RoundHalfEven(value); }

}  // namespace

bool ComposeMenuPreview(Model& model, const Dib& textTemplate) {
  const PictureBuffer& background = model.Buffer(kBackgroundSlot + kWorkingOffset);
  if (background.IsEmpty()) return false;
  const int wb = background.Width();
  const int hb = background.Height();

  PictureBuffer menu = CreateDIB(model, wb, hb, 8, kPreviewSlot);
  // Entry 0 is the game's transparent entry; its colour only shows the user where it is.
  auto keyed = [&menu](const Dib& layer, int x, int y) {
    if (!layer.IsEmpty()) BlitKeyed(menu, x, y, layer, 0, 0, layer.Width(), layer.Height(), 0);
  };

  BlitCopy(menu, 0, 0, background, 0, 0, wb, hb);
  const PictureBuffer& logo = model.Buffer(kLogoSlot + kWorkingOffset);
  // The logo's height shifts everything below it: at 120 the decorations start at 165, the buttons
  // at 260, 300, 340 and 380.
  const int hl = logo.Height();
  keyed(logo, Round((wb - logo.Width()) / 2.0), 41);
  const PictureBuffer& left = model.Buffer(kLeftDecorationSlot + kWorkingOffset);
  keyed(left, Round(left.Width() / 5.0), hl + 45);
  const PictureBuffer& right = model.Buffer(kRightDecorationSlot + kWorkingOffset);
  const double w = right.Width();
  // Mirrors the left margin of a fifth of the picture's width: 100 wide in 800 starts at 680 and
  // ends 20 short of the edge.
  keyed(right, Round(wb - w / 5.0 - w), hl + 45);

  const int buttonLeft = Round((wb - kButtonWidth) / 2.0);
  const PictureBuffer& faces = model.Buffer(kButtonsSlot + kWorkingOffset);
  if (!faces.IsEmpty()) {
    for (int b = 0; b < kButtonCount; ++b) {
      BlitCopy(menu, buttonLeft, hl + 140 + kButtonPitch * b, faces, 0, kFacePitch * b,
               kButtonWidth, kButtonHeight);
    }
  }
  const PictureBuffer& net = model.Buffer(kRizEzeziLogoSlot + kWorkingOffset);
  keyed(net, Round((wb - net.Width()) / 2.0), hl + 335);

  if (!textTemplate.IsEmpty()) {
    const int wt = textTemplate.Width();
    const int ht = textTemplate.Height();
    // Starts from the unrounded button position so that rounding happens once: 803 wide with text
    // 101 wide gives 351, while buttonLeft, already rounded to 282, would lead to 352.
    const int x = Round((wb - kButtonWidth) / 2.0 + (kButtonWidth - wt) / 2.0);
    const int y = Round((kButtonHeight - ht) / 2.0 + hl + 140);
    for (int b = 0; b < kButtonCount; ++b) keyed(textTemplate, x, y + kButtonPitch * b);
  }
  keyed(model.Buffer(kMousepointerSlot + kWorkingOffset),
        Round((wb - kButtonWidth) / 2.0 + kPointerOffset), hl + 157);

  FreeDIB(model, kPreviewSlot);
  model.Buffer(kPreviewSlot) = std::move(menu);
  return true;
}

bool BuildMenuPreview(Model& model) {
  // A template that cannot be made costs the lettering, not the rest of the menu.
  try {
    BuildTextTemplate(model);
  } catch (const std::exception&) {
    FreeTextTemplate(model);
  }
  ComposeMenuPreview(model, model.TextTemplate);
  FreeTextTemplate(model);
  // Tests the buffer, not the result of composing, so an earlier preview still counts when there
  // is no background.
  return !model.Buffer(kPreviewSlot).IsEmpty();
}

}  // namespace qor
