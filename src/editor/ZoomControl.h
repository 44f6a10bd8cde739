#pragma once
// The zoom level on the tools bar: the list of levels, which also takes a typed value, and
// the slider whose handle travels along a rule from 50 % to 200 %.

#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QWidget>

namespace qor {

class ZoomControl : public QWidget {
  Q_OBJECT
 public:
  explicit ZoomControl(QWidget* parent = nullptr);

  // Shows level in the list's text and places the handle for it.
  void ShowLevel(int level);
  void SetTips(const QString& listTip, const QString& handleTip);

  QComboBox* List() const { return m_list; }
  QPushButton* Handle() const { return m_handle; }
  bool Dragging() const { return m_dragging; }
  // Selects the list's whole text, for retyping a refused level.
  void SelectText();

 Q_SIGNALS:
  // Enter in the list, with the text as typed.
  void Entered(const QString& text);
  // A level picked from the list's drop-down.
  void Chosen(const QString& text);
  // The handle was dragged to a new level; Released ends the drag.
  void Dragged(int level);
  void Released();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PlaceHandle();

  QComboBox* m_list;
  QFrame* m_rule;
  QPushButton* m_handle;
  int m_level = 100;
  bool m_dragging = false;
};

}  // namespace qor
