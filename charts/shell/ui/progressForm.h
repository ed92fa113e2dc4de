// The small "Loading..." window that shows progress while a workspace opens its windows.
#pragma once

#include <QWidget>

class QProgressBar;

namespace vx {

class TprogressForm : public QWidget {
  Q_OBJECT
 public:
  explicit TprogressForm(QWidget* parent = nullptr);

  void SetMax(int count);
  void StepIt();

  QProgressBar* ProgressBar1 = nullptr;
};

}  // namespace vx
