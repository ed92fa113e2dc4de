/*
 * Holds the state of two option dialogs between opening and OK. The time projections model reads
 * its three ratio panels when made, ties them to one set name, and writes panels and options
 * together under the desk file's lock. The wave band model copies the ticks out of the pane's
 * bands and puts them back on Accept.
 */
#include "tools/options/LevelOptionModels.h"

#include "core/text/ComUtils.h"
#include "tools/ratiosets/RatioSetFile.h"

namespace vx {

namespace {

// The three panels differ only in their section and largest value; 999 is given for the
// retracements, while the other two keep 0.
TRatiosPanelOptions FiveRatios(const char* section, double max = 0) {
  TRatiosPanelOptions o;
  o.RatioCount = 5;
  o.EditCount = 1;
  o.HasColorControl = true;
  o.HasWidthControl = true;
  o.DecimalDigits = 3;
  o.EditWidth = 50;
  o.IniSection = section;
  o.MaxValue = max;
  o.DefaultRows = StandardRatioRows(5);
  return o;
}

}  // namespace

TFastFibTProjectionsModel::TFastFibTProjectionsModel()
    : HHLL(FiveRatios("FibTimeAutoHHLLRatios")),
      Ret(FiveRatios("FibTimeAutoRETRatios", 999)),
      App(FiveRatios("FibTimeAutoAPPRatios")) {
  for (TRatiosPanelModel* panel : {&HHLL, &Ret, &App}) {
    // Loaded before the handler below is attached, so filling the rows cannot empty the set name
    // that Options holds. The handler keeps this object's address, so the model has to stay where
    // it was made.
    panel->LoadFromIni();
    // Any row change empties the set name.
    panel->OnChange = [this] { Options.CurrentSet.clear(); };
  }
}

void TFastFibTProjectionsModel::SetAll(bool checked) {
  for (TRatiosPanelModel* panel : {&HHLL, &Ret, &App}) panel->SetAll(checked);
}

void TFastFibTProjectionsModel::SaveSet(const std::string& path) {
  HHLL.WriteSetFile(path);
  // For a path ending in myset.fft this is myset.ffr in the same folder.
  Ret.WriteSetFile(SiblingSetFile(path, "ffr"));
  App.WriteSetFile(SiblingSetFile(path, "ffa"));
  Options.CurrentSet = FileNameWithoutExt(path);
}

void TFastFibTProjectionsModel::LoadSet(const std::string& path) {
  HHLL.ReadSetFile(path);
  Ret.ReadSetFile(SiblingSetFile(path, "ffr"));
  App.ReadSetFile(SiblingSetFile(path, "ffa"));
  // Set last, because rows changed by the reading would empty the name again.
  Options.CurrentSet = FileNameWithoutExt(path);
}

std::optional<TRefusal> TFastFibTProjectionsModel::Accept() {
  // Nothing is written when a row changed here was changed by another program as well.
  TDeskFileLock lock;
  // All three panels are checked before the first write, and the lock is held from the check to
  // the last save.
  for (const TRatiosPanelModel* panel : {&HHLL, &Ret, &App})
    if (!panel->CheckAgainstStored()) return TRefusal{};
  if (!Options.Save()) return TRefusal{};
  bool saved = true;
  // SaveToIni stands left of the &&, so the remaining panels are still saved after one has failed.
  for (TRatiosPanelModel* panel : {&HHLL, &Ret, &App}) saved = panel->SaveToIni() && saved;
  if (!saved) return TRefusal{};
  return std::nullopt;
}

// ---- Wave bands ----

bool TWaveBandOptionsModel::HasBox(int band, int range) {
  if (band < 0 || band >= kBands || range < 0 || range >= kRanges) return false;
  // Each band has a minimum; bands 0 and 2 have nothing more. Band 2 with range 1 gives false,
  // band 3 with range 1 gives true.
  return range == 0 || (band != 0 && band != 2);
}

const char* TWaveBandOptionsModel::BandCaption(int band) {
  static const char* const captions[kBands] = {"W2 or B", "W3", "W4", "W5", "WC"};
  return band >= 0 && band < kBands ? captions[band] : "";
}

const char* TWaveBandOptionsModel::RangeCaption(int range) {
  static const char* const captions[kRanges] = {"Minimum", "Typical", "Maximum"};
  return range >= 0 && range < kRanges ? captions[range] : "";
}

TWaveBandOptionsModel::TWaveBandOptionsModel(IWaveBandSelection* bands) : bands_(bands) {
  // Without bands the ticks keep their initial false.
  if (!bands_) return;
  for (int b = 0; b < kBands; ++b)
    for (int r = 0; r < kRanges; ++r)
      if (HasBox(b, r)) Ticked[size_t(b)][size_t(r)] = bands_->IsPriceRangeSelected(b, r);
}

// Positions without a box are skipped, so whatever the bands hold there survives OK.
std::optional<TRefusal> TWaveBandOptionsModel::Accept() {
  if (!bands_) return std::nullopt;
  for (int b = 0; b < kBands; ++b)
    for (int r = 0; r < kRanges; ++r)
      if (HasBox(b, r)) bands_->SetPriceRangeSelected(b, r, Ticked[size_t(b)][size_t(r)]);
  return std::nullopt;
}

}  // namespace vx
