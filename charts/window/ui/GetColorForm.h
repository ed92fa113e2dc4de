// The colour dialog of the chart window's object commands: one colour button and OK / Cancel.
#pragma once

#include <QDialog>

#include "platform/canvas/Canvas.h"

class QPushButton;

namespace vx {

class TWin95ColorButton;

class TGetColorForm : public QDialog {
  Q_OBJECT
 public:
  explicit TGetColorForm(QWidget* parent = nullptr);
  void SetColor(TColor color);
  TColor GetColor() const;

  TWin95ColorButton* ColorButton;
  QPushButton *OKButton, *CancelButton;
};

}  // namespace vx
