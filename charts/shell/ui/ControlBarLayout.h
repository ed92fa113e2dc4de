// The layout of the main window's top control bar: its panels side by side from the left, a
// panel that does not fit on a row going to the next one, and a stretching panel (the live-data
// panel) taking the rest of its row up to the bar's right margin.
#pragma once

#include <QLayout>
#include <QList>

namespace vx {

class TControlBarLayout : public QLayout {
 public:
  explicit TControlBarLayout(QWidget* parent = nullptr);
  ~TControlBarLayout() override;

  // Widget at Index (at the end when Index is out of range); a stretching one ends its row.
  void insertWidget(int index, QWidget* widget, bool stretch = false);
  void addWidget(QWidget* widget, bool stretch) { insertWidget(-1, widget, stretch); }

  void addItem(QLayoutItem* item) override;
  int count() const override { return int(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  void setGeometry(const QRect& rect) override;

 private:
  struct TItem {
    QLayoutItem* Item;
    bool Stretch;
  };
  // Lays the items out in Rect; only measures when Apply is false. The height used.
  int Arrange(const QRect& rect, bool apply) const;
  QList<TItem> items_;
};

}  // namespace vx
