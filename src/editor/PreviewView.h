#pragma once
// The menu preview drawn on the view panel's surface at the zoom level, with the view's
// scroll bars moving over it when it is larger than the panel.

#include "app/AppState.h"
#include "editor/CanvasView.h"

namespace qor {

class PreviewView {
 public:
  PreviewView(AppState& app, CanvasView& view) : m_app(app), m_view(view) {}

  // Draws the current slot's buffer (the preview); with resetScrollBars the bars are set up
  // again from the top-left corner.
  void Draw(bool resetScrollBars);

 private:
  AppState& m_app;
  CanvasView& m_view;
  bool m_drawing = false;
};

}  // namespace qor
