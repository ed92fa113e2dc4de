// "Pivot Labels": the floating palette of the pivot-label tool with its roll-up title bar. One
// label button is down at a time and makes the tool that stamps its caption; "Hot pivots" snaps
// clicks to the primary pivots; "Close" ends the tool.
#pragma once

#include <QWidget>
#include <array>

#include "core/services/ToolServices.h"
#include "tools/labels/LabelPalettes.h"

class QPushButton;
class QToolButton;

namespace vx {

class TVxRollBar;

class TfrmPivotLabels : public QWidget, public IPivotLabelsForm {
  Q_OBJECT
 public:
  explicit TfrmPivotLabels(ILabelPaletteHost& host, QWidget* parent = nullptr);
  ~TfrmPivotLabels() override;

  TPivotLabelsPalette& Model() { return model_; }
  QToolButton* Button(int i) const { return buttons_[size_t(i)]; }
  QToolButton* HotPivotsButton() const { return hotPivots_; }
  QPushButton* CloseButton() const { return close_; }

  // ---- IPivotLabelsForm ----
  void ShowAt(int screenX, int screenY) override;
  void Hide() override { hide(); }
  bool IsShown() const override { return isVisible(); }
  void RollDownIfLow() override;
  void SetHotPivots(bool down) override;

  // The buttons as the model holds them.
  void Refresh();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  TPivotLabelsPalette model_;
  TVxRollBar* rollBar_;
  std::array<QToolButton*, kPivotLabelButtons> buttons_{};
  QToolButton* hotPivots_;
  QPushButton *help_, *close_;
  bool session_ = false;
};

}  // namespace vx
