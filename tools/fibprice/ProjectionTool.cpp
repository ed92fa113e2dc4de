/*
 * Gathers the price levels a tool draws in its own set, notes a type text for each, and at the end
 * turns the set into report rows and a stored custom projection, or commits it to the chart.
 * AddLevel fills the set and levelTypes_ together, and FinishGroup gives up both, whichever way it
 * ends an existing group. The map is keyed by object address, so an entry has meaning only while
 * the set holds that object.
 */
#include "tools/fibprice/ProjectionTool.h"

#include <algorithm>
#include <cstdio>

#include "core/chart/Charts.h"
#include "core/services/MessagePrompt.h"
#include "core/services/ToolServices.h"
#include "core/swings/SwingsManager.h"
#include "objects/LineSet.h"
#include "objects/PaneObjects.h"
#include "objects/PriceLevel.h"

namespace vx {

const char* const kAddToReportQuestion = "Do you want to add this to the report?";

TProjectionTool::TProjectionTool(IToolPane& pane, ICPPGridForm* reportGrid, int32_t color,
                                 bool report)
    : TPriceLineTool(pane), ReportGrid(reportGrid) {
  LineColor = color;
  ReportFlag = report;
}

TSwingsManager* TProjectionTool::Swings() const {
  const auto& source = Objects().SwingsManagerSource;
  return source ? source() : nullptr;
}

bool TProjectionTool::HasPrimarySwings() const {
  TSwingsManager* s = Swings();
  return s && s->HasPrimary();
}

// The index is checked against the primary degree before the pivot is fetched. On false, ref is
// left as it was, so a caller must test the result before reading it.
bool TProjectionTool::PrimaryPivot(int index, TPivotRef& ref) const {
  TSwingsManager* s = Swings();
  if (!s || !s->HasPrimary() || !s->Pivots().IsValidPivotIndex(s->PrimaryDegree, index))
    return false;
  s->Pivots().GetPrimaryPivot(index, ref);
  return true;
}

// Carries over just the bar's number and date; the other TBar fields keep their defaults, so the
// result serves for lookups, not for prices.
TBar TProjectionTool::SwingBarAt(double date) const {
  const TBarValues b = BarAtDate(date);
  TBar bar;
  bar.Number = b.Number;
  bar.Date = b.Date;
  return bar;
}

TChartPoint TProjectionTool::PointAt(double date, float price) const {
  return {date, price, View->DateToColumn(date), View->PriceToRow(price)};
}

float TProjectionTool::TickSize() const {
  if (const TChart* chart = Objects().Chart()) return chart->GetTickSize();
  return TickSizeOfFormat(Objects().PriceFormat());
}

TChartPoint TProjectionTool::PointAtKind(const TChartPoint& point, char kind) const {
  switch (kind) {
    case 'H':
      return PointAtHigh(point);
    case 'L':
      return PointAtLow(point);
    default:
      return PointAtClose(point);
  }
}

void TProjectionTool::Show(TLine* object, bool on) { ShowXor(object, on); }

// The type pointer is stored, not its text, so it must outlive the group; string literals do.
void TProjectionTool::AddLevel(std::unique_ptr<TPrice> level, const char* type) {
  TLine* added = OwnSet()->Add(std::move(level));
  if (added) levelTypes_[added] = type;
}

void TProjectionTool::ForgetGroup() {
  levelTypes_.clear();
  TakeOwnSet();
}

namespace {

std::string RatioText(float ratio) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%6.3f", static_cast<double>(ratio));
  return buf;
}

}  // namespace

void TProjectionTool::AddProjectionsToReport(ICPPGridForm& grid) {
  TLineSet* set = OwnSet();
  if (!set) return;
  const TChart* chart = Objects().Chart();
  auto price = [&](float p) { return Objects().FormatPrice(false, false, p); };
  auto fromPoint = [&](const TReportSource& s) {
    const std::string date =
        chart ? chart->DateToLongText(s.Point.Date) : Objects().DateToText(s.Point.Date);
    return TCPPSource{date, price(s.Point.Price), std::string(1, s.Kind)};
  };
  // A pivot that can't be found gives an empty source; the row is still added.
  auto fromPivot = [&](int index) {
    TPivotRef ref;
    if (!PrimaryPivot(index, ref)) return TCPPSource{};
    const std::string date =
        chart ? chart->GetBarLongDateText(ref.BarNo) : Objects().DateToText(ref.Bar.Date);
    return TCPPSource{date, price(ref.Price), std::string(1, ref.Kind)};
  };
  // Rows follow the set, not the map, so a level trimmed from the set gives no row even though its
  // type entry remains.
  for (int32_t i = 0; i < set->Count(); ++i) {
    auto* level = dynamic_cast<TPrice*>(set->GetItem(i));
    const auto type = level ? levelTypes_.find(level) : levelTypes_.end();
    if (type == levelTypes_.end()) continue;
    TCPPGridRow row;
    row.Projection = price(level->Price1());
    row.Type = type->second;
    row.Ratio = RatioText(level->LevelValue);
    // Wave levels carry their own pivots because a wave's lists measure different swings;
    // otherwise the same three sources serve every row.
    if (PivotSource) {
      row.First = fromPivot(level->PivotIndex1);
      row.Second = fromPivot(level->PivotIndex2);
      row.ProjectFrom = fromPivot(level->PivotIndex3);
    } else {
      row.First = fromPoint(Sources[0]);
      row.Second = fromPoint(Sources[1]);
      row.ProjectFrom = fromPoint(Sources[2]);
    }
    row.RawPrice = level->Price1();
    grid.AddRow(row);
  }
  grid.SortByRawPrice();
  grid.RebuildHistogram();
}

TLineSet* TProjectionTool::FinishGroup() {
  if (!OwnSet()) return nullptr;
  ForgetXorImage(*OwnSet());
  if (ReportFlag) {
    if (ShowMessageDialog(kAddToReportQuestion, mtConfirmation, mbYes | mbNo) != mrYes) {
      ForgetGroup();
      return nullptr;
    }
    // The rows must be built before the set is taken and the map cleared, since both are read
    // there. Without a grid the group is still stored.
    if (ReportGrid) AddProjectionsToReport(*ReportGrid);
    levelTypes_.clear();
    return static_cast<TLineSet*>(Objects().CustomPriceSet.Add(TakeOwnSet()));
  }
  levelTypes_.clear();
  return static_cast<TLineSet*>(CommitLine(TakeOwnSet()));
}

}  // namespace vx
