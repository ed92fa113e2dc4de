/*
 * Runs a non-modal window as a blocking question: ShowAndWait spins a nested event loop while the
 * chart can still be clicked. The caller sets values and callbacks first, because both callbacks
 * are cleared when the question ends. The buttons, Esc and Abort go through Finish, which runs at
 * most one callback, hides the window and quits the loop. Picking a swing and the tool session are
 * two flags that Closed undoes, whichever way the window goes away. TSwingWindows owns the dialogs
 * and lends plain pointers to the services.
 */
#include "core/swings/ui/frmSwingUpdate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QFrame>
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
  lblPercent = new QLabel("Swing Update Percent:", this);
  lblMinBars = new QLabel("Minimum Number Bars:", this);
  edtPercent = new QDoubleSpinBox(this);
  edtPercent->setObjectName("txtUpdatePct");
  edtPercent->setRange(0, 100);
  edtPercent->setDecimals(2);
  edtPercent->setSingleStep(0.25);
  edtMinBars = new QSpinBox(this);
  edtMinBars->setObjectName("txtMinBars");
  edtMinBars->setRange(0, 9999);
  cmdSelectSwing = new QPushButton("Select Swing", this);
  cmdSelectSwing->setObjectName("SelectSwingButton");
  cmdSelectSwing->setToolTip("Click a bar inside a swing on the chart to use its size");
  lblNote = new QLabel(
      "By default, VX uses the same minimum \n"
      "percent and minimum number of bars \n"
      "when updating a swing file that were \n"
      "used when the swing file was initially \n"
      "created. To use a different set of \n"
      "parameters, enter them here.",
      this);
  lblNote->setFrameShape(QFrame::StyledPanel);
  lblNote->setMargin(6);
  cmdOK = new QPushButton("OK", this);
  cmdCancel = new QPushButton("Cancel", this);
  cmdOK->setDefault(true);

  auto* fields = new QGridLayout;
  fields->addWidget(lblPercent, 0, 0);
  fields->addWidget(edtPercent, 0, 1);
  fields->addWidget(cmdSelectSwing, 0, 2);
  fields->addWidget(lblMinBars, 1, 0);
  fields->addWidget(edtMinBars, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(lblNote);
  layout->addLayout(buttons);

  connect(cmdOK, &QPushButton::clicked, this, [this] { Finish(true); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { Finish(false); });
  connect(cmdSelectSwing, &QPushButton::clicked, this, [this] { SelectSwingClick(); });
  // A click into either field ends a pick in progress.
  for (QAbstractSpinBox* field : {static_cast<QAbstractSpinBox*>(edtPercent),
                                  static_cast<QAbstractSpinBox*>(edtMinBars)}) {
    // A click on the text goes to the line edit inside the spin box, a click on the arrows to the
    // spin box itself, so both need the filter.
    field->installEventFilter(this);
    if (QLineEdit* edit = field->findChild<QLineEdit*>()) edit->installEventFilter(this);
  }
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

void TfrmSwingUpdate::SetMainWindowHooks(std::function<void()> beginToolSession,
                                         std::function<void()> endToolSession,
                                         std::function<void(bool on)> pickCursor) {
  beginSession_ = std::move(beginToolSession);
  endSession_ = std::move(endToolSession);
  pickCursor_ = std::move(pickCursor);
}

// Passing true repeatedly begins one session, since the flag is checked first. Passing false hides
// the button but leaves a running session to Closed.
void TfrmSwingUpdate::SetSelectSwingEnabled(bool value) {
  cmdSelectSwing->setVisible(value);
  if (value && !toolSession_) {
    toolSession_ = true;
    if (beginSession_) beginSession_();
  }
}

void TfrmSwingUpdate::SelectSwingClick() {
  // The pane's mouse mode 8: the next click on the chart picks the swing.
  if (!manager_ || !manager_->GetState()) return;
  manager_->GetState()->MouseMode = vx::mmSelectSwingToUpdate;
  picking_ = true;
  if (pickCursor_) pickCursor_(true);
}

// Can be called with no pick running: the cursor hook is then skipped.
void TfrmSwingUpdate::EndPick() {
  if (picking_ && pickCursor_) pickCursor_(false);
  picking_ = false;
  // The mode is reset only while it is still the picking mode, so another tool chosen in the
  // meantime is not overwritten.
  if (manager_ && manager_->GetState() &&
      manager_->GetState()->MouseMode == vx::mmSelectSwingToUpdate)
    manager_->GetState()->MouseMode = vx::mmArrow;
}

bool TfrmSwingUpdate::eventFilter(QObject* watched, QEvent* event) {
  // The press is observed, not consumed: it goes on to the base class and the field still gets its
  // click.
  if (event->type() == QEvent::MouseButtonPress) EndPick();
  return QDialog::eventFilter(watched, event);
}

void TfrmSwingUpdate::PickSwingAtBar(int32_t barNo) {
  if (!manager_) return;
  // The size of the primary swing holding the bar; the manager's answer ends the mode too.
  edtPercent->setValue(manager_->Measures().GetSwingPercentAt(true, barNo));
  EndPick();
}

float TfrmSwingUpdate::GetUpdatePercent() const { return float(edtPercent->value()); }
int32_t TfrmSwingUpdate::GetMinBars() const { return edtMinBars->value(); }

void TfrmSwingUpdate::Finish(bool accepted) {
  // The chosen callback moves to a local and both members are emptied before it runs. If the
  // callback leads back into Finish, nothing is left to call a second time. It runs before the
  // window hides and before ShowAndWait returns.
  std::function<void()> call = accepted ? std::move(onOk_) : std::move(onCancel_);
  onOk_ = onCancel_ = nullptr;
  if (call) call();
  hide();
  Closed();
  if (loop_) loop_->quit();
}

// Often runs twice for one question, from Finish and again from ShowAndWait. Clearing the flag
// before the hook makes the session end once.
void TfrmSwingUpdate::Closed() {
  EndPick();
  if (toolSession_) {
    toolSession_ = false;
    if (endSession_) endSession_();
  }
}

void TfrmSwingUpdate::closeEvent(QCloseEvent* event) {
  // Callbacks still set mean the question is unanswered, so closing the window counts as Cancel.
  // With none set, the lines below still end the pick, the session and the wait.
  if (onOk_ || onCancel_) Finish(false);
  Closed();
  event->accept();
  if (loop_) loop_->quit();
}

// Esc arrives here. The base version would hide the window without running the cancel callback or
// quitting the loop, and ShowAndWait would keep waiting.
void TfrmSwingUpdate::reject() { Finish(false); }

void TfrmSwingUpdate::ShowAndWait() {
  if (loop_) return;  // one question at a time: a second asker gets no answer
  QEventLoop loop;
  // Points at a local, so it must be null again before this method returns; until then Busy
  // reports true.
  loop_ = &loop;
  // Quitting the program while the question is open answers Cancel.
  const auto quitting = connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { Abort(); });
  show();
  raise();
  loop.exec();
  // The window outlives the question, so without this each call would leave one more connection
  // behind.
  disconnect(quitting);
  loop_ = nullptr;
  // Covers a loop that ended without Finish: a callback left here could fire when the window is
  // closed later.
  onOk_ = onCancel_ = nullptr;
  hide();
  Closed();
}

void TfrmSwingUpdate::Abort() { Finish(false); }

std::optional<std::string> TSwingFileNameDialogQt::AskSwingFileName(int32_t chartNo) {
  TfrmNewName dialog(QApplication::activeWindow());
  dialog.SetupForSwings(chartNo);
  // nullopt stands for a cancelled dialog. An accepted one returns its text unchecked, so callers
  // should tell an empty name from no answer.
  if (ExecModal(dialog) != QDialog::Accepted) return std::nullopt;
  return dialog.txtNewName->text().toStdString();
}

TSwingWindows::TSwingWindows()
    : update_(std::make_unique<TfrmSwingUpdate>()),
      names_(std::make_unique<TSwingFileNameDialogQt>()),
      convert_(std::make_unique<TConvertSwingsDialogQt>()) {}

// Defined here because the header only declares TConvertSwingsDialog, and unique_ptr needs the
// complete type to delete it.
TSwingWindows::~TSwingWindows() = default;

// The services get non-owning pointers, which are valid only as long as this object lives.
void TSwingWindows::Provide(TServices& services) {
  services.SwingUpdate = update_.get();
  services.SwingFileName = names_.get();
  services.ConvertSwings = convert_.get();
}

}  // namespace vx
