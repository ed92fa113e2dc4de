#include "charts/shell/ui/progressForm.h"

#include <QProgressBar>
#include <QVBoxLayout>

namespace vx {

TprogressForm::TprogressForm(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setWindowTitle("Loading...");
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setTextVisible(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ProgressBar1);
  resize(300, 50);
}

void TprogressForm::SetMax(int count) {
  ProgressBar1->setMinimum(0);
  ProgressBar1->setMaximum(count);
  ProgressBar1->setValue(0);
}

void TprogressForm::StepIt() {
  // The bar wraps to its start when it passes the maximum, as a stepped progress bar does.
  const int next = ProgressBar1->value() + 1;
  ProgressBar1->setValue(next > ProgressBar1->maximum() ? ProgressBar1->minimum() : next);
}

}  // namespace vx
