// The alerts as the program's service: the alert list the main window makes after start-up (the
// shared objects, the list over "alerts/alerts.vx", the set-up dialog, the sounds, the queued
// firing on the main thread, and the retry of live alerts that could not subscribe).
#pragma once

#include <QObject>
#include <memory>

#include "analysis/alerts/AlertHost.h"
#include "core/services/AlertListService.h"
#include "core/ui/PutOffWork.h"

class QTimer;

namespace vx {

class IFormulaList;
class IFormulaStudies;
class TAlertList;
class TAlertShared;
class TAlertWindowModel;

// The list of the running program: the chart windows' and the feed's IAlertList over the
// alerts' own list.
class TProgramAlertList : public QObject, public IAlertList, public IAlertHost {
  Q_OBJECT
 public:
  // MyAlertsMenu (not owned, may be nullptr): the main window's list of "MyAlerts.xml", read
  // again after the library was changed.
  TProgramAlertList(IAlertListOwner& owner, const IFormulaStudies& studies, bool subscribe,
                    IFormulaList* myAlertsMenu = nullptr);
  ~TProgramAlertList() override;

  // ---- IAlertList ----
  bool AddAlert(const TAlertRequest& request) override;
  bool HasDisconnected() const override;
  void CheckNewBar(const std::string& symbol, const std::string& interval, TVxChartBox* pane,
                   const TBar& bar) override;
  void Resubscribe() override;
  IAlertWindowModel* WindowModel() override;
  bool IsSetupDialog(const QWidget* window) const override;

  // ---- IAlertHost ----
  bool IsChartOpen(const std::string& symbol, const std::string& interval) const override;
  bool IsWindowIdOpen(const std::string& id) const override;
  void ActivateWindowById(const std::string& id) override;
  void RefreshAlertViews() override;
  bool PopUpAlerts() const override;
  void FlashAlertButton() override;
  void PlaySound(const std::string& path) override;
  std::unique_ptr<IAlertSetupForm> CreateSetupForm() override;
  void ShowMessageLater(const std::string& text) override;
  void Post(std::function<void()> call) override;
  void RunWhenFree(const std::string& key, const std::string& what,
                   std::function<void()> work) override;
  quotes::IQuoteClient* QuoteClient() override;

  TAlertList& List() { return *list_; }
  // The firings' saves that wait for another program.
  TPutOffWork& PutOff() { return *putOff_; }
  // Live alerts that are not connected try again this often.
  static constexpr int kRetryMs = 30000;

 private:
  IAlertListOwner& owner_;
  IFormulaList* myAlertsMenu_;
  std::unique_ptr<TAlertShared> shared_;
  std::unique_ptr<TAlertList> list_;
  std::unique_ptr<TAlertWindowModel> model_;
  // Before the list goes, what waits goes: it saves the list.
  std::unique_ptr<TPutOffWork> putOff_;
  QTimer* retry_ = nullptr;
};

// "My Alerts" over "MyAlerts.xml", modal over Parent, opened with a condition to save when
// ClauseTemplate is not empty; then MyAlertsMenu (may be nullptr) reads the file again.
void ShowMyAlertsDialog(QWidget* parent, const std::string& clauseTemplate,
                        const std::string& comment, IFormulaList* myAlertsMenu);

class TProgramAlerts : public IAlertListMaker {
 public:
  // Studies (not owned) answers the formulas' bar tests of the conditions.
  TProgramAlerts(const IFormulaStudies& studies, IFormulaList* myAlertsMenu = nullptr)
      : studies_(studies), myAlertsMenu_(myAlertsMenu) {}
  std::unique_ptr<IAlertList> MakeAlertList(IAlertListOwner& owner, bool subscribe) override;
  void ShowMyAlertsDialog() override;

 private:
  const IFormulaStudies& studies_;
  IFormulaList* myAlertsMenu_;
};

}  // namespace vx
