#pragma once
// The main window's status bar: thirteen panels for the edition, the canvas and selection
// geometry, the picture size and the colour counts.

#include <QLabel>
#include <QStatusBar>
#include <array>

namespace qor {

class StatusPanels : public QStatusBar {
  Q_OBJECT
 public:
  static constexpr int kPanels = 13;

  explicit StatusPanels(QWidget* parent = nullptr);

  // Panel n, 1 to 13.
  QLabel* Panel(int n) const { return m_panels.at(static_cast<std::size_t>(n - 1)); }

  void SetText(int n, const QString& text);
  // Shows status image number image (0 for none).
  void SetImage(int n, int image);
  int Image(int n) const { return m_images.at(static_cast<std::size_t>(n - 1)); }

 private:
  std::array<QLabel*, kPanels> m_panels{};
  std::array<int, kPanels> m_images{};
};

}  // namespace qor
