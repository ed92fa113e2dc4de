/*
 * Holds the options of three count lists behind one set of members. A kind picks the list to load,
 * the caption, the switches to show and the panel's section, and the same kind later decides which
 * save runs. Accept writes both halves, the list's own keys and the panel's rows, under one file
 * lock.
 */
#include "tools/counts/PriceTimeCountsModel.h"

namespace vx {

namespace {

constexpr int kRows = 36;

struct TSetup {
  const char* Caption;
  const char* Section;
  const char* Extension;
  int Help;
};

// Indexed by the enum's value, so the entries must stay in the order of TKind.
const TSetup& SetupOf(TPriceTimeCountsModel::TKind kind) {
  static const TSetup setups[] = {
      {"Price Counts", "PriceCounts", "PC", 5120},
      {"Time Projections Using CD Counts", "CDTimeCounts", "CDC", 6030},
      {"Time Projections Using Bar Counts", "TDTimeCounts", "TDC", 6030},
  };
  return setups[static_cast<int>(kind)];
}

}  // namespace

TPriceTimeCountsModel::TPriceTimeCountsModel() { Setup(TKind::Price); }

void TPriceTimeCountsModel::Setup(TKind kind) {
  Kind = kind;
  const TSetup& s = SetupOf(kind);
  switch (kind) {
    case TKind::Price:
      Counts = TCountsList::CreatePriceCounts();
      break;
    case TKind::CalendarDays:
      Counts = TCountsList::CreateCDTimeCounts();
      break;
    case TKind::Bars:
      Counts = TCountsList::CreateTDTimeCounts();
      break;
  }
  Caption = s.Caption;
  HelpContext = s.Help;
  LongLinesShown = kind != TKind::Price;
  CountByShown = kind == TKind::Price;
  TRatiosPanelOptions o;
  o.RatioCount = kRows;
  o.EditCount = 1;
  o.ColumnCount = 3;
  o.HasColorControl = true;
  o.HasWidthControl = true;
  o.DecimalDigits = 0;
  o.EditWidth = 45;
  o.HasAllNoneButtons = true;
  o.HasSets = true;
  o.FileExtension = s.Extension;
  o.IniSection = s.Section;
  o.DefaultRows = kind == TKind::Price ? PriceCountDefaultRows() : TimeCountDefaultRows();
  // The options name the section and the row count, so they must be set before the rows are
  // loaded.
  Panel.SetOptions(o);
  Panel.LoadFromIni();
  Panel.SetCurrentSetName(Counts.CurrentSet);
}

std::optional<TRefusal> TPriceTimeCountsModel::Accept() {
  // Keeps at most the first 31 characters of the set name.
  Counts.CurrentSet = Panel.CurrentSetName().substr(0, 31);
  // Nothing is written when a row changed here was changed by another program as well.
  TDeskFileLock lock;
  if (!Panel.CheckAgainstStored()) return TRefusal{};
  bool saved = false;
  switch (Kind) {
    case TKind::Price:
      saved = Counts.SavePriceCounts();
      break;
    case TKind::CalendarDays:
      saved = Counts.SaveCDTimeCounts();
      break;
    case TKind::Bars:
      saved = Counts.SaveTDTimeCounts();
      break;
  }
  // The list was saved above and the panel is saved here whatever came of that, so a refusal can
  // follow a write that half succeeded.
  if (!(Panel.SaveToIni() && saved)) return TRefusal{};
  return std::nullopt;
}

}  // namespace vx
