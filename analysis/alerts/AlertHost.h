// What the alerts ask of the program around them: the set-up dialog (as the operations the alerts
// use), the main window and its workspace manager, the sound, the quote service and the main
// thread's queue. The program's alerts implement it over Qt; tests record what is asked.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vx {

namespace quotes {
class IQuoteClient;
}

// The alert set-up dialog as the alerts fill and read it.
class IAlertSetupForm {
 public:
  virtual ~IAlertSetupForm() = default;
  // The clause template (the frame builds its clauses from it when the dialog shows) and the
  // frame's three texts of the condition.
  virtual void SetTemplate(const std::string& text) = 0;
  virtual std::string GetTemplate() const = 0;
  virtual std::string GetFormula() const = 0;
  virtual std::string GetDescription() const = 0;
  virtual void SetComment(const std::string& text) = 0;
  virtual std::string GetComment() const = 0;
  virtual void SetCaption(const std::string& text) = 0;
  // The sound of that name (case ignored) is chosen and "Play Sound" checked; without one
  // "Play Sound" is cleared and the first sound, if any, chosen.
  virtual void SelectSound(const std::string& name) = 0;
  // The chosen sound while "Play Sound" is checked, else empty.
  virtual std::string GetSound() const = 0;
  // The look of a fired alert: Close and Edit; Show Chart when Scenario (a chart window's id) is
  // not empty.
  virtual void ShowAsTriggered(const std::string& scenario) = 0;
  // The condition cannot be changed.
  virtual void ShowWithFixedFormula() = 0;
  // Modal; true when the dialog ended with OK.
  virtual bool ShowModal() = 0;
  // Shown without waiting: Done runs once, with true for OK, when the dialog has closed.
  virtual void Open(std::function<void(bool ok)> done) = 0;
};

class IAlertHost {
 public:
  virtual ~IAlertHost() = default;

  // ---- The workspace manager ----
  // A chart window shows a chart of the symbol and interval.
  virtual bool IsChartOpen(const std::string& symbol, const std::string& interval) const = 0;
  virtual bool IsWindowIdOpen(const std::string& id) const = 0;
  // Brings the chart window of the id to the front.
  virtual void ActivateWindowById(const std::string& id) = 0;
  // Every alert window rebuilds its tree; the main window's commands follow the list.
  virtual void RefreshAlertViews() = 0;

  // ---- Firing ----
  // VX.INI [Alerts] popUp: a firing alert shows its dialog, else the alert button flashes.
  virtual bool PopUpAlerts() const = 0;
  virtual void FlashAlertButton() = 0;
  // Starts playing the wave file without waiting for it; a file that is not there sounds the
  // platform's default sound.
  virtual void PlaySound(const std::string& path) = 0;
  virtual std::unique_ptr<IAlertSetupForm> CreateSetupForm() = 0;
  // Shows a message once the work at hand is done (never inside a test of the alerts).
  virtual void ShowMessageLater(const std::string& text) = 0;

  // ---- The main thread ----
  // Call runs on the main thread once the events waiting now are handled.
  virtual void Post(std::function<void()> call) = 0;
  // Runs Work, which the program does by itself (a firing saved). Where it meets a lock another
  // program holds (FileLock.h's ELockWaitDeferred), it runs again once the other lets go, the
  // windows going on meanwhile, in place of the work of the same Key that waits; What says what
  // waits, to the user. Without a main thread that waits so, Work runs as it is.
  virtual void RunWhenFree(const std::string& key, const std::string& what,
                           std::function<void()> work) {
    (void)key;
    (void)what;
    work();
  }

  // ---- Live quotes ----
  // The quote service's client; nullptr without one.
  virtual quotes::IQuoteClient* QuoteClient() = 0;
};

}  // namespace vx
