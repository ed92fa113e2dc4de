// The Gann, pitchfork and price-time square tools in the chart window over a 1,000,000-bar chart
// showing 10,000 bars in a 1920 x 1080 price pane: moving an 18-row Gann fan after its first
// click and a pitchfork with 9 outer lines a side after its second click (target under 1 ms a
// move: the lines move in the pane's overlay, the contents are not rendered again), the same
// with the overlay composed for the screen, and a
// repeated square whose second click builds about 1,000 tiles with every row ticked, commits
// them and repaints the pane (target under 500 ms).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/BigChartWindow.h"
#include "bench/ShortRun.h"
#include "core/chart/UndoManager.h"
#include "tools/channels/AndrewsTool.h"
#include "tools/gann/GannAnglesTool.h"
#include "tools/gann/PTSquareTool.h"

namespace vx {

namespace {

const int kBars = bench::Sized(1000000, 12000), kShown = 10000;

std::string Rows(const char* section, int count, bool gann) {
  std::string text = std::string("[") + section + "]\n";
  for (int n = 1; n <= count; ++n) {
    const std::string value =
        gann ? std::to_string(n % 4 + 1) + "x" + std::to_string(n / 4 + 1)
             : std::to_string(n / (count + 1.0)).substr(0, 5);
    text += "R" + std::to_string(n) + "=1," + value + "\nWidth" + std::to_string(n) +
            "=1\nColor" + std::to_string(n) + "=" + std::to_string(n * 1000) + "\n";
  }
  return text;
}

// Every row ticked: 18 Gann angles drawn from the mouse, a pitchfork with 9 warning lines a side
// and its 10 ratio rows, a repeated square with 12 rows in each of its three lists.
std::string DeskFile() {
  return Rows("GannOptions", 18, true) + "DrawDir=Up\nDefine1x1=Draw\nExtend=1\n" +
         Rows("AndrewsOptions", 10, false) + "UpperLineCnt=9\nLowerLineCnt=9\nAutoSchiff=No\n" +
         "[PTSquareOptions]\nDefine1x1=Draw\nRepeat=1\nReflect=0\nShowLabels=1\n" +
         Rows("PTSquareHorizontalRatios", 12, false) + Rows("PTSquareVerticalRatios", 12, false) +
         Rows("PTSquareAngleRatios", 12, false);
}

TBigMinuteRoot& Root() { return BigRootWithDesk(kBars, DeskFile()); }

void Send(QWidget& w, QEvent::Type type, int x, int y) { SendMouse(w, type, x, y); }
void Click(QWidget& w, int x, int y) { ClickMouse(w, x, y); }

struct Drawing : TBigChartWindow {
  Drawing() : TBigChartWindow(Root().chart, kShown) {
    pane->Refresh();
    pane->RenderContent();
    pane->State.MouseMode = vx::mmDrawingTool;
  }
  ~Drawing() { CurrentLineTool().reset(); }
};

// Moves over the pane after the clicks that started the tool.
void Moves(benchmark::State& state, TVxChartBox& pane, int fromX, bool compose) {
  benchmark::DoNotOptimize(pane.ShownImage().constBits());
  const qint64 before = pane.ContentImage().cacheKey();
  int x = fromX;
  for (auto _ : state) {
    x = x >= 1900 ? fromX : x + 7;
    Send(pane, QEvent::MouseMove, x, 100 + x % 800);
    if (compose) benchmark::DoNotOptimize(pane.ShownImage().constBits());
  }
  state.counters["overlay"] = static_cast<double>(pane.Objects.XorObjects().size());
  // 0: the moves changed the overlay only.
  state.counters["rerendered"] = pane.ContentImage().cacheKey() != before;
}

void GannMove(benchmark::State& state, bool compose) {
  Drawing d;
  CurrentLineTool() = std::make_unique<TGannAnglesTool>(d.window->ToolPane());
  Click(*d.pane, 300, 900);
  Moves(state, *d.pane, 310, compose);
}

// The outer lines join the fork when it is committed; while it moves the median and its two
// parallels follow the mouse.
void ForkMove(benchmark::State& state, bool compose) {
  Drawing d;
  CurrentLineTool() = std::make_unique<TAndrewsTool>(d.window->ToolPane());
  Click(*d.pane, 300, 500);
  Send(*d.pane, QEvent::MouseMove, 600, 250);
  Click(*d.pane, 600, 250);
  Moves(state, *d.pane, 700, compose);
}

void BM_GannFanMove18Rows(benchmark::State& state) { GannMove(state, false); }
void BM_GannFanMove18RowsComposed(benchmark::State& state) { GannMove(state, true); }
void BM_ForkMoveNineOuterLines(benchmark::State& state) { ForkMove(state, false); }
void BM_ForkMoveNineOuterLinesComposed(benchmark::State& state) { ForkMove(state, true); }

// One square's corners, Arg x Arg pixels, at the left of the pane: repeated to the right and up
// and down over the visible prices, the tiles no bar touches left out (34 pixels give 998 tiles).
void BM_SquareTilesBuiltCommittedRepainted(benchmark::State& state) {
  Drawing d;
  TVxChartBox& pane = *d.pane;
  const int objects = pane.RootSet().Count();
  int built = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CurrentLineTool() = std::make_unique<TPTSquareTool>(d.window->ToolPane(), false);
    pane.State.MouseMode = vx::mmDrawingTool;
    Click(pane, 20, 560);
    Send(pane, QEvent::MouseMove, 20 + state.range(0), 560 - state.range(0));
    state.ResumeTiming();
    Click(pane, 20 + state.range(0), 560 - state.range(0));  // built and committed
    pane.RenderContent();                                    // the repaint that follows
    state.PauseTiming();
    built = pane.RootSet().Count() - objects;  // a square a tile: the click ended the tool
    while (pane.RootSet().Count() > objects)
      pane.RootSet().Remove(pane.RootSet().GetItem(pane.RootSet().Count() - 1));
    d.window->UndoManager->Clear();
    CurrentLineTool().reset();
    state.ResumeTiming();
  }
  state.counters["tiles"] = built;
}

}  // namespace

BENCHMARK(BM_GannFanMove18Rows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GannFanMove18RowsComposed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ForkMoveNineOuterLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ForkMoveNineOuterLinesComposed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SquareTilesBuiltCommittedRepainted)->Arg(34)->Unit(benchmark::kMillisecond);

}  // namespace vx
