// The alert file "alerts/alerts.vx": read, saved, read again and saved again; the alerts alike,
// the two saves the same bytes, and what the first save wrote read whole (no copy kept beside).
// Then the input as another program's save under a list that adds an alert: the save merges
// the two, and what it wrote holds that alert.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "analysis/alerts/AlertHost.h"
#include "analysis/alerts/AlertList.h"
#include "analysis/alerts/AlertShared.h"
#include "core/services/MessagePrompt.h"
#include "fuzz/FuzzSupport.h"
#include "platform/fs/AtomicFile.h"
#include "studies/setups/SetupFormulaStudies.h"

namespace {

// Messages are dropped, nothing is queued, no quote service.
struct Quiet : vx::TMessagePrompt {
  void MessageBox(const std::string&) override {}
  int MessageDialog(const std::string&, int) override { return vx::mrCancel; }
};

struct QuietHost : vx::IAlertHost {
  bool IsChartOpen(const std::string&, const std::string&) const override { return false; }
  bool IsWindowIdOpen(const std::string&) const override { return false; }
  void ActivateWindowById(const std::string&) override {}
  void RefreshAlertViews() override {}
  bool PopUpAlerts() const override { return false; }
  void FlashAlertButton() override {}
  void PlaySound(const std::string&) override {}
  std::unique_ptr<vx::IAlertSetupForm> CreateSetupForm() override { return nullptr; }
  void ShowMessageLater(const std::string&) override {}
  void Post(std::function<void()>) override {}
  vx::quotes::IQuoteClient* QuoteClient() override { return nullptr; }
};

bool Alike(const vx::TAlert& a, const vx::TAlert& b) {
  return a.Kind() == b.Kind() && a.Group == b.Group && a.Symbol == b.Symbol &&
         a.Interval == b.Interval && a.Live == b.Live && a.Triggered == b.Triggered &&
         a.SyntaxFormula == b.SyntaxFormula && a.Formula == b.Formula &&
         a.UserFormula == b.UserFormula && a.Scenario == b.Scenario && a.Comment == b.Comment &&
         a.Sound == b.Sound && a.TriggerTimeText() == b.TriggerTimeText();
}

// The files of the run's folder: the alert file and the copies kept beside it.
std::size_t FilesIn(const std::string& folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  vx::vxfuzz::RunFolder folder;
  const std::string file = folder.Path() + "/alerts.vx";
  folder.Write("alerts.vx", std::string_view(reinterpret_cast<const char*>(data), size));
  Quiet quiet;
  vx::TMessagePrompt* previous = vx::SetMessagePrompt(&quiet);
  {
    QuietHost host;
    vx::TAlertShared shared(vx::SetupFormulaStudies(), "", 45366.0);
    vx::TAlertList list(host, shared, file, "/", false);
    for (int i = 0; i < list.Count(); ++i) {
      vx::TAlert& a = *list.Item(i);
      a.CheckBar(a.Symbol, a.Interval, nullptr);
    }
    if (!list.Save()) {
      const std::string first = vx::ReadWholeFile(file);
      const std::size_t files = FilesIn(folder.Path());
      vx::TAlertList again(host, shared, file, "/", false);
      if (FilesIn(folder.Path()) != files) std::abort();
      if (again.Count() != list.Count()) std::abort();
      for (int i = 0; i < list.Count(); ++i)
        if (!Alike(*list.Item(i), *again.Item(i))) std::abort();
      if (again.Save() || vx::ReadWholeFile(file) != first) std::abort();
    }
  }
  {
    QuietHost host;
    vx::TAlertShared shared(vx::SetupFormulaStudies(), "", 45366.0);
    const std::string other = folder.Path() + "/other.vx";
    vx::TAlertList list(host, shared, other, "/", false);
    folder.Write("other.vx", std::string_view(reinterpret_cast<const char*>(data), size));
    vx::TAlertValues v;
    v.Symbol = "OURS";
    v.Formula = v.SyntaxFormula = "cl > 1";
    list.Append(list.CreateAlert(vx::akLastBar, v));
    if (!list.Save()) {
      vx::TAlertList again(host, shared, other, "/", false);
      bool found = false;
      for (int i = 0; i < again.Count(); ++i) found = found || again.Item(i)->Symbol == "OURS";
      if (!found || again.Count() != list.Count()) std::abort();
    }
  }
  vx::SetMessagePrompt(previous);
  return 0;
}
