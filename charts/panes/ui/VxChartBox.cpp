#include "charts/panes/ui/VxChartBox.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/swings/ATRSwings.h"
#include "core/settings/Folders.h"
#include "core/services/MessagePrompt.h"
#include "objects/view/PriceLabelSteps.h"
#include "core/services/Prompts.h"
#include "core/settings/Vxini.h"
#include "objects/view/ZoomTool.h"
#include "platform/ini/IniFile.h"

namespace vx {

const char* const kBadChartNoMessage = "System Error: Trying to create Scenario; Bad ChartNo.";

namespace {

// The hourglass while a chart loads.
class WaitCursor {
 public:
  WaitCursor() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
      QGuiApplication::setOverrideCursor(Qt::WaitCursor), active_ = true;
  }
  ~WaitCursor() {
    if (active_) QGuiApplication::restoreOverrideCursor();
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  bool active_ = false;
};

std::string FactorText(double f) {
  if (f == 1.0) return {};
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", f);
  return std::string(buf) + "*";
}

}  // namespace

double TodayDateTime() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // Days since 1899-12-30 of the civil date, plus the time of day.
  const int y = tm.tm_year + 1900, m = tm.tm_mon + 1, d = tm.tm_mday;
  const int a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
  const long jdn = d + (153 * mm + 2) / 5 + 365L * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
  return static_cast<double>(jdn - 2415019) +
         (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) / 86400.0;
}

TVxChartBox::TVxChartBox(QWidget* parent) : TVxGraphBox(parent) {
  ShowChartIndicatorValues = Services().Settings.ShowChartIndicatorValues;
  Loader = LoadChartFromTable;
  ResetDisplayState();
  SetChartBox(this);
  UseATRSwings();
  DrawWaveBands = [this](RenderContext& ctx) { WaveBands.Draw(*ctx.Canvas); };
  DrawSwings = [this](RenderContext& ctx) {
    if (Swings) Swings->Draw(ctx);
  };
  HasPrimarySwings = [this] { return Swings && Swings->HasPrimary(); };
  LoadColors();
  PeriodColor = Period1;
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

void TVxChartBox::SetChart(std::unique_ptr<IChartBars> chart) {
  if (Swings) Swings->DetachChart();
  Chart = std::move(chart);
}

double TVxChartBox::XOfPoint(double date) const {
  if (!Chart || Chart->TotalBarCount() < 1 || date < Chart->Bar(1).Date) return -1;
  return State.IsCalendarDays() ? date : Chart->IndexOfDate(date);
}

bool TVxChartBox::HasReferenceSwings() const { return Swings && Swings->HasReference(); }
bool TVxChartBox::IsPrimaryModified() const { return Swings && Swings->IsPrimaryModified(); }
bool TVxChartBox::IsReferenceModified() const { return Swings && Swings->IsReferenceModified(); }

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
  if (OnResetMarker) OnResetMarker();
}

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
    if (pal.color(QPalette::Window) != bg) {
      pal.setColor(QPalette::Window, bg);
      owner->setPalette(pal);
    }
  }
  InvalidateContent();
}

void TVxChartBox::ResetDisplayState() { State.SetDefaults(Chart && Chart->Periodicity() == 'I'); }

double TVxChartBox::BarToX(const TBarValues& bar) const {
  return State.IsCalendarDays() ? bar.Date : bar.Number;
}

int TVxChartBox::ColumnOfBar(int n) const {
  return Chart ? XToColumn(BarToX(Chart->Bar(n))).value_or(0) : 0;
}

double TVxChartBox::ColumnFOfBar(int n) const {
  return Chart ? XToColumnF(BarToX(Chart->Bar(n))).value_or(0.0) : 0.0;
}

void TVxChartBox::VisiblePriceRange(int first, int last, float& high, float& low) {
  if (FreezeScale && FreezeScaleMin > -1 && FreezeScaleMax > -1) {
    high = FreezeScaleMax;
    low = FreezeScaleMin;
  } else {
    high = -100000000.0f;
    low = 100000000.0f;
    if (Chart && Chart->TotalBarCount() > 0) {
      // Bar look-ups clamp, so the range is walked within the chart's bars only.
      const int a = std::clamp(first, 1, Chart->TotalBarCount());
      const int b = std::clamp(last, 1, Chart->TotalBarCount());
      for (int n = a; n <= b; ++n) {
        const TBarValues bar = Chart->Bar(n);
        if (bar.High > high) high = bar.High;
        if (bar.Low < low) low = bar.Low;
      }
    }
  }
  FreezeScaleMin = low;
  FreezeScaleMax = high;
}

int TVxChartBox::BarsPerDay() const {
  if (!IsIntraday() || !Chart) return 1;
  const int total = Chart->TotalBarCount();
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
  return std::string(kind) + " - " + FactorText(Spread.Factor1) + "(" + FactorText(Spread.Factor2) +
         name + ", " + FactorText(Spread.Factor3) + Spread.ChartName + ")";
}

bool TVxChartBox::GetLoadParams(bool hasStartDate, int& maxBars, int& loadMode) const {
  maxBars = IniFile(SettingsPath()).ReadInteger("Cutoff", "Auto", 15700);
  loadMode = hasStartDate ? 2 : 1;
  return true;
}

int TVxChartBox::LoadChart(int chartNo, char chartType, double startDate, int maxBars,
                           int loadMode) {
  const TChartLoadRequest r{
      chartNo,
      {chartType, TickBars, static_cast<TBarLoadMode>(loadMode), maxBars, startDate, Spread}};
  std::unique_ptr<IChartBars> chart = Loader ? Loader(r) : nullptr;
  if (!chart) {
    SetChart(nullptr);
    return -1;
  }
  SetChart(std::move(chart));
  AttachLoadedChart();
  return 0;
}

int TVxChartBox::LoadFromDate(double date) {
  int maxBars = 0, loadMode = 0;
  if (!GetLoadParams(date != 0, maxBars, loadMode)) return -1;
  return LoadChart(ChartNumber, ChartType, date, maxBars, loadMode);
}

int TVxChartBox::OpenChart(int chartNo, char chartType, const TSpreadSpec& spread) {
  ChartNumber = chartNo;
  ChartType = chartType;
  Spread = spread;
  IsLive = false;
  if (chartNo <= 0) {
    CurrentMessagePrompt().MessageBox(kBadChartNoMessage);
    return -1;
  }
  WaitCursor wait;
  int maxBars = 0, loadMode = 0;
  GetLoadParams(false, maxBars, loadMode);
  const int result = LoadChart(chartNo, chartType, TodayDateTime(), maxBars, loadMode);
  if (result != 0) ShowUnableToOpenFileMessage();
  return result;
}

int TVxChartBox::LoadLiveChart(const std::string& symbol, const std::string& interval,
                               char chartType, int barCount, bool allSessions) {
  LiveSymbol = symbol;
  LiveInterval = interval;
  LiveAllSessions = allSessions;
  int error = -1;
  std::unique_ptr<IChartBars> chart =
      LiveLoader ? LiveLoader({symbol, interval, chartType, barCount, allSessions,
                                Services().Settings.LiveBarCount},
                               error)
                 : nullptr;
  if (!chart) return error != 0 ? error : -1;
  SetChart(std::move(chart));
  AttachLoadedChart();
  return 0;
}

int TVxChartBox::OpenLiveChart(const std::string& symbol, const std::string& interval,
                               bool allSessions, char chartType, const TSpreadSpec& spread) {
  Spread = spread;
  Spread.Dir.clear();
  Spread.File.clear();
  Spread.ChartName.clear();
  Spread.Vendor.clear();
  IsLive = true;
  WaitCursor wait;
  const int result = LoadLiveChart(symbol, interval, chartType, -1, allSessions);
  if (result != 0) ShowCannotAccessDataFileMessage();
  return result;
}

int TVxChartBox::ReloadBars(int n) {
  bool ok;
  {
    WaitCursor wait;
    ok = ReloadWithCount(n);
  }
  if (!ok) return -1;
  TrainingLastBar = std::min(TrainingLastBar, Chart->RealBarCount());
  return 0;
}

bool TVxChartBox::TrainingAddBars(int n) {
  TrainingLastBar += n;
  const bool ok = ReloadWithCount(TrainingLastBar);
  if (Chart) TrainingLastBar = std::min(TrainingLastBar, Chart->RealBarCount());
  return ok;
}

void TVxChartBox::AttachLoadedChart() {
  HotBar = 1;
  MarkerBar = 0;
  if (Swings) Swings->AttachChart(GetChart());  // also the chart's reference to its manager
  ResetMarker();
  InvalidateContent();
}

void TVxChartBox::AfterBarsChanged() {
  if (Swings && Chart && Chart->RealBarCount() > 0) {
    Swings->UpdateSwings();
    Swings->TrimPivots(Chart->Bar(1).Date, Chart->Bar(Chart->RealBarCount()).Date);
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

void TVxChartBox::ToggleWaveBand(int n) {
  WaveBands.Toggle(n);
  Refresh();
}

void TVxChartBox::Refresh() {
  InvalidateContent();
  for (QWidget* w : LinkedPanes) {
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
  View.UpdateScales();
  if (Grid) DrawGrid(ctx);
  if (DrawWaveBands) DrawWaveBands(ctx);
  if (State.SwingsShown() && DrawSwings) DrawSwings(ctx);
  if (ShowOverlays)
    for (auto& o : Overlays)
      if (o) o->Draw(ctx);
  if (DrawObjects) DrawObjects(ctx);
  if (State.BarsShown()) DrawBars(ctx);
  if (State.SwingsShown() && HasPrimarySwings && HasPrimarySwings() && DrawMarker) DrawMarker(ctx);
  if (ShowChartIndicatorValues) DrawOverlayValues(ctx, Chart->RealBarCount());
}

// Grid lines at the price axis's label values, from the step computation the axis uses.
void TVxChartBox::DrawGrid(RenderContext& ctx) {
  TCanvas& c = *ctx.Canvas;
  const TPen saved = c.Pen;
  const TBrush savedBrush = c.Brush;
  c.Pen = TPen{0xC0C0C0, 1, TPenStyle::Dot, TPenMode::Copy};
  c.Brush = TBrush{ChartBackground, TBrushStyle::Clear};
  const auto values = GridPrices
                          ? GridPrices()
                          : PriceLabelValues(View.TopValue, View.ValueSpan, c.TextHeight("0"),
                                             ControlHeight(), Chart->PriceFormat() < 0);
  for (double v : values) {
    const auto row = ValueToRow(v);
    if (!row) continue;
    c.MoveTo(ctx.PlotLeft, *row);
    c.LineTo(ctx.PlotLeft + ctx.PlotWidth, *row);
  }
  c.Pen = saved;
  c.Brush = savedBrush;
}

void TVxChartBox::DrawBars(RenderContext& ctx) {
  TCanvas& c = *ctx.Canvas;
  c.Pen.Color = Foreground;
  c.Pen.Width = ScaledPixels(ctx, 1);
  PeriodColor = Period1;
  const int total = Chart->TotalBarCount();
  const int first = std::max(View.FirstBar, 1), last = std::min(View.LastBar, total);
  const TPixelMap map = PixelMap();
  for (int n = first; n <= last; ++n) {
    DrawBar(ctx, map, n, std::nullopt);
    if (!Hits.empty()) {
      const auto hit = Hits.find(n);
      if (hit != Hits.end()) DrawHitMark(ctx, n, hit->second);
    }
  }
}

// One bar in the style of the display state. penOverride is the hot bar's fuchsia; otherwise
// the last real bar turns red while the chart carries a provisional bar.
void TVxChartBox::DrawBar(RenderContext& ctx, int n, std::optional<TColor> penOverride) {
  DrawBar(ctx, PixelMap(), n, penOverride);
}

void TVxChartBox::DrawBar(RenderContext& ctx, const TPixelMap& map, int n,
                          std::optional<TColor> penOverride) {
  // The conversions through the scale read once.
  auto MoveToValue = [&map](TCanvas& canvas, double x, double y) {
    return TVxGraphBox::MoveToValue(canvas, map, x, y);
  };
  auto LineToValue = [&map](TCanvas& canvas, double x, double y) {
    return TVxGraphBox::LineToValue(canvas, map, x, y);
  };
  TCanvas& c = *ctx.Canvas;
  const int real = Chart->RealBarCount();
  const TBarValues bar = Chart->Bar(n);
  const double x = BarToX(bar);
  const int s2 = ScaledPixels(ctx, 2), s3 = ScaledPixels(ctx, 3);

  if (State.IsLineThroughCloses()) {
    if (n > 1) {
      if (n > real) c.Pen.Color = clWhite;
      const TBarValues prev = Chart->Bar(n - 1);
      if (MoveToValue(c, BarToX(prev), prev.Close)) LineToValue(c, x, bar.Close);
    }
    return;
  }
  if (n > real || n < 1) return;  // future bars stay empty
  if (!penOverride && Chart->HasProvisionalBar() && n == real) penOverride = clRed;

  const TPen saved = c.Pen;
  auto ticks = [&] {
    if (MoveToValue(c, x, bar.Open)) c.LineTo(c.PenX() - s3, c.PenY());
    if (MoveToValue(c, x, bar.Close)) c.LineTo(c.PenX() + s3, c.PenY());
  };
  if (State.IsColorBars()) {
    c.Pen.Style = TPenStyle::Solid;
    c.Pen.Width = s2;
    c.Pen.Color = penOverride.value_or(ColorBarBackground);
    if (MoveToValue(c, x, bar.High) && LineToValue(c, x, bar.Low))
      c.SetPixel(c.PenX(), c.PenY(), c.Pen.Color);
    c.Pen.Color =
        penOverride.value_or(bar.Close > bar.Open ? ColorBarIncreasing : ColorBarDecreasing);
    ticks();
    if (MoveToValue(c, x, bar.Open) && LineToValue(c, x, bar.Close))
      c.SetPixel(c.PenX(), c.PenY(), c.Pen.Color);
  } else if (State.IsColorByPeriod()) {
    if (State.IsThickBars()) c.Pen.Width = s2;
    const char p = Chart->Periodicity();
    const long day = static_cast<long>(std::floor(bar.Date));
    if (p == 'I')
      PeriodColor = (day % 2 != 0) ? Period1 : Period2;
    else if (p == 'D')
      PeriodColor = ((day / 7) % 2 != 0) ? Period1 : Period2;
    else
      PeriodColor = clBlack;
    c.Pen.Color = penOverride.value_or(PeriodColor);
    if (MoveToValue(c, x, bar.High)) LineToValue(c, x, bar.Low);
    ticks();
  } else if (State.IsOHLCBars()) {
    c.Pen.Style = TPenStyle::Solid;
    if (State.IsThickBars()) c.Pen.Width = s2;
    if (penOverride) c.Pen.Color = *penOverride;
    if (MoveToValue(c, x, bar.High)) LineToValue(c, x, bar.Low);
    ticks();
  } else if (State.IsCandlesticks()) {
    if (View.ValueSpan != 0) {
      c.Pen.Style = TPenStyle::Solid;
      c.Pen.Color = penOverride.value_or(clBlack);
      if (MoveToValue(c, x, bar.High)) LineToValue(c, x, bar.Low);
      const auto col = map.ColumnF(x);
      const auto openRow = map.Row(bar.Open), closeRow = map.Row(bar.Close);
      if (col && openRow && closeRow && std::fabs(*col) <= kMaxDrawColumn) {
        const int cx = static_cast<int>(std::nearbyint(*col));
        if (*openRow == *closeRow) {
          c.MoveTo(cx - s3, *openRow);
          c.LineTo(cx + s3, *openRow);
        } else {
          c.Brush = TBrush{bar.Close >= bar.Open ? CandleUp : CandleDown, TBrushStyle::Solid};
          c.Rectangle(cx - s3, *openRow, cx + s3, *closeRow);
        }
      }
      c.Brush = TBrush{clWhite, TBrushStyle::Clear};
    }
  }
  c.Pen = saved;
}

void TVxChartBox::DrawHitMark(RenderContext& ctx, int n, int code) {
  if (n < 1 || n > Chart->RealBarCount()) return;
  TCanvas& c = *ctx.Canvas;
  const TBarValues bar = Chart->Bar(n);
  const bool atHigh = code == 0 || code == 2 || code == 4;
  const auto col = XToColumnF(BarToX(bar));
  const auto row = ValueToRow(atHigh ? bar.High : bar.Low);
  if (!col || !row || std::fabs(*col) > kMaxDrawColumn) return;
  const int X = static_cast<int>(std::nearbyint(*col)), Y = *row;
  const int h = ScaledPixels(ctx, 5) / 2, e = ScaledPixels(ctx, 4), f = e / 2;
  // The pen keeps the bars' width, so printed marks keep their proportions.
  const TPen saved = c.Pen;
  c.Pen.Style = TPenStyle::Solid;
  auto box = [&](int top, int bottom) {
    c.Pen.Color = clFuchsia;
    for (int r = top; r <= bottom; ++r) {
      c.MoveTo(X - h, r);
      c.LineTo(X + h, r);
    }
  };
  auto caret = [&](int outer, int inner) {
    c.Pen.Color = clBlue;
    c.MoveTo(X - h, outer);
    c.LineTo(X, inner);
    c.LineTo(X + h, outer);
    c.SetPixel(X + h, outer, clBlue);
  };
  switch (code) {
    case 1:
      box(Y + f, Y + f + e);
      break;
    case 0:
    case 2:
      box(Y - f - e, Y - f);
      break;
    case 3:
      caret(Y + e + f, Y + f);
      break;
    case 4:
      caret(Y - e - f, Y - f);
      break;
    default:
      break;
  }
  c.Pen = saved;
}

void TVxChartBox::PaintOverlays(TCanvas& c) {
  if (!Chart || View.XSpan == 0) return;
  // With the bars hidden the hot bar is only followed, never drawn.
  if (hotShown_ && State.BarsShown() && HotBar >= 1 && HotBar <= Chart->RealBarCount() &&
      !State.IsLineThroughCloses()) {
    RenderContext ctx = ScreenContext(c);
    c.Pen.Color = Foreground;
    c.Pen.Width = ScaledPixels(ctx, 1);
    DrawBar(ctx, HotBar, clFuchsia);
  }
  if (!Objects.XorObjects().empty()) {
    RenderContext ctx = ScreenContext(c);
    Objects.PaintXor(ctx);
  }
  if (zoomBand_ && zoomBand_->BandShown()) {
    c.Pen = TPen{clBlack, 1, TPenStyle::Dot, TPenMode::Not};
    c.Brush.Style = TBrushStyle::Clear;
    c.Rectangle(zoomBand_->AnchorColumn, zoomBand_->TopRow, zoomBand_->CurrentColumn,
                zoomBand_->BottomRow);
  }
  if (CrosshairDrawn) {
    c.Pen = TPen{clGray, 1, TPenStyle::Solid, TPenMode::Xor};
    c.MoveTo(CrosshairX, 0);
    c.LineTo(CrosshairX, height());
    c.MoveTo(0, CrosshairY);
    c.LineTo(width(), CrosshairY);
  }
}

void TVxChartBox::paintEvent(QPaintEvent* event) {
  TVxGraphBox::paintEvent(event);
  if (OnAfterPaint) OnAfterPaint(*this);
}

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

void TVxChartBox::MoveCrosshair(int x, int y) {
  if (!CrosshairPending) HideCrosshair();
  CrosshairX = x;
  CrosshairY = y;
  CrosshairPending = false;
  DrawCrosshair();
}

void TVxChartBox::DrawHotBar(int bar) {
  HotBar = bar;
  hotShown_ = true;
  UpdateOverlays();
}

void TVxChartBox::HideHotBar() {
  hotShown_ = false;
  UpdateOverlays();
}

double TVxChartBox::XOfPoint(const TChartPoint& point) const { return XOfPoint(point.Date); }

void TVxChartBox::SetZoomBand(const TZoomTool* tool) {
  zoomBand_ = tool;
  UpdateOverlays();
}

}  // namespace vx
