// The buttons of a dock beside the chart windows, top to bottom: when the window is too low for
// one column they go on in a second (and third ...) beside it and the dock widens, so that no
// button covers another and none is cut off below.
#pragma once

#include <QLayout>
#include <QList>

namespace vx {

class TDockColumnLayout : public QLayout {
 public:
  explicit TDockColumnLayout(QWidget* parent);
  ~TDockColumnLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  // One button high; as wide as the columns the last height given needs.
  QSize minimumSize() const override;
  QSize sizeHint() const override { return minimumSize(); }
  void setGeometry(const QRect& rect) override;

  // The columns the visible buttons take in a dock of that height.
  int ColumnsFor(int height) const;
  // Columns are counted anew only for a dock at least this many buttons high, and are never
  // more than this many.
  static constexpr int kLowestColumn = 4, kMostColumns = 6;

 private:
  QList<QLayoutItem*> Visible() const;
  QSize Cell() const;  // the largest button
  QList<QLayoutItem*> items_;
  int columns_ = 1;
};

}  // namespace vx
