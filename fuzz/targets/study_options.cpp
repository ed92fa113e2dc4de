// The set-up studies' options from any desk file: a study of the catalogue made with the
// file's [StudyOptions], scanned over a chart of 120 bars with swings and evaluated at its last
// bars; and an options dialog's values read from the file, written back and read again. The
// marks stay on the chart's bars, the dialog's numbers finite and its choices items, and the
// second read gives the values the first wrote.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/chart/Charts.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Vxini.h"
#include "core/studies/StudyCatalogue.h"
#include "fuzz/FuzzSupport.h"
#include "platform/ini/IniStore.h"
#include "studies/setups/SetupStudyClasses.h"
#include "studies/setups/StudyOptionForms.h"

namespace vx {

namespace {

struct Quiet : TMessagePrompt {
  void MessageBox(const std::string&) override {}
  int MessageDialog(const std::string&, int) override { return mrCancel; }
};

void Check(bool ok) {
  if (!ok) std::abort();
}

// Pivots every 7 bars, alternating high and low, for every degree.
struct Pivots : TChartSwings {
  bool GetSwingAtBar(int32_t, int32_t bar, int32_t& prev, int32_t& next) override {
    const int32_t c = bar <= 7 ? 7 : (bar - 1) / 7 * 7;
    prev = c;
    next = c + 7 <= 119 ? c + 7 : -1;
    return c / 7 % 2 == 0;
  }
  int32_t GetPivotBarNoFromEnd(int32_t, int32_t n) override {
    return n >= 0 && n < 17 ? 119 - 7 * n : -1;
  }
};

std::unique_ptr<TChart> Chart() {
  auto chart = TChart::CreateEmpty();
  chart->BarList = std::make_unique<TBarList>();
  chart->BarList->PriceFormat = 2;
  float c = 100;
  for (int i = 0; i < 120; ++i) {
    const float o = c;
    c += static_cast<float>((i * 37 % 19) - 9) * 0.3f;
    const float h = std::max(o, c) + static_cast<float>(i % 5) * 0.2f;
    const float l = std::min(o, c) - static_cast<float>(i % 3) * 0.3f;
    chart->AppendBar(o, h, i % 11 == 0 ? h : l, c, 1000, 0, 40000 + i);
  }
  return chart;
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // Nothing but this run writes the file: what its times say of it holds at once.
  static const inistore::TSettledFiles settled;
  static Quiet quiet;
  SetMessagePrompt(&quiet);
  static std::unique_ptr<TChart> chart = Chart();
  static Pivots pivots;
  chart->SwingsManager = &pivots;
  vxfuzz::RunFolder folder;
  const std::string path =
      folder.Write("VxDesk.Ini", std::string_view(reinterpret_cast<const char*>(data), size));
  TVxIniFile ini("StudyOptions", path);

  static TStudyCatalogue catalogue = [] {
    TStudyCatalogue c;
    RegisterSetupStudies(c, {});
    return c;
  }();
  // The file is read once for all the studies (held open: every option is read from it).
  ini.Open();
  // One study an input (picked by its length): a scan costs far more than the reading of its
  // options, and across the corpus every study is scanned.
  const auto& rows = TStudyCatalogue::Rows();
  if (auto study = catalogue.Create(rows[size % rows.size()].Tag, &ini)) {
    THits hits;
    study->Scan(*chart, 1, 120, hits);
    for (const THit& h : hits.Items()) Check(h.BarIndex >= 1 && h.BarIndex <= 120);
    for (int bar = 110; bar <= 120; ++bar) study->Evaluate(*chart, bar);
  }
  ini.Close();

  // One dialog an input (picked by its length, as the study is): its values read, written back
  // and read again, as the dialog does on OK; across the corpus every dialog is reached.
  const auto& forms = StudyOptionForms();
  const TStudyOptionForm& form = forms[size / rows.size() % forms.size()];
  TStudyOptionsModel model(form);
  model.Read(&ini);
  // A number stays as stored (the dialog refuses it when outside its field); choices are items.
  for (std::size_t i = 0; i < form.Fields.size(); ++i)
    Check(form.Fields[i].Kind == TOptionFieldKind::Spin
              ? std::isfinite(model.Values[i])
              : model.InRange(static_cast<int>(i), model.Values[i]));
  model.Write(ini);
  TStudyOptionsModel again(form);
  again.Read(&ini);
  for (std::size_t i = 0; i < form.Fields.size(); ++i)
    Check(model.StoredText(static_cast<int>(i)) == again.StoredText(static_cast<int>(i)));
  // The next input's file is another: nothing of this one is kept (nor taken for a leak).
  inistore::Forget(path);
  return 0;
}
