#include "editor/PreviewView.h"

#include "app/ViewLayout.h"
#include "platform/DibBlit.h"

namespace qor {
namespace {

// Sets up one scroll bar of the preview from scratch or keeps it; returns the visible source
// extent.
int FitBar(QScrollBar* bar, int inner, int extent, double factor, bool reset) {
  const PreviewAxis axis = FitPreviewAxis(inner, extent, factor);
  if (axis.Scrolls) {
    if (reset) {
      bar->setValue(0);
      bar->setMinimum(0);
      bar->setMaximum(axis.Maximum);
      bar->setPageStep(axis.LargeChange);
      bar->setSingleStep(axis.SmallChange);
      bar->setEnabled(true);
    }
    return axis.Visible;
  }
  if (reset) {
    bar->setEnabled(false);
    if (bar->value() != 0) bar->setValue(0);
    // A bar with nothing to scroll shows no thumb.
    bar->setMaximum(0);
  }
  return extent;
}

}  // namespace

void PreviewView::Draw(bool resetScrollBars) {
  // Setting up the bars moves them, which asks for the preview again.
  if (m_drawing) return;
  m_drawing = true;

  // The preview is drawn on the panel itself, in place of the slot's canvas.
  m_view.HideCanvas();
  PanelSurface* surface = m_view.Surface();
  surface->ClearPicture();
  const int slot = m_app.Game.CurrentSlot;
  const PictureBuffer* preview = slot >= 0 && slot < kSlotCount ? &m_app.Buffer(slot) : nullptr;
  if (preview && !preview->IsEmpty()) {
    const double factor = m_app.Game.ZoomLevel / 100.0;
    QScrollBar* horizontal = m_view.HorizontalBar();
    QScrollBar* vertical = m_view.VerticalBar();
    const int sw = FitBar(horizontal, surface->width(), preview->Width(), factor, resetScrollBars);
    const int sh = FitBar(vertical, surface->height(), preview->Height(), factor, resetScrollBars);
    const int dw = RoundHalfEven(factor * sw);
    const int dh = RoundHalfEven(factor * sh);
    if (dw > 0 && dh > 0) {
      Dib view(dw, dh);
      view.Colours() = preview->Colours();
      BlitStretch(view, 0, 0, dw, dh, *preview, horizontal->value(), vertical->value(), sw, sh);
      surface->SetPicture(ToQImage(view).convertToFormat(QImage::Format_RGB32), QPoint(0, 0));
    }
  }
  surface->update();
  m_drawing = false;
}

}  // namespace qor
