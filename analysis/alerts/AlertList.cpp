#include "analysis/alerts/AlertList.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>

#include "analysis/alerts/AlertHost.h"
#include "analysis/alerts/AlertShared.h"
#include "analysis/formulas/Formulas.h"
#include "core/chart/Charts.h"
#include "core/services/MessagePrompt.h"
#include "core/text/XmlRead.h"
#include "core/text/XmlUtils.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileLock.h"
#include "platform/fs/KeptAside.h"
#include "platform/quotes/QuoteService.h"

namespace vx {

namespace {

std::unique_ptr<TAlert> MakeOfKind(int kind, TAlertList& list) {
  switch (kind) {
    case akAlert: return std::make_unique<TAlert>(list);
    case akLastBar: return std::make_unique<TLastBarAlert>(list);
    case akGartley222: return std::make_unique<TGartley222Alert>(list);
    case akFullChart: return std::make_unique<TFullChartAlert>(list);
    default: return nullptr;
  }
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// The alerts whose conditions do not compile that the message names one by one.
constexpr size_t kRefusedNamed = 10;

}  // namespace

int AlertKindOfElement(const std::string& name) {
  if (name == TAlert::ElementName()) return akAlert;
  if (name == TLastBarAlert::ElementName()) return akLastBar;
  if (name == TFullChartAlert::ElementName()) return akFullChart;
  if (name == TGartley222Alert::ElementName()) return akGartley222;
  return -1;
}

TAlertList::TAlertList(IAlertHost& host, TAlertShared& shared, std::string fileName,
                       std::string soundsFolder, bool subscribe)
    : host_(host),
      shared_(shared),
      fileName_(std::move(fileName)),
      soundsFolder_(std::move(soundsFolder)) {
  Load(subscribe);
}

TAlertList::~TAlertList() {
  alive_.reset();
  popupForm_.reset();
  while (!items_.empty()) items_.pop_back();
}

std::unique_ptr<TAlert> TAlertList::CreateAlert(int kind, const TAlertValues& values) {
  std::unique_ptr<TAlert> alert;
  switch (kind) {
    case akLastBar: alert = std::make_unique<TLastBarAlert>(values, *this); break;
    case akGartley222: alert = std::make_unique<TGartley222Alert>(values, *this); break;
    case akFullChart: alert = std::make_unique<TFullChartAlert>(values, *this); break;
    default: return nullptr;
  }
  alert->CompileFormula();
  alert->Subscribe(true);
  return alert;
}

TAlert* TAlertList::AddAlert(int kind, const TAlertValues& values, bool noDialog,
                             bool fixedFormula) {
  std::unique_ptr<TAlert> alert = CreateAlert(kind, values);
  if (!alert) return nullptr;
  if (noDialog && !alert->Formula.empty())
    alert->SayCompileError();
  else if (!alert->ShowSetupDialog(false, fixedFormula))
    return nullptr;
  TAlert* added = alert.get();
  items_.push_back(std::move(alert));
  SaveAndTell();
  RefreshWindows();
  return added;
}

TAlert* TAlertList::Append(std::unique_ptr<TAlert> alert) {
  if (!alert) return nullptr;
  TAlert* added = alert.get();
  items_.push_back(std::move(alert));
  SaveAndTell();
  RefreshWindows();
  return added;
}

bool TAlertList::EditAlert(TAlert* alert) {
  if (IndexOf(alert) < 0) return false;
  const bool ok = alert->ShowSetupDialog(false, false);
  RefreshWindows();
  return ok;
}

void TAlertList::Remove(TAlert* alert) {
  const int i = IndexOf(alert);
  if (i < 0) return;
  std::unique_ptr<TAlert> gone = std::move(items_[size_t(i)]);
  items_.erase(items_.begin() + i);
  gone.reset();
  RefreshWindows();
}

void TAlertList::Delete(TAlert* alert) {
  if (IndexOf(alert) < 0) return;
  Remove(alert);
  SaveAndTell();
}

void TAlertList::DeleteAll() {
  while (!items_.empty()) items_.pop_back();
  SaveAndTell();
  RefreshWindows();
}

void TAlertList::DeleteTriggered() {
  for (int i = Count() - 1; i >= 0; --i)
    if (items_[size_t(i)]->Triggered) items_.erase(items_.begin() + i);
  SaveAndTell();
  RefreshWindows();
}

bool TAlertList::AnyTriggered() const {
  for (const auto& a : items_)
    if (a->Triggered) return true;
  return false;
}

bool TAlertList::HasDisconnected() const {
  for (const auto& a : items_)
    if (!a->Connected) return true;
  return false;
}

void TAlertList::Resubscribe() {
  bool changed = false;
  for (const auto& a : items_)
    if (a->Live && !a->Connected) {
      a->Subscribe(true);
      changed = true;
    }
  if (changed) RefreshWindows();
}

void TAlertList::CheckNewBar(const std::string& symbol, const std::string& interval,
                             const TAlertPane* pane, const TBar& bar) {
  shared_.AlertChart().ReplaceLastBar(bar);
  // By index: nothing here adds or removes alerts, the firing is queued.
  for (size_t i = 0; i < items_.size(); ++i) items_[i]->CheckBar(symbol, interval, pane);
}

void TAlertList::Load(bool subscribe) {
  partial_.reset();
  if (!FileExists(fileName_)) return;
  TXmlRead read;
  std::string why;
  const pugi::xml_node alerts = LoadXmlList(read, fileName_, "alerts", why);
  if (!alerts) {
    // No list of alerts at all: the next save would write an empty one in its place.
    std::string message = "error in \"" + fileName_ + "\": " + why;
    const std::string bad = KeptAsideName(fileName_);
    if (std::rename(fileName_.c_str(), bad.c_str()) == 0)
      message += "\r\nThe file was kept as \"" + bad + "\".";
    else
      message += "\r\nIt could not be kept as \"" + bad + "\": " + std::strerror(errno) + ".";
    ShowMessageBox(message);
    return;
  }
  TPartialRead partial(fileName_);
  std::vector<std::string> failed;
  size_t failedCount = 0;
  auto lineOf = [&](const pugi::xml_node& e) {
    return "line " + std::to_string(read.LineOf(e)) + ": ";
  };
  // The conditions that do not compile are said below, with the file and their lines.
  TVariables& table = shared_.Table();
  const bool showParseErrors = table.ShowParseErrors;
  table.ShowParseErrors = false;
  struct TRestore {
    TVariables& table;
    bool show;
    ~TRestore() { table.ShowParseErrors = show; }
  } restore{table, showParseErrors};
  for (pugi::xml_node e = alerts.first_child(); e; e = e.next_sibling()) {
    if (e.type() != pugi::node_element) continue;
    std::unique_ptr<TAlert> alert = MakeOfKind(AlertKindOfElement(e.name()), *this);
    // Both stay in the kept copy: an element of a name no alert has, and a text past the limit,
    // which is no condition anyone wrote.
    if (!alert) {
      read.LeaveOut(e, "the element <" + std::string(e.name()) + "> is no alert.");
      continue;
    }
    if (const std::string a = OverlongAttribute(e, kMaxFormulaLength); !a.empty()) {
      read.LeaveOut(e, "the " + std::string(e.name()) + " was left out, its \"" + a +
                           "\" is longer than " + std::to_string(kMaxFormulaLength) +
                           " characters.");
      continue;
    }
    alert->ReadXml(e);
    alert->CompileFormula();
    // The alert loads with its error, which its row shows.
    const std::string error = alert->TakeUnsaidCompileError();
    if (!error.empty() && ++failedCount <= kRefusedNamed)
      failed.push_back(lineOf(e) + alert->AlertName() + ": " + error);
    alert->Subscribe(subscribe);
    items_.push_back(std::move(alert));
  }
  if (failedCount > 0) ReportFailed(failed, failedCount);
  // What no alert took (another spelling of an attribute, a second list, a value no alert reads)
  // in the order of the file, with what the alerts refused.
  for (std::string& left : read.LeftOut()) partial.LeftOut(std::move(left));
  if (partial.Partial()) {
    // A firing saves at once: the file as it was is kept before anything can.
    partial.KeepAside();
    ShowMessageBox(partial.Describe());
    partial_ = std::move(partial);
  }
}

void TAlertList::ReportFailed(const std::vector<std::string>& failed, size_t count) {
  std::string message = "\"" + fileName_ + "\":";
  for (const std::string& f : failed) message += "\r\n" + f;
  if (count > failed.size())
    message += "\r\n(and " + std::to_string(count - failed.size()) + " more)";
  ShowMessageBox(message);
}

std::optional<TRefusal> TAlertList::Save() {
  if (partial_ && !partial_->MayWriteOver()) return TRefusal{partial_->Describe()};
  std::unique_ptr<pugi::xml_document> doc = NewXmlDocument();
  pugi::xml_node root = doc->append_child("VX4");
  root.append_attribute("version").set_value("4.01");
  pugi::xml_node alerts = root.append_child("alerts");
  for (const auto& a : items_) {
    pugi::xml_node e = alerts.append_child(a->GetElementName().c_str());
    a->WriteXml(e);
  }
  try {
    SaveXmlDocument(*doc, fileName_);
    firingRefusal_.clear();
    return std::nullopt;
  } catch (const ELockWaitDeferred&) {
    throw;  // the save is made once the other program lets go
  } catch (const std::exception& e) {
    return TRefusal{"The alerts could not be saved to \"" + fileName_ + "\": " + e.what()};
  }
}

void TAlertList::SaveAndTell() {
  if (const std::optional<TRefusal> refused = Save()) host_.ShowMessageLater(refused->Message);
}

void TAlertList::SaveFiring(const TAlert& alert) {
  // A firing is no act of the user's: where another program holds the file, the save is made
  // once it lets go, and the windows go on meanwhile. A later firing's save stands for it.
  const std::string fired = alert.AlertName() + " fired at " + alert.TriggerTimeText();
  host_.RunWhenFree("firing", "The alerts' firings are saved in \"" + fileName_ + "\"",
                    [this, alive = AliveToken(), fired] {
                      if (!alive.lock()) return;
                      const std::optional<TRefusal> refused = Save();
                      if (!refused || refused->Message == firingRefusal_) return;
                      firingRefusal_ = refused->Message;
                      host_.ShowMessageLater(fired +
                                             ", but the firing itself was not saved (nor are the "
                                             "firings after it while this lasts):\r\n" +
                                             refused->Message);
                    });
}

void TAlertList::RefreshWindows() { host_.RefreshAlertViews(); }

void TAlertList::FireQueued(uint64_t id, double time) {
  if (TAlert* alert = FindById(id)) alert->Trigger(time);
}

void TAlertList::QueuePopup(uint64_t id) {
  popups_.push_back(id);
  if (!popupForm_) ShowNextPopup();
}

void TAlertList::ShowNextPopup() {
  while (!popupForm_ && !popups_.empty()) {
    const uint64_t id = popups_.front();
    popups_.pop_front();
    TAlert* alert = FindById(id);
    if (!alert) continue;
    popupForm_ = alert->CreateSetupForm();
    if (!popupForm_) return;
    popupId_ = id;
    alert->FillSetupForm(*popupForm_, true, false);
    if (alert->Snapshot) alert->Snapshot->Pause();
    std::weak_ptr<bool> alive = alive_;
    popupForm_->Open([this, alive, id](bool ok) {
      if (!alive.lock()) return;
      if (TAlert* a = FindById(id)) {
        if (ok) {
          a->ReadSetupForm(*popupForm_);
          a->Rearm();
          SaveAndTell();
        }
        if (a->Snapshot) a->Snapshot->Resume();
      }
      RefreshWindows();
      // The form is freed, and the next one shown, once its own call has returned.
      host_.Post([this, alive] {
        if (!alive.lock()) return;
        popupForm_.reset();
        popupId_ = 0;
        ShowNextPopup();
      });
    });
  }
}

int TAlertList::IndexOf(const TAlert* alert) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == alert) return int(i);
  return -1;
}

TAlert* TAlertList::FindById(uint64_t id) const {
  for (const auto& a : items_)
    if (a->Id == id) return a.get();
  return nullptr;
}

}  // namespace vx
