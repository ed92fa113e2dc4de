// A tool button with a set corner: a small blue triangle in its bottom-right corner; a press
// with the right button on the corner pops up the ratio-set files of the button's extension
// (the current set ticked), and choosing one copies its rows into the button's section and says
// so (OnSelectionChange), so that the tool made next reads them. Any other press is the button's
// own, after which the current set is read again. The hint shows the current set.
#pragma once

#include <QToolButton>
#include <memory>

#include "tools/ratiosets/SelectSetModel.h"

class QMenu;

namespace vx {

class TSelectSetSpeedButton : public QToolButton {
  Q_OBJECT
 public:
  explicit TSelectSetSpeedButton(QWidget* parent = nullptr);
  ~TSelectSetSpeedButton() override;

  const std::string& Extension() const { return model_->Extension(); }
  void SetExtension(const std::string& extension) { model_->SetExtension(extension); }
  const std::string& IniSection() const { return model_->IniSection(); }
  // Reads the section's current set.
  void SetIniSection(const std::string& section);
  void RefreshCurrentSet();
  const std::string& CurrentSet() const { return model_->CurrentSet(); }
  QMenu* PopupMenu() const { return menu_; }
  // Whether a press at (x, y) opens the set list.
  bool InCorner(int x, int y) const { return InSetCorner(width(), height(), x, y); }
  // Fills the pop-up menu with the sets (the press in the corner does this, then shows it).
  void FillMenu();

 signals:
  void OnSelectionChange(TSelectSetSpeedButton* sender);

 protected:
  explicit TSelectSetSpeedButton(std::unique_ptr<TSelectSetModel> model, QWidget* parent);
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void ShowHint();

  std::unique_ptr<TSelectSetModel> model_;
  QMenu* menu_;
};

// The fast Fib time button: a set is three files of one name.
class TSelectFibTimeSpeedButton : public TSelectSetSpeedButton {
  Q_OBJECT
 public:
  explicit TSelectFibTimeSpeedButton(QWidget* parent = nullptr);
};

}  // namespace vx
