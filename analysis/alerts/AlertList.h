// The main window's one list of alerts and their file "alerts.vx" in the root's alerts folder.
// The list owns its alerts; every change a user makes and every firing saves the list, against
// the file as another program may have saved it meanwhile.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/alerts/Alert.h"
#include "core/services/Refusal.h"
#include "platform/fs/PartialRead.h"

namespace vx {

class IAlertHost;
class TAlertShared;
struct TListMerge;
class TXmlRead;

class TAlertList {
 public:
  // FileName is the alert file, SoundsFolder the folder the sounds' names are joined to (ending
  // in "/"). Loads the file, subscribing live alerts when Subscribe is set.
  TAlertList(IAlertHost& host, TAlertShared& shared, std::string fileName,
             std::string soundsFolder, bool subscribe);
  ~TAlertList();
  TAlertList(const TAlertList&) = delete;
  TAlertList& operator=(const TAlertList&) = delete;

  // The alert of the kind (1, 3, 4; none for any other) compiled and subscribed, through its
  // set-up dialog unless NoDialog is set and the formula is not empty; appended and saved.
  // nullptr when the kind is unknown or the dialog was cancelled.
  TAlert* AddAlert(int kind, const TAlertValues& values, bool noDialog, bool fixedFormula);
  std::unique_ptr<TAlert> CreateAlert(int kind, const TAlertValues& values);
  // The set-up dialog of an alert of the list; true on OK.
  bool EditAlert(TAlert* alert);
  // Frees the alert and takes it out (no save); nothing for an alert not in the list.
  void Remove(TAlert* alert);
  void Delete(TAlert* alert);  // Remove, then Save
  void DeleteAll();
  void DeleteTriggered();
  // Appends an alert made elsewhere (a pasted copy) and saves.
  TAlert* Append(std::unique_ptr<TAlert> alert);
  bool AnyTriggered() const;
  bool HasDisconnected() const;
  // Tries every live alert that is not connected again (each on its own: one failure stops
  // none of the others).
  void Resubscribe();
  // The bar becomes the alert chart's last bar; then every alert, in list order, tests the bar
  // of Symbol and Interval (the reporting chart's texts) on Pane (none from the bar feed). An
  // alert whose condition raises is marked and passed over; the others are still tested.
  void CheckNewBar(const std::string& symbol, const std::string& interval,
                   const TAlertPane* pane, const TBar& bar);
  // Reads the file. A file that cannot be read, does not parse or holds no "alerts" element is
  // kept under "alerts.vx.bad-" + the time, so that no save overwrites it, and named in the
  // message "error in ..." with why; the list stays as it was. An element that is no alert (a
  // name of another spelling) and an alert with a text longer than kMaxFormulaLength are left
  // out, the others load: one message names the file and each of them with its line, and a copy
  // of the file as it was is kept beside it before anything is saved. An alert whose condition
  // does not compile loads with its error: one message names the file, and each such alert with
  // its line and the error.
  void Load(bool subscribe);
  // Saves the list against the file as stored now, under its lock (".alerts.vx.lock"): what this
  // program changed since it read or last saved the file (an alert added, deleted, fired, edited)
  // is applied to the alerts another program saved meanwhile, and the list becomes the one
  // written (another program's alerts, firings and edits taken in, its deletions too). A change
  // that another program's change of the same alert collides with, or of an alert another program
  // deleted, is not saved: the host names it, and the alert stays as stored (two firings of one
  // alert keep the one saved first, without a word). A file that became no list of alerts is kept
  // as "alerts.vx.bad-" + the time and the list written whole; one another program wrote with
  // something left out is kept beside itself first, named. Refused with the reason when the file
  // cannot be written (the file and the list stay as they were), or when a load left something out
  // and no copy of the file could be kept.
  [[nodiscard]] std::optional<TRefusal> Save();
  // Save, a failure shown by the host.
  void SaveAndTell();
  // Save after Alert fired: a failure is shown by the host as the firing that was not saved,
  // once while the reason stays the same (a firing is no act of the user's, and the next ones
  // would only repeat it). Where another program holds the file, the save is made once it lets
  // go (IAlertHost::RunWhenFree). The firing is announced (TAlert::Announce) once the save is
  // made, unless the file held a firing of the alert another program saved first or no longer
  // held the alert; a save that waits or fails announces it at once.
  void SaveFiring(const TAlert& alert);
  void RefreshWindows();

  // ---- The queued firing ----
  // Runs the firing of the alert of Id at Time; nothing when the alert has gone meanwhile.
  void FireQueued(uint64_t id, double time);
  // A fired alert's dialog waits its turn: one is open at a time.
  void QueuePopup(uint64_t id);
  bool PopupOpen() const { return popupForm_ != nullptr; }

  int Count() const { return int(items_.size()); }
  TAlert* Item(int i) const { return items_[size_t(i)].get(); }
  int IndexOf(const TAlert* alert) const;
  TAlert* FindById(uint64_t id) const;
  uint64_t NewId() { return ++lastId_; }
  // Whether a queued call made before may still reach the list.
  std::weak_ptr<bool> AliveToken() const { return alive_; }

  IAlertHost& Host() const { return host_; }
  TAlertShared& Shared() const { return shared_; }
  const std::string& FileName() const { return fileName_; }
  const std::string& SoundsFolder() const { return soundsFolder_; }

 private:
  void ShowNextPopup();
  // Each alert of the list element in the order of the file, read (not compiled), to Take with
  // its element; an element that is no alert the list reads is left out of Read, with why.
  void ReadAlerts(TXmlRead& read, const pugi::xml_node& alerts,
                  const std::function<void(std::unique_ptr<TAlert>, const pugi::xml_node&)>& take);
  // The file as stored now (under its lock), each alert as this program writes it; refused with
  // the reason when what another program left in it cannot be kept.
  struct TStored;
  std::optional<TRefusal> ReadStored(TStored& stored);
  // The list becomes the merged one just written: this program's alerts taken as stored, another
  // program's made, the ones it deleted retired.
  void TakeMerged(const TListMerge& merged);
  std::unique_ptr<TAlert> AlertOfText(const std::string& text);
  // Announces the firings not yet told: after a save made (Saved), only those the file holds.
  void AnnounceSaved(bool saved);
  // Names the changes the merge did not save.
  void TellConflicts(const TListMerge& merged, const std::vector<std::string>& names);
  // The alerts of the file whose conditions did not compile, each named with its line.
  void ReportFailed(const std::vector<std::string>& failed, size_t count);
  IAlertHost& host_;
  TAlertShared& shared_;
  std::string fileName_, soundsFolder_;
  std::vector<std::unique_ptr<TAlert>> items_;
  // The alerts deleted by another program, kept until the work at hand that may still hold them
  // is done.
  std::vector<std::unique_ptr<TAlert>> retired_;
  bool subscribe_ = true;
  // The file's alerts as last read or written, each as this program writes an alert
  // (TAlert::ReadAs indexes them), and a digest of its bytes then (none while no file was read
  // or written): a file of the same bytes at a save is not read again.
  std::vector<std::string> read_;
  std::optional<std::pair<size_t, size_t>> readBytes_;
  // What the last load left out of the file; a save may write over it only once it is kept.
  std::optional<TPartialRead> partial_;
  // Why the last firing was not saved, as said; empty once a save succeeds.
  std::string firingRefusal_;
  // The firings (alert id, time) whose save is to say whether they are told.
  std::vector<std::pair<uint64_t, double>> unannounced_;
  uint64_t lastId_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::deque<uint64_t> popups_;
  std::unique_ptr<IAlertSetupForm> popupForm_;
  uint64_t popupId_ = 0;
};

// The alert class of an element name of the file ("alert", "barAlert", "chartAlert",
// "gartleyAlert"); -1 for any other.
int AlertKindOfElement(const std::string& name);

}  // namespace vx
