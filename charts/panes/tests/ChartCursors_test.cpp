#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "charts/panes/ChartCursors.h"
#include "platform/canvas/RecordingCanvas.h"

namespace vx {
namespace {

// 200 bars (190 real + 10 future) one day apart from day 45000, primary pivots at fixed bars,
// visible range 101..150, 4 pixels a bar.
struct FakeBox : ICursorHost {
  int total = 200;
  int real = 200;
  std::vector<int> pivots{20, 50, 90, 140, 180};
  bool shown = false, barsShown = true, swingsSetting = true, chart = true;
  int first = 101, last = 150;
  int repaints = 0, markerChanges = 0;
  std::vector<std::pair<int, int>> hotChanges;

  bool HasChart() const override { return chart; }
  int TotalBarCount() const override { return total; }
  int RealBarCount() const override { return real; }
  TBar GetBar(int n) const override {
    n = std::clamp(n, 1, total);
    TBar b;
    b.Number = n;
    b.Date = 45000 + n;
    b.High = 100.0f + n;
    return b;
  }
  int IndexOfDate(double d) const override {
    return std::clamp(static_cast<int>(d) - 45000, 1, total);
  }
  bool BarsShown() const override { return barsShown; }
  bool IsMarkerShown() const override { return shown; }
  void ShowMarker() override { shown = true; }
  void HideMarker() override { shown = false; }
  bool HasSwingsSetting() const override { return swingsSetting; }
  bool HasPrimarySwings() const override { return !pivots.empty(); }
  int FirstPrimaryPivotBar() const override { return pivots.front(); }
  int LastPrimaryPivotBar() const override { return pivots.back(); }
  int PrimaryPivotBarBefore(int bar) const override {
    int r = 0;
    for (int p : pivots)
      if (p < bar) r = p;
    return r;
  }
  int PrimaryPivotBarAfter(int bar) const override {
    for (int p : pivots)
      if (p > bar) return p;
    return 0;
  }
  int NearestPrimaryPivotBar(int bar) const override {
    return *std::min_element(pivots.begin(), pivots.end(),
                             [bar](int a, int b) { return std::abs(a - bar) < std::abs(b - bar); });
  }
  int BarAtColumn(int column, int) const override { return (first - 1) + column / 4; }
  int FirstVisibleBar() const override { return first; }
  int LastVisibleBar() const override { return last; }
  void ScrollTo(int f) override {
    last += f - first;
    first = f;
  }
  void Repaint() override { ++repaints; }
  double ValueSpan() const override { return 10; }
  int DateToColumn(double d) const override {
    return (static_cast<int>(d) - 45000 - first + 1) * 4;
  }
  int PaneHeight() const override { return 300; }
  void HotBarChanged(int o, int n) override { hotChanges.push_back({o, n}); }
  void MarkerChanged() override { ++markerChanges; }
};

TEST(Markee, ListenerTable) {
  FakeBox box;
  TMarkee m(box);
  std::vector<int> calls;
  for (int i = 1; i <= 15; ++i)
    EXPECT_EQ(m.AddListener([&calls, i](int) { calls.push_back(i); }), i);
  EXPECT_EQ(m.AddListener([](int) {}), -1);  // the 16th is refused
  m.RemoveListener(3);
  EXPECT_EQ(m.AddListener([&calls](int) { calls.push_back(33); }), 3);  // exactly slot 3 is reused

  box.shown = true;
  const TBar bar = box.GetBar(120);
  m.MoveToBar(&bar);
  ASSERT_EQ(calls.size(), 15u);
  EXPECT_EQ(calls[0], 1);
  EXPECT_EQ(calls[2], 33);  // slot order
  EXPECT_EQ(calls[14], 15);
  EXPECT_EQ(m.Number, 120);
}

TEST(Markee, ListenerThatGoesAwayIsRemoved) {
  FakeBox box;
  box.shown = true;
  auto m = std::make_unique<TMarkee>(box);
  int seen = 0;
  {
    TMarkeeListener token = m->Listen([&seen](int bar) { seen = bar; });
    EXPECT_EQ(token.Slot(), 1);
    const TBar bar = box.GetBar(110);
    m->MoveToBar(&bar);
    EXPECT_EQ(seen, 110);
  }
  EXPECT_EQ(m->ListenerCount(), 0);
  const TBar bar = box.GetBar(111);
  m->MoveToBar(&bar);
  EXPECT_EQ(seen, 110);
  // A listener outliving the marker does no harm.
  TMarkeeListener late = m->Listen([](int) {});
  m.reset();
  late.Reset();
  // A listener may leave its slot while being told.
  TMarkee m2(box);
  int slot = 0, count = 0;
  slot = m2.AddListener([&](int) {
    ++count;
    m2.RemoveListener(slot);
  });
  m2.MoveToBar(&bar);
  m2.MoveToBar(&bar);
  EXPECT_EQ(count, 1);
}

TEST(Markee, TokenLeavesAReusedSlotAlone) {
  // A window removes its slot by number; another window then gets slot 1. When the first
  // window's token goes away later, the second window must keep hearing the marker.
  FakeBox box;
  box.shown = true;
  TMarkee m(box);
  int first = 0, second = 0;
  auto token = std::make_unique<TMarkeeListener>(m.Listen([&first](int bar) { first = bar; }));
  ASSERT_EQ(token->Slot(), 1);
  m.RemoveListener(1);
  EXPECT_EQ(m.AddListener([&second](int bar) { second = bar; }), 1);
  token.reset();
  EXPECT_EQ(m.ListenerCount(), 1);
  const TBar bar = box.GetBar(120);
  m.MoveToBar(&bar);
  EXPECT_EQ(second, 120);
  EXPECT_EQ(first, 0);
}

TEST(Markee, CtrlArrowsStopAtTheEndsOfTheList) {
  FakeBox box;
  box.shown = true;
  TMarkee m(box);
  int calls = 0;
  m.AddListener([&](int) { ++calls; });
  box.first = 1;
  box.last = 50;
  TBar bar1 = box.GetBar(1);
  m.MoveToBar(&bar1);
  calls = 0;
  m.HandleKey(TMarkerKey::Left, true);  // bar 1: stays
  EXPECT_EQ(m.Number, 1);
  EXPECT_EQ(calls, 0);
  m.HandleKey(TMarkerKey::Right, true);
  EXPECT_EQ(m.Number, 2);
  EXPECT_EQ(calls, 1);

  box.first = 151;
  box.last = 200;
  TBar lastBar = box.GetBar(200);  // the last bar of the list, a future bar
  m.MoveToBar(&lastBar);
  calls = 0;
  m.HandleKey(TMarkerKey::Right, true);
  EXPECT_EQ(m.Number, 200);
  EXPECT_EQ(calls, 0);
}

TEST(Markee, PivotKeysAndScrolling) {
  FakeBox box;
  box.shown = true;
  TMarkee m(box);
  int calls = 0;
  m.AddListener([&](int) { ++calls; });

  box.total = box.real = 260;
  m.HandleKey(TMarkerKey::End, false);  // last pivot 180 becomes the first visible bar
  EXPECT_EQ(m.Number, 180);
  EXPECT_EQ(box.first, 180);
  EXPECT_EQ(box.repaints, 1);
  EXPECT_EQ(calls, 0);                   // Home and End tell no listener
  m.HandleKey(TMarkerKey::Left, false);  // pivot before: 140, left of the view
  EXPECT_EQ(m.Number, 140);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(box.first, 139);
  m.HandleKey(TMarkerKey::Home, false);
  EXPECT_EQ(m.Number, 20);
  EXPECT_EQ(box.first, 20);
  EXPECT_EQ(box.last, 69);
  m.HandleKey(TMarkerKey::Right, false);  // 50: still visible, no scroll
  EXPECT_EQ(m.Number, 50);
  EXPECT_EQ(box.first, 20);
  m.HandleKey(TMarkerKey::Right, false);  // 90: past 69; the last visible bar becomes 91
  EXPECT_EQ(m.Number, 90);
  EXPECT_EQ(box.last, 91);
  EXPECT_EQ(calls, 3);

  // Without a swings setting, only M works.
  box.swingsSetting = false;
  m.HandleKey(TMarkerKey::Right, false);
  EXPECT_EQ(m.Number, 90);
}

// The last pivot within the last screenful: End shows it with the view as wide as before and
// the last real bar at the right edge, not the pivot and a bar or two after it.
TEST(Markee, EndKeepsAScreenfulOfBars) {
  FakeBox box;
  box.shown = true;
  box.total = 230;  // 30 future bars after the last real bar, 200
  TMarkee m(box);
  m.HandleKey(TMarkerKey::End, false);
  EXPECT_EQ(m.Number, 180);
  EXPECT_EQ(box.last - box.first, 49);
  EXPECT_EQ(box.last, 200);
  EXPECT_LE(box.first, 180);
  box.pivots = {20, 50, 199};  // the last bar but one
  box.first = 1, box.last = 50;
  m.HandleKey(TMarkerKey::End, false);
  EXPECT_EQ(m.Number, 199);
  EXPECT_EQ(box.first, 151);
  // A chart shorter than the view: from the first bar.
  box.real = 30, box.pivots = {10, 25};
  m.HandleKey(TMarkerKey::End, false);
  EXPECT_EQ(box.first, 1);
}

TEST(Markee, MTogglesAndTheLineIsDrawnOnlyWhenShown) {
  FakeBox box;
  TMarkee m(box);
  m.PlaceAtPivot(140);
  EXPECT_EQ(box.markerChanges, 0);
  m.HandleKey(TMarkerKey::Right, false);  // hidden: arrows do nothing
  EXPECT_EQ(m.Number, 140);

  m.HandleKey(TMarkerKey::M, false);
  EXPECT_TRUE(box.shown);
  EXPECT_EQ(m.Number, 140);  // shown at its last bar
  EXPECT_EQ(box.markerChanges, 1);
  TRecordingCanvas canvas(400, 300);
  canvas.Pen = TPen{clBlue, 2, TPenStyle::Solid, TPenMode::Copy};
  m.Draw(canvas);
  auto lines = canvas.Of(TRecordingCanvas::Op::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].X1, 160);  // (140 - 101 + 1) x 4
  EXPECT_EQ(lines[0].Y1, 10);
  EXPECT_EQ(lines[0].Y2, 290);
  EXPECT_EQ(lines[0].Pen, (TPen{clMaroon, 1, TPenStyle::Dot, TPenMode::NotXor}));
  EXPECT_EQ(canvas.Pen.Color, clBlue);  // pen restored

  m.HandleKey(TMarkerKey::M, false);
  EXPECT_FALSE(box.shown);
  EXPECT_EQ(box.markerChanges, 2);
  EXPECT_EQ(box.repaints, 0);  // no repaint, only the line goes
  TRecordingCanvas hidden(400, 300);
  m.Draw(hidden);
  EXPECT_TRUE(hidden.Entries.empty());
}

TEST(HotBar, FollowsTheMouseWithinTheBars) {
  FakeBox box;
  box.total = 130;  // bars end inside the view
  THotBar hot(box);
  hot.MoveTo(40, 5, false);  // column 40: bar 110
  EXPECT_EQ(hot.Number, 110);
  EXPECT_FLOAT_EQ(hot.High, 210.0f);
  hot.MoveTo(160, 5, false);  // column 160: bar 140, past the last bar
  EXPECT_EQ(hot.Number, 110);
  box.first = -20;  // columns before bar 1
  hot.MoveTo(8, 5, false);
  EXPECT_EQ(hot.Number, 110);
  box.first = 101;
  box.pivots = {20, 50, 90, 120};
  hot.MoveTo(44, 5, true);  // bar 111 snaps to the nearest primary pivot
  EXPECT_EQ(hot.Number, 120);
  ASSERT_EQ(box.hotChanges.size(), 2u);
  EXPECT_EQ(box.hotChanges[0], std::make_pair(0, 110));
  box.barsShown = false;
  hot.MoveTo(4, 5, false);
  EXPECT_EQ(hot.Number, 101);
  EXPECT_EQ(box.hotChanges.size(), 2u);  // bars hidden: the copy only
}

}  // namespace
}  // namespace vx
