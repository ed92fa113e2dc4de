/*
 * Carries a study from the test of one bar to the hits a pane draws and the texts a table shows.
 * The base scan calls the derived Evaluate bar by bar and gathers the results into a hit list.
 * Option studies add a borrowed ini and a reload flag: an accepted dialog raises the flag and the
 * next PrepareEvaluate loads the options, so the ini must still be set by then.
 */
#include "core/studies/Studies.h"

#include "core/chart/Charts.h"
#include "core/text/ComUtils.h"

namespace vx {

bool THits::FindCode(int32_t barIndex, THitCode& code) const {
  for (const auto& h : items_)
    if (h.BarIndex == barIndex) {
      code = h.Code;
      return true;
    }
  // The caller's code is left untouched here.
  return false;
}

std::map<int, int> THits::FirstCodes() const {
  std::map<int, int> codes;
  for (const auto& h : items_) codes.emplace(h.BarIndex, h.Code);  // keeps the first per bar
  return codes;
}

void AddHit(THits& list, int32_t barIndex, THitCode code) { list.Add(barIndex, code); }

void AddTrendHit(THits& list, int32_t barIndex, int trend) {
  switch (trend) {
    case 0:
      AddHit(list, barIndex, 1);
      break;
    case 1:
      AddHit(list, barIndex, 0);
      break;
    case 2:
      AddHit(list, barIndex, 2);
      break;
    default:
      break;  // no mark for an unknown trend
  }
}

TStudyResult::TStudyResult(const std::string& chartName, const std::string& studyCode)
    : ChartName(CutText(chartName, 24)), Code(CutText(studyCode, 24)) {}

void TStudyResult::SetBarTexts(TChart& chart, int bar) {
  CloseText = CutText(chart.FormatPrice(false, false, chart.GetClose(bar)), 20);
  ChangeText = CutText(chart.GetNetChangeText(bar), 20);
}

void TStudyResult::SetPrices(TChart& chart, int bar, bool highSide, bool lowSide) {
  SetBarTexts(chart, bar);
  // A side that is not asked for keeps its earlier text, a single blank in a new result.
  if (highSide) HighText = CutText(chart.FormatPrice(false, false, chart.GetHigh(bar)), 20);
  if (lowSide) LowText = CutText(chart.FormatPrice(false, false, chart.GetLow(bar)), 20);
}

void TStudyResult::SetPricesFromClose(TChart& chart, int bar, bool highSide, bool lowSide) {
  // Has to come first, since it fills the CloseText copied below.
  SetBarTexts(chart, bar);
  if (highSide) HighText = CloseText;
  if (lowSide) LowText = CloseText;
}

TStudy::TStudy(const std::string& code, const std::string& description) { Init(code, description); }

TStudy::TStudy(const TStudyNameRec& name) { Init(name.Code, name.Description); }

void TStudy::Init(const std::string& code, const std::string& description) {
  Code = CutText(code, 24);
  Description = CutText(description, 50);
  Enabled = true;
  NeedsSwings = false;
  OptionsFormClass = nullptr;
}

bool TStudy::ShowOptions(QWidget*) { return false; }

// No form and a cancelled dialog both give false, so a caller that must tell them apart checks
// OptionsFormClass first.
bool TStudy::EditOptions(QWidget* owner) { return OptionsFormClass ? ShowOptions(owner) : false; }

int32_t TStudy::Scan(TChart& chart, int32_t firstBar, int32_t lastBar, THits& hits) {
  hits.Clear();
  if (lastBar < firstBar) return hits.Count();
  for (int32_t bar = firstBar; bar <= lastBar; ++bar) {
    auto r = Evaluate(chart, bar);
    if (!r) continue;
    // The result's own hit may lie on another bar: a fit at bar 20 with its own hit at 17 adds 17,
    // then 20, and counts as two. If both fall on one bar, this one is found first and its code is
    // drawn.
    if (r->Hit) hits.Add(r->Hit->BarIndex, r->Hit->Code);
    hits.Add(bar, r->HitCode);
  }
  return hits.Count();
}

TOptionStudy::TOptionStudy(TVxIniFile* ini, TOptionsFormClass optionsFormClass,
                           const TStudyNameRec& name)
    : TStudy(name) {
  // Set after the base constructor, whose Init clears the form.
  OptionsFormClass = std::move(optionsFormClass);
  // A negative context means none; ShowOptions then passes no help context to the dialog.
  HelpContext = -1;
  SetIni(ini);
}

TOptionStudy::TOptionStudy(TVxIniFile* ini, TOptionsFormClass optionsFormClass,
                           const TStudyNameRec& name, int32_t helpContext)
    : TOptionStudy(ini, std::move(optionsFormClass), name) {
  HelpContext = helpContext;
}

void TOptionStudy::SetIni(TVxIniFile* ini) {
  Ini = ini;
  // Lowered before PrepareEvaluate so that changing the ini, even to null, loads nothing. The
  // constructor relies on this too, as LoadOptions is pure virtual and cannot be called from
  // there.
  ReloadOptions = false;
  PrepareEvaluate();
}

void TOptionStudy::PrepareEvaluate() {
  // A side left over from an earlier bar would otherwise make GetHitCode return 2 instead of 1.
  HighSide = false;
  LowSide = false;
  if (ReloadOptions) {
    // The flag drops after the load, so a load that throws is tried again next time.
    LoadOptions();
    ReloadOptions = false;
  }
}

bool TOptionStudy::ShowOptions(QWidget* owner) {
  if (!OptionsFormClass) return false;
  auto form = OptionsFormClass(owner);  // freed on every path, also when a step throws
  if (!form) return false;
  form->Init(Ini);
  if (HelpContext >= 0) form->SetHelpContext(HelpContext);
  ReloadOptions = form->ExecuteModal();
  return ReloadOptions;
}

}  // namespace vx
