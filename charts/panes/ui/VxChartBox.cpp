/*
 * Keeps a price chart together with its view, swings, overlays, objects and colours, and paints
 * them. Loading and saving are handed to Loading and Xml; a new chart enters through SetChart and
 * is tied to the swings and the marker by AttachLoadedChart. When bars change, AfterBarsChanged
 * renews the swings first and then what is computed after them, ending in Refresh, which brings
 * the scale up to date before the pane and its linked columns repaint. Painting has two passes:
 * the picture itself, and light overlays such as the cross-hair, hot bar and zoom band, which can
 * change without the picture being drawn again.
 */
#include "charts/panes/ui/VxChartBox.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "charts/workspaces/WorkspaceDocument.h"
#include "core/services/MessagePrompt.h"
#include "core/services/Prompts.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxini.h"
#include "core/swings/ATRSwings.h"
#include "objects/view/PriceLabelSteps.h"
#include "objects/view/ZoomTool.h"
#include "platform/ini/IniFile.h"

namespace vx {

namespace {

// A factor of 1 is left out of the caption; 2.5 gives "2.5*". Fifteen digits keep a decimal such
// as 0.1 from showing its binary remainder.
std::string FactorText(double f) {
  if (f == 1.0) return {};
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", f);
  return std::string(buf) + "*";
}

// What the columns beside the pane read of its view to place prices and bars.
std::array<double, 6> ScaleOfView(const TChartView& v) {
  return {v.TopValue, v.ValueSpan, v.LogTopValue, v.LogValueSpan, v.XOrigin, v.XSpan};
}

}  // namespace

TVxChartBox::TVxChartBox(QWidget* parent) : TVxGraphBox(parent) {
  ShowChartIndicatorValues = Services().Settings.ShowChartIndicatorValues;
  Loader = LoadChartFromTable;
  // No chart is loaded yet, so these are the defaults of a chart that is not intraday.
  ResetDisplayState();
  SetChartBox(this);
  UseATRSwings();
  // The drawing steps are hooks with defaults, and PaintContents tests them before calling. The
  // swings are looked up at the time of the call, so the hooks stay valid when the manager is
  // replaced or missing.
  DrawWaveBands = [this](RenderContext& ctx) { WaveBands.Draw(*ctx.Canvas); };
  DrawSwings = [this](RenderContext& ctx) {
    if (Swings) Swings->Draw(ctx);
  };
  HasPrimarySwings = [this] { return Swings && Swings->HasPrimary(); };
  LoadColors();
  // Has to follow LoadColors, which fills Period1.
  PeriodColor = Period1;
  // The objects get functions instead of pointers, because the chart and the swings manager can be
  // replaced during the pane's life.
  Objects.ChartSource = [this] { return GetChart(); };
  Objects.SnapWeight = Services().Settings.SnapWeight;
  Objects.SwingsManagerSource = [this] { return Swings.get(); };
  Objects.DateFontSource = [this] { return BarDateFont; };
  // Labels moved the margins: the axes and columns beside the pane take the new scale too.
  Objects.OnInvalidate = [this] { Refresh(); };
  Objects.OnOverlayChanged = [this] { UpdateOverlays(); };
  DrawObjects = [this](RenderContext& ctx) { Objects.Paint(ctx); };
}

TVxChartBox::~TVxChartBox() {
  // The manager goes before the chart it points to.
  if (Swings) Swings->DetachChart();
  Swings.reset();
}

// The two settings are copied into fields here, and the copies do not follow later changes of the
// settings by themselves.
void TVxChartBox::SetServices(const TServices& services) {
  Objects.SetServices(&services);
  ShowChartIndicatorValues = services.Settings.ShowChartIndicatorValues;
  Objects.SnapWeight = services.Settings.SnapWeight;
  if (Swings) Swings->SetServices(services);
}

TWorkspaceChartBox TVxChartBox::WorkspaceChartBox() { return Xml.WorkspaceChartBox(); }
void TVxChartBox::WriteXml(pugi::xml_node parent) { Xml.WriteXml(parent); }
bool TVxChartBox::ReadWorkspace(const TWorkspaceChartBox& box, bool allowLive,
                                std::string& symbol) {
  return Xml.ReadWorkspace(box, allowLive, symbol);
}
bool TVxChartBox::ReadXml(const pugi::xml_node& element, bool allowLive, std::string& symbol) {
  return Xml.ReadXml(element, allowLive, symbol);
}

// The swings manager points into the old chart, which the move assignment frees, so it lets go
// first. It is not tied to the new chart here; AttachLoadedChart does that.
void TVxChartBox::SetChart(std::unique_ptr<IChartBars> chart) {
  if (Swings) Swings->DetachChart();
  Chart = std::move(chart);
  TrainingStartBars.reset();
}

// Gives -1 without a chart, without bars or for a date before the first bar. Otherwise x is the
// date itself on a calendar axis and the bar index on the other, the same units BarToX uses, so
// points and bars line up.
double TVxChartBox::XOfPoint(double date) const {
  if (!Chart || Chart->TotalBarCount() < 1 || date < Chart->Bar(1).Date) return -1;
  return State.IsCalendarDays() ? date : Chart->IndexOfDate(date);
}

bool TVxChartBox::HasReferenceSwings() const { return Swings && Swings->HasReference(); }
bool TVxChartBox::IsPrimaryModified() const { return Swings && Swings->IsPrimaryModified(); }
bool TVxChartBox::IsReferenceModified() const { return Swings && Swings->IsReferenceModified(); }

// The bars come in pivot index order, both ends included, and ResetMarker relies on the last entry
// being the last pivot.
std::vector<int> TVxChartBox::PrimaryPivotBars() const {
  std::vector<int> bars;
  if (!Swings || !Swings->HasPrimary()) return bars;
  const int degree = Swings->PrimaryDegree;
  for (int i = Swings->GetFirstPivotIndex(degree); i <= Swings->GetLastPivotIndex(degree); ++i) {
    TPivotRef ref;
    Swings->GetPivot(degree, i, ref);
    bars.push_back(ref.BarNo);
  }
  return bars;
}

void TVxChartBox::ResetMarker() {
  if (OnResetMarker) {
    OnResetMarker();
    return;
  }
  // No marker of a window over the pane: its bar number still follows the swings.
  const std::vector<int> pivots = PrimaryPivotBars();
  // With pivots on bars 4, 19 and 33 the marker goes to 33. Without pivots it is 0, which is no
  // bar, since bars are numbered from 1.
  MarkerBar = pivots.empty() ? 0 : pivots.back();
}

// Without a chart the result is a default TBar. Bars that do not come from a table chart are
// copied field by field.
TBar TVxChartBox::BarOf(int n) const {
  if (const vx::TChart* chart = GetChart()) return chart->GetBar(n);
  TBar r;
  if (!Chart) return r;
  const TBarValues b = Chart->Bar(n);
  r.Number = b.Number;
  r.Date = b.Date;
  r.Open = b.Open;
  r.High = b.High;
  r.Low = b.Low;
  r.Close = b.Close;
  r.Volume = b.Volume;
  r.OpenInterest = b.OpenInterest;
  return r;
}

// The result is null without a chart, but also when Chart holds another kind of IChartBars.
// Callers must therefore be ready for null even while Chart is set.
vx::TChart* TVxChartBox::GetChart() const {
  const auto* bars = dynamic_cast<const TChartBars*>(Chart.get());
  return bars ? &bars->Chart() : nullptr;
}

void TVxChartBox::Beep() { QApplication::beep(); }

std::string TVxChartBox::SettingsPath() const {
  return SettingsFile.empty() ? GetRootFolder() + GetVXIniName() : SettingsFile;
}

void TVxChartBox::LoadFonts() {
  auto apply = [](TFont& f, const TFontSettings& s) {
    f.Name = s.Name;
    f.Size = s.Size;
    f.Italic = s.Italic;
    f.Bold = s.Bold;
  };
  apply(PaneFont, ReadFontSettings("chart font"));
  apply(BarDateFont, ReadFontSettings("Bar Date font"));
}

// A key missing from the settings file gives the default beside it. The closing SetColors call
// assigns eight of these colours again, but it is what carries them to the linked panes and the
// owner's palette and asks for a repaint.
void TVxChartBox::LoadColors() {
  const IniFile ini(SettingsPath());
  auto color = [&](const char* key, TColor def) { return ini.ReadInteger("Colors", key, def); };
  SwingUp = color("SwingUp", 32768);
  SwingDown = color("SwingDown", 255);
  ReferenceSwing = color("ReferenceSwing", 8421504);
  ColorBarBackground = color("ColorBarBackground", 12632256);
  ColorBarIncreasing = color("ColorBarIncreasing", 32896);
  ColorBarDecreasing = color("ColorBarDecreasing", 16711680);
  Period1 = color("Period1", 32896);
  Period2 = color("Period2", 16711680);
  CandleDown = color("CandleDown", 0);
  CandleUp = color("CandleUp", 12632256);
  BoxColor = color("Box", 12632256);
  ChartBackground = color("ChartBackground", 16777215);
  Foreground = color("Foreground", 0);
  WaveBands.LoadColors();
  SetColors(ChartBackground, Foreground, ColorBarBackground, ColorBarDecreasing, ColorBarIncreasing,
            ReferenceSwing, SwingDown, SwingUp);
}

void TVxChartBox::SetColors(TColor background, TColor foreground, TColor barBackground,
                            TColor barDecreasing, TColor barIncreasing, TColor referenceSwing,
                            TColor swingDown, TColor swingUp) {
  ChartBackground = background;
  Foreground = foreground;
  ColorBarBackground = barBackground;
  ColorBarDecreasing = barDecreasing;
  ColorBarIncreasing = barIncreasing;
  ReferenceSwing = referenceSwing;
  SwingDown = swingDown;
  SwingUp = swingUp;
  for (QWidget* w : LinkedPanes)
    if (auto* pane = dynamic_cast<TVxGraphBox*>(w)) pane->UseColors(background, foreground);
  if (QWidget* owner = parentWidget()) {
    QPalette pal = owner->palette();
    const QColor bg(RgbOfColor(background));
    // Setting a palette spreads change events to the owner's child widgets, this pane among them,
    // so it is done only when the colour really differs.
    if (pal.color(QPalette::Window) != bg) {
      pal.setColor(QPalette::Window, bg);
      owner->setPalette(pal);
    }
  }
  InvalidateContent();
}

void TVxChartBox::ResetDisplayState() { State.SetDefaults(Chart && Chart->Periodicity() == 'I'); }

// On a calendar axis bar 12 dated 45000 stands at x = 45000, so days without bars leave gaps;
// otherwise it stands at 12 and the bars are evenly spaced.
double TVxChartBox::BarToX(const TBarValues& bar) const {
  return State.IsCalendarDays() ? bar.Date : bar.Number;
}

// Column 0 is also the answer when there is no chart or the column cannot be computed, so it does
// not prove that the bar is there.
int TVxChartBox::ColumnOfBar(int n) const {
  return Chart ? XToColumn(BarToX(Chart->Bar(n))).value_or(0) : 0;
}

double TVxChartBox::ColumnFOfBar(int n) const {
  return Chart ? XToColumnF(BarToX(Chart->Bar(n))).value_or(0.0) : 0.0;
}

// The result of a call is stored as the freeze bounds, so turning FreezeScale on holds the range
// last computed. If that was 10 to 12, scrolling to bars between 15 and 18 still gives 10 to 12. A
// bound of -1 or less counts as not set, and the range is then computed from the bars.
void TVxChartBox::VisiblePriceRange(int first, int last, float& high, float& low) {
  if (FreezeScale && FreezeScaleMin > -1 && FreezeScaleMax > -1) {
    high = FreezeScaleMax;
    low = FreezeScaleMin;
  } else {
    // Without bars the range stays inverted, high below low. Stored as freeze bounds, this high
    // fails the test above, so an empty range is not held and the next call computes anew.
    high = -100000000.0f;
    low = 100000000.0f;
    if (Chart && Chart->TotalBarCount() > 0) {
      // Bar look-ups clamp, so the range is walked within the chart's bars only.
      const int a = std::clamp(first, 1, Chart->TotalBarCount());
      // With 200 bars, a request for -5 to 230 walks 1 to 200. A request wholly past the end, such
      // as 210 to 230, gives the range of bar 200 alone.
      const int b = std::clamp(last, 1, Chart->TotalBarCount());
      // The range starts from the first bar's own, so prices of any size (beyond the empty
      // range's bounds too) give the scale of their bars.
      high = Chart->Bar(a).High;
      low = Chart->Bar(a).Low;
      for (int n = a + 1; n <= b; ++n) {
        const TBarValues bar = Chart->Bar(n);
        if (bar.High > high) high = bar.High;
        if (bar.Low < low) low = bar.Low;
      }
    }
  }
  FreezeScaleMin = low;
  FreezeScaleMax = high;
}

// Skips to the first bar that opens a new day and counts that day, so a day cut off at the chart's
// start is not measured. With bars 1 to 5 on one day, 6 to 12 on the next and more days after, the
// search stops at 6 and the count is 7. Both loops stop short of the last two bars, so a chart
// holding a single day, or four bars or fewer, gives 0; a caller that divides by the result must
// allow for that.
int TVxChartBox::BarsPerDay() const {
  if (!IsIntraday() || !Chart) return 1;
  const int total = Chart->TotalBarCount();
  // The whole part of a bar's date is the day, the fraction its time.
  auto day = [&](int n) { return std::floor(Chart->Bar(n).Date); };
  int a = 3;
  while (a < total - 1 && day(a) == day(a - 1)) ++a;
  int count = 0;
  const double d = day(a);
  for (int n = a; n < total - 1 && day(n) == d; ++n) ++count;
  return count;
}

std::string TVxChartBox::Caption() const {
  const std::string name = Chart ? Chart->Name() : std::string();
  if (!Spread.IsSpread) return name;
  const char* kind = Spread.Operation == '*'   ? "Product"
                     : Spread.Operation == '-' ? "Spread"
                                               : "Ratio";
  // For a difference with factors 1, 2 and 1 on charts A and B this gives "Spread - (2*A, B)".
  return std::string(kind) + " - " + FactorText(Spread.Factor1) + "(" + FactorText(Spread.Factor2) +
         name + ", " + FactorText(Spread.Factor3) + Spread.ChartName + ")";
}

int TVxChartBox::LoadChart(int chartNo, char chartType, double startDate, int maxBars,
                           int loadMode) {
  return Loading.LoadChart(chartNo, chartType, startDate, maxBars, loadMode);
}
int TVxChartBox::OpenChart(int chartNo, char chartType, const TSpreadSpec& spread) {
  return Loading.OpenChart(chartNo, chartType, spread);
}
int TVxChartBox::OpenLiveChart(const std::string& symbol, const std::string& interval,
                               bool allSessions, char chartType, const TSpreadSpec& spread) {
  return Loading.OpenLiveChart(symbol, interval, allSessions, chartType, spread);
}
int TVxChartBox::ReloadBars(int n) { return Loading.ReloadBars(n); }

// The swings are attached before ResetMarker, which reads their pivots to place the marker.
// GetChart may hand them null when the bars do not come from a table chart.
void TVxChartBox::AttachLoadedChart() {
  HotBar = 1;
  MarkerBar = 0;
  if (Swings) Swings->AttachChart(GetChart());  // also the chart's reference to its manager
  ResetMarker();
  InvalidateContent();
}

// The order matters: the swings are renewed and trimmed before the callback, the objects, the
// overlays and a study that needs swings, so that none of these works from old pivots. Refresh
// comes last, when everything it shows is up to date.
void TVxChartBox::AfterBarsChanged() {
  if (Swings && Chart && Chart->RealBarCount() > 0) {
    Swings->UpdateSwings();
    const TChart* chart = GetChart();
    // The limits for trimming are the dates the table chart holds, or else those of the first and
    // last real bars.
    const auto [from, to] = chart ? chart->DatesHeld()
                                  : std::pair(Chart->Bar(1).Date,
                                              Chart->Bar(Chart->RealBarCount()).Date);
    Swings->TrimPivots(from, to);
  }
  if (OnBarsChanged) OnBarsChanged(*this);
  Objects.Recalculate();
  if (State.IsPrevDayLevels()) AddLastDayProjection();
  RecalcOverlays();
  if (Study && Study->NeedsSwings) RunStudy();  // the day studies follow the new swings
  if (Chart) HotBar = Chart->RealBarCount();
  Refresh();
}

void TVxChartBox::RecalcOverlays() {
  for (auto& o : Overlays)
    if (o) o->Recalculate();
}

void TVxChartBox::DrawOverlayValues(RenderContext& ctx, int bar) {
  if (!ShowOverlays) return;
  int offset = ctx.PlotTop;  // the pane's top on the screen and on a page
  for (auto& o : Overlays)
    if (o) o->DrawLegendValues(bar, ctx, offset);
}

// A bar below 1 in overlayValuesBar_ means that the legends are part of the picture. A first call
// with 57 therefore redraws the picture without them, a following 58 renews only the overlays, and
// 58 again does nothing. A bar below 1 is ignored.
void TVxChartBox::ShowOverlayValuesAt(int bar) {
  if (!Chart || bar < 1 || bar == overlayValuesBar_) return;
  const bool first = overlayValuesBar_ < 1;
  overlayValuesBar_ = bar;
  // The picture drew the last real bar's values: it is drawn again without them.
  if (first)
    InvalidateContent();
  else
    UpdateOverlays();
}

void TVxChartBox::ToggleWaveBand(int n) {
  WaveBands.Toggle(n);
  Refresh();
}

void TVxChartBox::Refresh() {
  // The columns beside the pane read its scale as they paint, the axes before the pane itself:
  // bars that changed (a feed's day folded into the last month past its high) give the scale
  // first.
  if (Chart && View.XSpan != 0) View.UpdateScales();
  InvalidateContent();
  RefreshLinkedPanes();
}

void TVxChartBox::RefreshLinkedPanes() {
  for (QWidget* w : LinkedPanes) {
    // Graph boxes must be told that their content is out of date; other widgets have no such call
    // and are just asked to repaint.
    if (auto* pane = dynamic_cast<TVxGraphBox*>(w))
      pane->InvalidateContent();
    else
      w->update();
  }
}

void TVxChartBox::PaintContents(RenderContext& ctx) {
  if (!Chart || View.XSpan == 0) return;
  TCanvas& c = *ctx.Canvas;
  c.Font.Bold = false;
  // Taken before UpdateScales, since it is the scale the neighbouring columns may already have
  // painted with.
  const std::array<double, 6> scale = ScaleOfView(View);
  View.UpdateScales();
  // Bars changed by a way that did not refresh the pane give their scale only now: the columns
  // that painted before it on the old one paint again.
  if (!ctx.Printing && ScaleOfView(View) != scale) RefreshLinkedPanes();
  // From here the order of the calls is the stacking order: the grid lies lowest, the bars cover
  // overlays and objects, and the marker and the legends come on top.
  if (Grid) bars_.DrawGrid(ctx);
  if (DrawWaveBands) DrawWaveBands(ctx);
  if (State.SwingsShown() && DrawSwings) DrawSwings(ctx);
  if (ShowOverlays)
    for (auto& o : Overlays)
      if (o) o->Draw(ctx);
  if (DrawObjects) DrawObjects(ctx);
  if (State.BarsShown()) bars_.DrawBars(ctx);
  if (State.SwingsShown() && HasPrimarySwings && HasPrimarySwings() && DrawMarker) DrawMarker(ctx);
  // While the legends follow a bar they stand over the picture, not in it: the last real bar's
  // values beneath would show past a shorter value or the blanks of a bar without one.
  if (ShowChartIndicatorValues && (ctx.Printing || overlayValuesBar_ < 1))
    DrawOverlayValues(ctx, Chart->RealBarCount());
}

void TVxChartBox::PaintOverlays(TCanvas& c) {
  if (!Chart || View.XSpan == 0) return;
  // Past the last real bar as at any other: the values of the bar the status bar names, blanks
  // where an overlay has none there, never those of another bar.
  if (ShowChartIndicatorValues && overlayValuesBar_ >= 1) {
    RenderContext ctx = ScreenContext(c);
    c.Font = PaneFont;
    DrawOverlayValues(ctx, overlayValuesBar_);
  }
  // With the bars hidden the hot bar is only followed, never drawn.
  if (hotShown_ && State.BarsShown() && HotBar >= 1 && HotBar <= Chart->RealBarCount() &&
      !State.IsLineThroughCloses()) {
    // The hot bar is drawn a second time over its own place in the picture, so hiding it needs no
    // redraw of the picture.
    RenderContext ctx = ScreenContext(c);
    c.Pen.Color = Foreground;
    c.Pen.Width = ScaledPixels(ctx, 1);
    bars_.DrawBar(ctx, HotBar, clFuchsia);
  }
  if (!Objects.XorObjects().empty()) {
    RenderContext ctx = ScreenContext(c);
    Objects.PaintXor(ctx);
  }
  if (zoomBand_ && zoomBand_->BandShown()) {
    // The inverting pen keeps the band visible on light and dark ground alike, and the clear brush
    // leaves the chart inside it untouched.
    c.Pen = TPen{clBlack, 1, TPenStyle::Dot, TPenMode::Not};
    c.Brush.Style = TBrushStyle::Clear;
    c.Rectangle(zoomBand_->AnchorColumn, zoomBand_->TopRow, zoomBand_->CurrentColumn,
                zoomBand_->BottomRow);
  }
  if (CrosshairDrawn) {
    // The cross spans the whole widget, not only the plot, so it also runs through the margins.
    c.Pen = TPen{clGray, 1, TPenStyle::Solid, TPenMode::Xor};
    c.MoveTo(CrosshairX, 0);
    c.LineTo(CrosshairX, height());
    c.MoveTo(0, CrosshairY);
    c.LineTo(width(), CrosshairY);
  }
}

void TVxChartBox::paintEvent(QPaintEvent* event) {
  TVxGraphBox::paintEvent(event);
  // Called after the base class has painted, so the callback finds the pane's picture and overlays
  // done.
  if (OnAfterPaint) OnAfterPaint(*this);
}

// The two cursor hooks may be unset; a linked price axis fills the first to show the price on its
// scale.
void TVxChartBox::DrawCrosshair() {
  CrosshairDrawn = true;
  if (ShowPriceCursor) ShowPriceCursor(CrosshairPrice());
  if (ShowTimeCursor) ShowTimeCursor(CrosshairBar());
  UpdateOverlays();
}

void TVxChartBox::HideCrosshair() {
  CrosshairDrawn = false;
  if (HideCursors) HideCursors();
  UpdateOverlays();
}

// Unless CrosshairPending is set, the old cross and the cursors beside the pane are removed first.
// The new position must be stored before DrawCrosshair, whose price and bar are asked for without
// arguments.
void TVxChartBox::MoveCrosshair(int x, int y) {
  if (!CrosshairPending) HideCrosshair();
  CrosshairX = x;
  CrosshairY = y;
  CrosshairPending = false;
  DrawCrosshair();
}

// The number is stored unchecked; PaintOverlays draws the bar only when it lies within the real
// bars.
void TVxChartBox::DrawHotBar(int bar) {
  HotBar = bar;
  hotShown_ = true;
  UpdateOverlays();
}

// HotBar keeps its number, only its drawing stops.
void TVxChartBox::HideHotBar() {
  hotShown_ = false;
  UpdateOverlays();
}

double TVxChartBox::XOfPoint(const TChartPoint& point) const { return XOfPoint(point.Date); }

// The pane keeps the pointer and reads the tool again at each overlay paint, so the tool must stay
// alive until another one or nullptr is set. Passing nullptr takes the band away.
void TVxChartBox::SetZoomBand(const TZoomTool* tool) {
  zoomBand_ = tool;
  UpdateOverlays();
}

}  // namespace vx
