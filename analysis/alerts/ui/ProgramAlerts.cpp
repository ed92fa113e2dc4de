/*
 * Connects the alert list to the running program. TProgramAlertList builds the list with its
 * shared data, window model and retry timer, and is itself the host that the list calls back:
 * questions about charts and windows go on to the owner, while sounds, message boxes, the setup
 * form and postponed calls are handled here with Qt. TProgramAlerts creates such lists and opens
 * the dialog of saved alerts. That dialog works on a list of its own, so the menu's list is loaded
 * again when it closes.
 */
#include "analysis/alerts/ui/ProgramAlerts.h"

#include <QApplication>
#include <QDateTime>
#include <QTimer>

#include "analysis/alerts/AlertList.h"
#include "analysis/alerts/AlertShared.h"
#include "analysis/alerts/AlertWindowModel.h"
#include "analysis/alerts/ui/MyAlertsForm.h"
#include "analysis/alerts/ui/SetupAlertForm.h"
#include "analysis/formulas/FormulaList.h"
#include "analysis/formulas/ui/EditFormulaFrame.h"
#include "charts/panes/ui/VxChartBox.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/ui/ModalDialog.h"
#include "platform/sound/ui/WaveSound.h"

namespace vx {

void ShowMyAlertsDialog(QWidget* parent, const std::string& clauseTemplate,
                        const std::string& comment, IFormulaList* myAlertsMenu) {
  // Declared before the form, which keeps a reference to it, so that it is destroyed after the
  // form.
  TFormulaList list("MyAlerts.xml");
  TMyAlertsForm form(list, parent ? parent : QApplication::activeWindow());
  if (!clauseTemplate.empty()) form.SetCondition(clauseTemplate, comment);
  ExecModal(form);
  // The dialog changed a separate list object, so the menu sees the edits only by loading again. A
  // caller without a menu passes null.
  if (myAlertsMenu) myAlertsMenu->Load();
}

// The order of creation matters: the list refers to the shared data and the model to the list.
TProgramAlertList::TProgramAlertList(IAlertListOwner& owner, const IFormulaStudies& studies,
                                     bool subscribe, IFormulaList* myAlertsMenu)
    : owner_(owner), myAlertsMenu_(myAlertsMenu) {
  shared_ = std::make_unique<TAlertShared>(studies, GetFormulasFolder(),
                                           FromQDateTime(QDateTime::currentDateTime()));
  std::string folder = GetAlertsFolder();
  // The slash is added only where it is missing: "a/b" and "a/b/" both give "a/b/alerts.vx". An
  // empty folder stays empty, or the path would start at the root.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  list_ = std::make_unique<TAlertList>(*this, *shared_, folder + "alerts.vx", GetSoundsFolder(),
                                       subscribe);
  model_ = std::make_unique<TAlertWindowModel>(*list_);
  putOff_ = std::make_unique<TPutOffWork>();
  retry_ = new QTimer(this);
  retry_->setInterval(kRetryMs);
  // Each tick subscribes again only if some alert has lost its connection; otherwise it does
  // nothing.
  connect(retry_, &QTimer::timeout, this, [this] {
    if (list_->HasDisconnected()) list_->Resubscribe();
  });
  retry_->start();
}

// Work still put off goes first, then each object before the one it refers to: the model, the
// list, the shared data.
TProgramAlertList::~TProgramAlertList() {
  putOff_.reset();
  model_.reset();
  list_.reset();
  shared_.reset();
}

bool TProgramAlertList::AddAlert(const TAlertRequest& r) {
  TAlertValues v;
  v.Symbol = r.Symbol;
  v.Interval = r.Interval;
  v.Live = r.Live;
  v.SyntaxFormula = r.Condition;
  v.Formula = r.FormulaText;
  v.UserFormula = r.Description;
  v.Comment = r.Caption;
  v.Scenario = r.WindowId;
  // A null result means that no alert was added, and the caller gets false.
  return list_->AddAlert(r.Kind, v, r.NoDialog, r.SetupFlag) != nullptr;
}

bool TProgramAlertList::HasDisconnected() const { return list_->HasDisconnected(); }

void TProgramAlertList::CheckNewBar(const std::string& symbol, const std::string& interval,
                                    TVxChartBox* box, const TBar& bar) {
  // The pane is local to this call, so the pointer handed on is valid only until CheckNewBar
  // returns. Without a chart box the list gets null instead of an empty pane.
  TAlertPane pane;
  if (box) {
    pane.Chart = box->GetChart();
    pane.Swings = box->Swings.get();
  }
  list_->CheckNewBar(symbol, interval, box ? &pane : nullptr, bar);
}

void TProgramAlertList::Resubscribe() { list_->Resubscribe(); }

IAlertWindowModel* TProgramAlertList::WindowModel() { return model_.get(); }

bool TProgramAlertList::IsSetupDialog(const QWidget* window) const {
  // The cast gives null for a null window as well, so that counts as no setup dialog.
  return qobject_cast<const TSetupAlertForm*>(window) != nullptr;
}

bool TProgramAlertList::IsChartOpen(const std::string& s, const std::string& i) const {
  return owner_.IsChartOpen(s, i);
}
bool TProgramAlertList::IsWindowIdOpen(const std::string& id) const {
  return owner_.IsWindowIdOpen(id);
}
void TProgramAlertList::ActivateWindowById(const std::string& id) {
  owner_.ActivateWindowById(id);
}
void TProgramAlertList::RefreshAlertViews() { owner_.RefreshAlertViews(); }
bool TProgramAlertList::PopUpAlerts() const { return owner_.PopUpAlerts(); }
void TProgramAlertList::FlashAlertButton() { owner_.FlashAlertButton(); }
void TProgramAlertList::PlaySound(const std::string& path) { PlayWaveFile(path, this); }

std::unique_ptr<IAlertSetupForm> TProgramAlertList::CreateSetupForm() {
  // The callbacks hold this object's pointer, so the form must not call them after this object is
  // gone.
  auto form = std::make_unique<TSetupAlertForm>(
      GetSoundsFolder(), [this](const std::string& p) { PlayWaveFile(p, this); },
      [this](const std::string& id) { owner_.ActivateWindowById(id); });
  form->OpenMyAlerts = [this](QWidget* parent, const std::string& t, const std::string& c) {
    vx::ShowMyAlertsDialog(parent, t, c, myAlertsMenu_);
  };
  return form;
}

void TProgramAlertList::ShowMessageLater(const std::string& text) {
  // Shown from the event loop once the current call has returned, so the caller is not held up by
  // the box. The text is copied, and nothing is shown if this object is destroyed first.
  QTimer::singleShot(0, this, [text] { ShowMessageBox(text); });
}

void TProgramAlertList::Post(std::function<void()> call) {
  // Queued even when called from this object's own thread: the call runs later, in that thread's
  // event loop, and is dropped if this object is destroyed before then.
  QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void TProgramAlertList::RunWhenFree(const std::string& key, const std::string& what,
                                    std::function<void()> work) {
  putOff_->Run(key, what, std::move(work));
}

quotes::IQuoteClient* TProgramAlertList::QuoteClient() { return owner_.QuoteClient(); }

std::unique_ptr<IAlertList> TProgramAlerts::MakeAlertList(IAlertListOwner& owner,
                                                          bool subscribe) {
  return std::make_unique<TProgramAlertList>(owner, studies_, subscribe, myAlertsMenu_);
}

void TProgramAlerts::ShowMyAlertsDialog() {
  // The vx:: is needed: inside the class the plain name finds this method, which takes no
  // arguments. The empty template opens the dialog without its edit panel.
  vx::ShowMyAlertsDialog(nullptr, "", "", myAlertsMenu_);
}

}  // namespace vx
