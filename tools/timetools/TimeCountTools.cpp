/*
 * Draws groups of vertical time lines from one starting date: fixed counts, dates read from a
 * file, or multiples of a cycle. The first click builds a line set that the tool holds as its own,
 * mouse moves erase, change and redraw it in XOR, and the second click erases it and commits it to
 * the pane. The date-file tool replaces just the building step and inherits the clicks. The cycle
 * tool instead recomputes its lines as the mouse moves and keeps the starting line apart from the
 * set until the commit.
 */
#include "tools/timetools/TimeCountTools.h"

#include <algorithm>
#include <cmath>

#include "core/services/MessagePrompt.h"
#include "core/settings/Vxdesk.h"
#include "objects/LineSet.h"
#include "objects/PaneObjects.h"
#include "objects/TimeLine.h"
#include "platform/fs/AtomicFile.h"
#include "tools/timetools/DateFile.h"

namespace vx {

namespace {
constexpr int32_t kMaroon = 128;
}

// ---- Time counts ----

TTimeCountsTool::TTimeCountsTool(IToolPane& pane) : TTimeLineTool(pane) {
  CursorNumber = crTimeC;
  ApplyCursor();
}

// The line is made at the click, which gives it its prices, and is then moved to its own date, so
// the lines of a group rise from the same price.
std::unique_ptr<TTime> TTimeCountsTool::CountLine(const TChartPoint& point, double date,
                                                  float value, uint8_t label, int32_t width,
                                                  int32_t color) const {
  auto t = TTime::CreateAt(const_cast<TPaneObjects*>(&Objects()), point);
  t->Value = value;
  t->Color = color;
  t->Width = width;
  t->LabelType = ShowLabels ? label : static_cast<uint8_t>(ltFutureNoLabel);
  t->SetTime(date);
  return t;
}

bool TTimeCountsTool::BuildCounts(const TChartPoint& point) {
  const bool calendar = IsCalendarDayMode();
  const TCountsList counts =
      calendar ? TCountsList::CreateCDTimeCounts() : TCountsList::CreateTDTimeCounts();
  auto set = std::make_unique<TTimeLineSet>(&Objects());
  ShowLabels = counts.ShowLabels;
  Repeat = counts.RepeatEnabled;
  LongLines = counts.UseLongLines;
  auto start = CreateTimeLine(point, counts.LineColor);
  start->LabelType = ShowLabels ? ltDate : ltFutureNoLabel;
  set->Add(std::move(start));
  const double end = Objects().LastBarDate();
  const int startBar = BarIndexAtDate(point.Date);
  for (int i = 0; i < counts.Count(); ++i) {
    const TCount& row = counts.Items(i);
    const int32_t n = row.Count;
    // With Repeat on, a count of zero would give the start date on every pass and never reach the
    // end, and a negative one would walk away from it.
    if (!row.Enabled || n <= 0) continue;
    auto dateOf = [&](int64_t k) {
      // The bar sum is done in 64 bits and capped before the cast, so a huge count cannot wrap to
      // a negative index.
      return calendar ? point.Date + static_cast<double>(k * n)
                      : View->DateOfBar(static_cast<int>(std::min<int64_t>(startBar + k * n, INT32_MAX)));
    };
    for (int64_t k = 1;; ++k) {
      const double d = dateOf(k);
      // The date must lie strictly before the last bar. From bar 1 with a count of 13 and bar 31
      // the last, lines land on 14 and 27, and 40 ends the loop; a count of 30 draws none.
      if (!(d < end)) break;
      set->Add(CountLine(point, d, static_cast<float>(n),
                         calendar ? ltCalendarCountDate : ltBarCountDate, row.Width, row.Color));
      if (!Repeat) break;
    }
  }
  SetOwnSet(std::move(set));
  return true;
}

TLineToolState TTimeCountsTool::FirstClick(TChartPoint point) {
  // Returning the present State leaves the tool waiting for a first click, with nothing shown.
  if (IsPastLastBar(point) || !BuildCounts(point)) return State;
  ShowXor(OwnSet(), true);
  return tsSecondClick;
}

void TTimeCountsTool::MoveAfterFirstClick(TChartPoint point) {
  if (!OwnSet()) return;
  // XOR removes a drawing only when it is repeated in the same place, so the erase must come
  // before the price changes.
  ShowXor(OwnSet(), false);
  OwnSet()->SetPrice2(point.Price);
  ShowXor(OwnSet(), true);
}

TLineToolState TTimeCountsTool::SecondClick(TChartPoint) {
  if (!OwnSet()) return State;
  ShowXor(OwnSet(), false);
  if (!LongLines)
    for (int32_t i = 0; i < OwnSet()->Count(); ++i) OwnSet()->GetItem(i)->Extension = 3;
  CommitLine(TakeOwnSet());
  Pane().Repaint();
  return tsFinished;
}

// ---- Date file ----

TDateFileTool::TDateFileTool(IToolPane& pane) : TTimeCountsTool(pane) {
  CursorNumber = crDateC;
  ApplyCursor();
}

bool TDateFileTool::BuildCounts(const TChartPoint& point) {
  const TDateFileOptions options;
  ShowLabels = options.ShowLabels;
  LongLines = options.LongLines;
  const std::string path = ResolveDateFilePath(options.DataFileName);
  std::string text;
  try {
    // An empty path joins the read failures below: one message, then false, which keeps FirstClick
    // from advancing.
    if (path.empty()) throw std::runtime_error("no file");
    text = ReadWholeFile(path);
  } catch (const std::exception&) {
    ShowMessageBox(UnableToOpenMessage(options.DataFileName));
    return false;
  }
  const TDateFileContent content = ParseDateFile(text);
  auto set = std::make_unique<TTimeLineSet>(&Objects());
  const double first = Objects().Bar(1).Date, last = Objects().LastBarDate();
  for (const TDateFileEntry& e : content.Dates) {
    // Both ends are inclusive, so a date on the last bar is kept here, while a time count landing
    // there is dropped.
    if (e.Date < first || e.Date > last) continue;
    auto line = CountLine(point, e.Date, 0, ltDateText, 1, options.LineColor);
    line->Text = e.Label;
    set->Add(std::move(line));
  }
  SetOwnSet(std::move(set));
  // Entries that failed do not stop the tool: the set is already stored and the dates that did
  // read are still drawn.
  if (content.Failed) ShowMessageBox(CouldNotImportMessage(content));
  return true;
}

// ---- Cycle accordion ----

TCycleAccordionTool::TCycleAccordionTool(IToolPane& pane) : TTimeLineTool(pane) {
  CursorNumber = crCycleAccordion;
  ApplyCursor();
  const TCycleAccordionOptions options;
  LineCount = options.LineCount;
  ToEndOfScreen = options.ToEndOfScreen;
  LongLines = options.LongLines;
  ShowLabels = options.ShowLabels;
  CycleColor = options.LineColor;
}

void TCycleAccordionTool::BuildCycle(const TChartPoint& point) {
  SetOwnSet(std::make_unique<TTimeLineSet>(&Objects()));
  start_ = point;
  // first_ owns the line and FirstLine is a plain pointer to it. It stays out of the set because
  // each rebuild clears the set.
  first_ = CreateTimeLine(point, kMaroon);
  first_->LabelType = ShowLabels ? ltDate : ltFutureNoLabel;
  FirstLine = first_.get();
  // The line under the mouse; it only marks the cycle's end and is never kept.
  SetLine(CreateTimeLine(point, CycleColor));
}

TLineToolState TCycleAccordionTool::FirstClick(TChartPoint point) {
  if (IsPastLastBar(point)) return State;
  BuildCycle(point);
  ShowXor(FirstLine, true);
  GroupDrawn = false;
  return tsSecondClick;
}

void TCycleAccordionTool::MoveAfterFirstClick(TChartPoint point) {
  if (!FirstLine || !OwnSet()) return;
  ShowXor(FirstLine, false);
  FirstLine->SetPrice2(point.Price);
  ShowXor(FirstLine, true);
  Line()->MoveAnchorTo(point);
  ShowXor(OwnSet(), false);
  GroupDrawn = false;
  if (std::abs(FirstLine->PixelOffsetTo(point)) < 5) return;
  OwnSet()->Clear();
  const double first = FirstLine->Date1();
  // Rounds to whole days or bars: 5 pixels at 14 pixels a day is about 0.36, which gives 0.
  const int32_t length = static_cast<int32_t>(std::nearbyint(TimeSpan(point.Date, first)));
  // Wide bars or the same day: no cycle to show.
  if (length == 0) return;
  const bool bothWays = point.Date < first;
  const uint8_t label = ShowLabels ? (IsCalendarDayMode() ? ltCalendarCountDate : ltBarCountDate)
                                   : ltFutureNoLabel;
  int lines = 0;
  // The date of line k, none when it falls outside the chart's bars. Every line rises from the
  // first click's price to the labels, as the first line and a time count's lines do: made at
  // the mouse, it would have no length to draw or to be hit at.
  auto add = [&](int k) -> std::optional<double> {
    const std::optional<double> date = ProjectDate(static_cast<float>(k), length, first);
    if (!date) return date;
    auto t = TTime::CreateAt(&Objects(), start_);
    t->Value = static_cast<float>(length) * k;
    t->Color = CycleColor;
    t->LabelType = label;
    t->SetTime(*date);
    OwnSet()->Add(std::move(t));
    ++lines;
    return date;
  };
  const double firstVisible = View->FirstVisibleDate(), lastVisible = View->LastVisibleDate();
  for (int i = 1; lines < kMaxCycleLines; ++i) {
    const std::optional<double> a = add(i);
    const std::optional<double> b = bothWays ? add(-i) : std::nullopt;
    if (!ToEndOfScreen) {
      // Tested after the lines are added, so one step is tried even for a LineCount of 0, and a
      // LineCount of 4 gives up to eight lines when going both ways.
      if (i >= LineCount) break;
      continue;
    }
    // Whichever side each line lies on, the screen's edges end the cycle.
    bool rightDone = true, leftDone = true;
    for (const auto& d : {a, b}) {
      if (!d) continue;
      // A line strictly inside the screen asks for another step, so the last one lands on or past
      // the edge unless the bars or the line cap end the cycle sooner.
      if (*d > first && *d < lastVisible) rightDone = false;
      if (*d < first && *d > firstVisible) leftDone = false;
    }
    if (rightDone && (!bothWays || leftDone)) break;
    if (!a && (!bothWays || !b)) break;
  }
  OwnSet()->SetPrice2(point.Price);
  ShowXor(OwnSet(), true);
  GroupDrawn = true;
}

TLineToolState TCycleAccordionTool::SecondClick(TChartPoint) {
  if (!OwnSet() || !first_) return State;
  ShowXor(OwnSet(), false);
  ShowXor(FirstLine, false);
  // The set takes over the first line here, after both drawings are erased, so the raw pointer is
  // cleared before the set is handed to the commit.
  OwnSet()->Add(std::move(first_));
  FirstLine = nullptr;
  if (!LongLines)
    for (int32_t i = 0; i < OwnSet()->Count(); ++i) OwnSet()->GetItem(i)->Extension = 3;
  ClearLine();
  CommitLine(TakeOwnSet());
  Pane().Repaint();
  return tsFinished;
}

}  // namespace vx
