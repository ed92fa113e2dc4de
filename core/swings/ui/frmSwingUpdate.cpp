#include "core/swings/ui/frmSwingUpdate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/swings/ui/ConvertToManualSwingsForm.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/frmNewName.h"
#include "core/services/Services.h"
#include "core/swings/SwingsManager.h"
#include "core/settings/Vxrstate.h"

namespace vx {

TfrmSwingUpdate::TfrmSwingUpdate(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Swing File Update Parameters:");
  setModal(false);
  lblMinBars = new QLabel("Minimum bars:", this);
  lblPercent = new QLabel("Update percent:", this);
  edtMinBars = new QSpinBox(this);
  edtMinBars->setRange(0, 9999);
  edtPercent = new QDoubleSpinBox(this);
  edtPercent->setRange(0, 100);
  edtPercent->setDecimals(2);
  edtPercent->setSingleStep(0.25);
  cmdSelectSwing = new QPushButton("Select Swing", this);
  cmdOK = new QPushButton("OK", this);
  cmdCancel = new QPushButton("Cancel", this);
  cmdOK->setDefault(true);

  auto* fields = new QGridLayout;
  fields->addWidget(lblMinBars, 0, 0);
  fields->addWidget(edtMinBars, 0, 1);
  fields->addWidget(lblPercent, 1, 0);
  fields->addWidget(edtPercent, 1, 1);
  fields->addWidget(cmdSelectSwing, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);

  connect(cmdOK, &QPushButton::clicked, this, [this] { Finish(true); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { Finish(false); });
  connect(cmdSelectSwing, &QPushButton::clicked, this, [this] { SelectSwingClick(); });
}

TfrmSwingUpdate::~TfrmSwingUpdate() {
  if (loop_) loop_->quit();
}

void TfrmSwingUpdate::SetValues(int32_t minBars, float updatePercent) {
  edtMinBars->setValue(minBars);
  edtPercent->setValue(updatePercent);
}

void TfrmSwingUpdate::SetCallbacks(std::function<void()> onOk, std::function<void()> onCancel) {
  onOk_ = std::move(onOk);
  onCancel_ = std::move(onCancel);
}

void TfrmSwingUpdate::SetSelectSwingEnabled(bool value) { cmdSelectSwing->setVisible(value); }

void TfrmSwingUpdate::SelectSwingClick() {
  // The pane's mouse mode 8: the next click on the chart picks the swing.
  if (manager_ && manager_->GetState()) manager_->GetState()->MouseMode = vx::mmSelectSwingToUpdate;
}

void TfrmSwingUpdate::PickSwingAtBar(int32_t barNo) {
  if (!manager_) return;
  // The manager's answer also ends the pick mode.
  edtPercent->setValue(manager_->GetSwingPercentAt(true, barNo));
}

float TfrmSwingUpdate::GetUpdatePercent() const { return float(edtPercent->value()); }
int32_t TfrmSwingUpdate::GetMinBars() const { return edtMinBars->value(); }

void TfrmSwingUpdate::Finish(bool accepted) {
  std::function<void()> call = accepted ? std::move(onOk_) : std::move(onCancel_);
  onOk_ = onCancel_ = nullptr;
  if (call) call();
  hide();
  if (loop_) loop_->quit();
}

void TfrmSwingUpdate::closeEvent(QCloseEvent* event) {
  if (onOk_ || onCancel_) Finish(false);
  event->accept();
  if (loop_) loop_->quit();
}

void TfrmSwingUpdate::reject() { Finish(false); }

void TfrmSwingUpdate::ShowAndWait() {
  if (loop_) return;  // one question at a time: a second asker gets no answer
  QEventLoop loop;
  loop_ = &loop;
  // Quitting the program while the question is open answers Cancel.
  const auto quitting = connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { Abort(); });
  show();
  raise();
  loop.exec();
  disconnect(quitting);
  loop_ = nullptr;
  onOk_ = onCancel_ = nullptr;
  hide();
}

void TfrmSwingUpdate::Abort() { Finish(false); }

std::optional<std::string> TSwingFileNameDialogQt::AskSwingFileName(int32_t chartNo) {
  TfrmNewName dialog(QApplication::activeWindow());
  dialog.SetupForSwings(chartNo);
  if (ExecModal(dialog) != QDialog::Accepted) return std::nullopt;
  return dialog.txtNewName->text().toStdString();
}

TSwingWindows::TSwingWindows()
    : update_(std::make_unique<TfrmSwingUpdate>()),
      names_(std::make_unique<TSwingFileNameDialogQt>()),
      convert_(std::make_unique<TConvertSwingsDialogQt>()) {}

TSwingWindows::~TSwingWindows() = default;

void TSwingWindows::Provide(TServices& services) {
  services.SwingUpdate = update_.get();
  services.SwingFileName = names_.get();
  services.ConvertSwings = convert_.get();
}

}  // namespace vx
