#include "analysis/alerts/AlertList.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <pugixml.hpp>

#include "analysis/alerts/AlertHost.h"
#include "analysis/alerts/AlertShared.h"
#include "analysis/formulas/Formulas.h"
#include "core/chart/Charts.h"
#include "core/services/MessagePrompt.h"
#include "core/text/ListMerge.h"
#include "core/text/XmlRead.h"
#include "core/text/XmlUtils.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileLock.h"
#include "platform/fs/KeptAside.h"
#include "platform/fs/SideLock.h"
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

// Why an element of the list is no alert the list reads; empty for one it reads.
std::string WhyLeftOut(const pugi::xml_node& e) {
  // Both stay in the kept copy: an element of a name no alert has, and a text past the limit,
  // which is no condition anyone wrote.
  if (AlertKindOfElement(e.name()) < 0)
    return "the element <" + std::string(e.name()) + "> is no alert.";
  if (const std::string a = OverlongAttribute(e, kMaxFormulaLength); !a.empty())
    return "the " + std::string(e.name()) + " was left out, its \"" + a + "\" is longer than " +
           std::to_string(kMaxFormulaLength) + " characters.";
  return {};
}

// An alert as the file holds it, written as this program writes it: what a save compares.
std::string AlertText(const TAlert& alert) {
  pugi::xml_document doc;
  pugi::xml_node e = doc.append_child(alert.GetElementName().c_str());
  alert.WriteXml(e);
  return ElementText(e);
}

std::pair<size_t, size_t> Digest(const std::string& bytes) {
  return {bytes.size(), std::hash<std::string>{}(bytes)};
}

pugi::xml_node ElementOf(pugi::xml_document& doc, const std::string& text) {
  return LoadXmlText(doc, text) ? doc.document_element() : pugi::xml_node();
}

// What no edit of an alert changes: another program's alert of the same is the same alert.
std::string AlertIdentity(const std::string& text) {
  pugi::xml_document doc;
  const pugi::xml_node e = ElementOf(doc, text);
  if (!e) return {};
  std::string key = e.name();
  for (const char* name : {"symbol", "interval", "live", "scenario"})
    key += std::string(1, '\0') + e.attribute(name).value();
  return key;
}

// An alert both programs changed, merged by what each changed. The condition and the firing
// change as one: a firing is of the condition it tested, and an edit of the condition re-arms.
std::optional<std::string> MergeAlertTexts(const std::string& read, const std::string& mine,
                                           const std::string& stored) {
  pugi::xml_document r, m, s;
  const pugi::xml_node er = ElementOf(r, read), em = ElementOf(m, mine), es = ElementOf(s, stored);
  if (!er || !em || !es) return std::nullopt;
  static const std::set<std::string> condition{"status",  "triggerTime", "syntaxFormula",
                                               "formula", "userFormula", "degree",
                                               "rangePercent", "swingName"};
  std::vector<std::vector<std::string>> units{{}};
  for (const pugi::xml_attribute a : em.attributes()) {
    if (condition.count(a.name()))
      units.front().push_back(a.name());
    else
      units.push_back({a.name()});
  }
  auto same = [](const pugi::xml_node& x, const pugi::xml_node& y,
                 const std::vector<std::string>& names) {
    for (const std::string& n : names)
      if (std::string(x.attribute(n.c_str()).value()) != y.attribute(n.c_str()).value())
        return false;
    return true;
  };
  for (const std::vector<std::string>& unit : units) {
    const bool mineChanged = !same(em, er, unit), storedChanged = !same(es, er, unit);
    if (!storedChanged) continue;
    if (mineChanged && !same(em, es, unit)) return std::nullopt;
    for (const std::string& n : unit) {
      pugi::xml_attribute a = em.attribute(n.c_str());
      a.set_value(es.attribute(n.c_str()).value());
    }
  }
  return ElementText(em);
}

// A file that holds no list of alerts is kept as "alerts.vx.bad-" + the time: a save would write
// an empty list in its place. Message names it, why, and where it was kept or why it could not
// be; false when it could not.
bool KeepNoList(const std::string& file, const std::string& why, std::string& message) {
  message = "error in \"" + file + "\": " + why;
  const std::string bad = KeptAsideName(file);
  const bool kept = std::rename(file.c_str(), bad.c_str()) == 0;
  if (kept)
    message += "\r\nThe file was kept as \"" + bad + "\".";
  else
    message += "\r\nIt could not be kept as \"" + bad + "\": " + std::strerror(errno) + ".";
  return kept;
}

bool FiredIn(const std::string& text) {
  pugi::xml_document doc;
  return GetAttrBool(ElementOf(doc, text), "status", false);
}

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
  subscribe_ = subscribe;
  read_.clear();
  readBytes_.reset();
  if (!FileExists(fileName_)) return;
  TXmlRead read;
  std::string why;
  const pugi::xml_node alerts = LoadXmlList(read, fileName_, "alerts", why);
  if (!alerts) {
    std::string message;
    KeepNoList(fileName_, why, message);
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
  ReadAlerts(read, alerts, [&](std::unique_ptr<TAlert> alert, const pugi::xml_node& e) {
    alert->ReadAs = int(read_.size());
    read_.push_back(AlertText(*alert));
    alert->CompileFormula();
    // The alert loads with its error, which its row shows.
    const std::string error = alert->TakeUnsaidCompileError();
    if (!error.empty() && ++failedCount <= kRefusedNamed)
      failed.push_back(lineOf(e) + alert->AlertName() + ": " + error);
    alert->Subscribe(subscribe);
    items_.push_back(std::move(alert));
  });
  readBytes_ = Digest(read.Text());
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

void TAlertList::ReadAlerts(
    TXmlRead& read, const pugi::xml_node& alerts,
    const std::function<void(std::unique_ptr<TAlert>, const pugi::xml_node&)>& take) {
  for (pugi::xml_node e = alerts.first_child(); e; e = e.next_sibling()) {
    if (e.type() != pugi::node_element) continue;
    if (const std::string why = WhyLeftOut(e); !why.empty()) {
      read.LeaveOut(e, why);
      continue;
    }
    std::unique_ptr<TAlert> alert = MakeOfKind(AlertKindOfElement(e.name()), *this);
    alert->ReadXml(e);
    take(std::move(alert), e);
  }
}

void TAlertList::ReportFailed(const std::vector<std::string>& failed, size_t count) {
  std::string message = "\"" + fileName_ + "\":";
  for (const std::string& f : failed) message += "\r\n" + f;
  if (count > failed.size())
    message += "\r\n(and " + std::to_string(count - failed.size()) + " more)";
  ShowMessageBox(message);
}

struct TAlertList::TStored {
  std::vector<std::string> Texts;
  bool Changed = false;  // by another program since this one read or wrote the file
};

std::optional<TRefusal> TAlertList::ReadStored(TStored& stored) {
  stored.Texts = read_;
  if (!FileExists(fileName_)) return std::nullopt;
  if (readBytes_ && *readBytes_ == Digest(ReadWholeFile(fileName_))) return std::nullopt;
  TXmlRead read;
  std::string why;
  const pugi::xml_node alerts = LoadXmlList(read, fileName_, "alerts", why);
  if (!alerts) {
    // No list another program saved: kept as a load keeps it, and this list written whole.
    std::string message;
    if (!KeepNoList(fileName_, why, message)) return TRefusal{message};
    host_.ShowMessageLater(message);
    return std::nullopt;
  }
  stored.Texts.clear();
  stored.Changed = true;
  ReadAlerts(read, alerts, [&](std::unique_ptr<TAlert> alert, const pugi::xml_node&) {
    stored.Texts.push_back(AlertText(*alert));
  });
  TPartialRead partial(fileName_);
  for (std::string& left : read.LeftOut()) partial.LeftOut(std::move(left));
  if (partial.Partial()) {
    if (!partial.KeepAside()) return TRefusal{partial.Describe()};
    host_.ShowMessageLater(partial.Describe());
  }
  return std::nullopt;
}

std::unique_ptr<TAlert> TAlertList::AlertOfText(const std::string& text) {
  pugi::xml_document doc;
  const pugi::xml_node e = ElementOf(doc, text);
  std::unique_ptr<TAlert> alert = MakeOfKind(AlertKindOfElement(e.name()), *this);
  if (!alert) return nullptr;
  alert->ReadXml(e);
  // A condition that does not compile is shown on the alert's row, as a load shows it.
  TVariables& table = shared_.Table();
  const bool showParseErrors = table.ShowParseErrors;
  table.ShowParseErrors = false;
  alert->CompileFormula();
  table.ShowParseErrors = showParseErrors;
  alert->Subscribe(subscribe_);
  return alert;
}

void TAlertList::TakeMerged(const TListMerge& merged) {
  std::vector<std::unique_ptr<TAlert>> next;
  read_.clear();
  for (const TMergedItem& item : merged.Items) {
    std::unique_ptr<TAlert> alert;
    if (item.Mine >= 0) {
      alert = std::move(items_[size_t(item.Mine)]);
      if (AlertText(*alert) != item.Text) {
        pugi::xml_document doc;
        const std::string formula = alert->Formula;
        alert->ReadXml(ElementOf(doc, item.Text));
        if (alert->Formula != formula) alert->CompileFormula();
      }
    } else {
      alert = AlertOfText(item.Text);
    }
    if (!alert) continue;
    alert->ReadAs = int(read_.size());
    read_.push_back(item.Text);
    next.push_back(std::move(alert));
  }
  bool retired = false;
  for (std::unique_ptr<TAlert>& gone : items_)
    if (gone) {
      if (gone->Snapshot) gone->Snapshot->SetChangedFieldsHandler(nullptr);
      retired_.push_back(std::move(gone));
      retired = true;
    }
  items_ = std::move(next);
  if (retired)
    host_.Post([this, alive = std::weak_ptr<bool>(alive_)] {
      if (alive.lock()) retired_.clear();
    });
}

void TAlertList::TellConflicts(const TListMerge& merged, const std::vector<std::string>& names) {
  std::string message;
  for (const TListConflict& c : merged.Conflicts) {
    const TAlert& alert = *items_[size_t(c.Mine)];
    std::string told;
    if (c.Kind == TListConflict::DeletedElsewhere) {
      told = " was deleted by another program meanwhile: the change made here was not saved.";
    } else {
      // Fired here and there: the firing saved first stands, and is no news.
      const auto stored = std::find_if(merged.Items.begin(), merged.Items.end(),
                                       [&](const TMergedItem& i) { return i.Mine == c.Mine; });
      if (alert.Triggered && stored != merged.Items.end() && FiredIn(stored->Text)) continue;
      told = " was changed by another program meanwhile: it is kept as that program saved it, "
             "and the change made here was not saved.";
    }
    message += (message.empty() ? "" : "\r\n") + names[size_t(c.Mine)] + told;
  }
  if (!message.empty()) host_.ShowMessageLater(message);
}

std::optional<TRefusal> TAlertList::Save() {
  if (partial_ && !partial_->MayWriteOver()) return TRefusal{partial_->Describe()};
  try {
    FileLock lock(SideLockPath(fileName_));
    TStored stored;
    if (std::optional<TRefusal> refused = ReadStored(stored)) return refused;
    std::vector<TListItem> mine;
    std::vector<std::string> names;
    mine.reserve(items_.size());
    for (const auto& a : items_) {
      const bool read = a->ReadAs >= 0 && size_t(a->ReadAs) < read_.size();
      mine.push_back({read ? a->ReadAs : -1, AlertText(*a)});
      names.push_back(a->AlertName());
    }
    const TListMerge merged =
        MergeWithStored(read_, mine, stored.Texts, AlertIdentity, MergeAlertTexts);
    std::unique_ptr<pugi::xml_document> doc = NewXmlDocument();
    pugi::xml_node root = doc->append_child("VX4");
    root.append_attribute("version").set_value("4.01");
    pugi::xml_node alerts = root.append_child("alerts");
    for (const TMergedItem& item : merged.Items) AppendElementText(alerts, item.Text);
    const std::string bytes = XmlDocumentBytes(*doc);
    WriteFileAtomically(fileName_, bytes);
    readBytes_ = Digest(bytes);
    firingRefusal_.clear();
    TellConflicts(merged, names);
    TakeMerged(merged);
    if (stored.Changed) RefreshWindows();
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
  unannounced_.push_back({alert.Id, alert.TriggerTime});
  // A firing is no act of the user's: where another program holds the file, the save is made
  // once it lets go, and the windows go on meanwhile. A later firing's save stands for it.
  const std::string fired = alert.AlertName() + " fired at " + alert.TriggerTimeText();
  host_.RunWhenFree("firing", "The alerts' firings are saved in \"" + fileName_ + "\"",
                    [this, alive = AliveToken(), fired] {
                      if (!alive.lock()) return;
                      const std::optional<TRefusal> refused = Save();
                      AnnounceSaved(!refused);
                      if (!refused || refused->Message == firingRefusal_) return;
                      firingRefusal_ = refused->Message;
                      host_.ShowMessageLater(fired +
                                             ", but the firing itself was not saved (nor are the "
                                             "firings after it while this lasts):\r\n" +
                                             refused->Message);
                    });
  // The save waits for another program: the firings stand here and are told now, before the
  // file says whether another program saved one of them first.
  AnnounceSaved(false);
}

void TAlertList::AnnounceSaved(bool saved) {
  const std::vector<std::pair<uint64_t, double>> due = std::move(unannounced_);
  unannounced_.clear();
  for (const auto& [id, time] : due) {
    TAlert* now = FindById(id);
    // Saved, the firing is told only where it is the one the file holds: not one another program
    // saved first, nor an alert it deleted meanwhile.
    if (!now || !now->Triggered || (saved && now->TriggerTime != time)) continue;
    now->Announce();
  }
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
