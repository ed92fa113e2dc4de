#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "core/chart/Charts.h"
#include "core/text/ComUtils.h"
#include "core/studies/Studies.h"

namespace vx {

namespace {

// Ten daily bars in two decimals; bar 4 and bar 8 are outside bars (higher high and lower low
// than the bar before).
std::unique_ptr<TChart> FixtureChart() {
  auto chart = TChart::CreateEmpty();
  chart->BarList = std::make_unique<TBarList>();
  chart->BarList->PriceFormat = 2;
  chart->BarList->Periodicity = 'D';
  const float highs[] = {10, 11, 11.5f, 12, 11, 11.25f, 11.5f, 13, 12.5f, 12};
  const float lows[] = {9, 10, 10.5f, 9.5f, 10, 10.25f, 10.5f, 9, 11.5f, 11};
  for (int i = 0; i < 10; ++i)
    chart->AppendBar(lows[i], highs[i], lows[i], (highs[i] + lows[i]) / 2, 1000, 0,
                     35335 + i);  // from 1 Sep 1996
  return chart;
}

// Fits outside bars; the side is the one the close leans to.
class OutsideBarStudy : public TStudy {
 public:
  OutsideBarStudy() : TStudy("OB", "Outside bar") {}
  std::unique_ptr<TStudyResult> Evaluate(TChart& c, int32_t bar,
                                         const TStudyResultCallback&) override {
    HighSide = LowSide = false;
    if (bar < 2) return nullptr;
    const TBar& b = c.GetBar(bar);
    const TBar& p = c.GetBar(bar - 1);
    if (!(b.High > p.High && b.Low < p.Low)) return nullptr;
    HighSide = b.Close >= (b.High + b.Low) / 2 + 0.1f;
    LowSide = !HighSide;
    auto r = std::make_unique<TStudyResult>("Fixture", Code);
    r->Code = HighSide ? "OB top" : "OB bottom";
    r->SetPrices(c, bar, HighSide, LowSide);
    r->HitCode = GetHitCode();
    return r;
  }
};

// Fits every bar; with ownHit each result carries a hit of code 4 on the bar before.
class EveryBarStudy : public TStudy {
 public:
  explicit EveryBarStudy(bool ownHit) : TStudy("ALL", "Every bar"), ownHit_(ownHit) {}
  std::unique_ptr<TStudyResult> Evaluate(TChart&, int32_t bar,
                                         const TStudyResultCallback&) override {
    auto r = std::make_unique<TStudyResult>("Fixture", Code);
    r->HitCode = 3;
    if (ownHit_) r->Hit = std::make_unique<THit>(THit{bar - 1, 4});
    return r;
  }
  bool ownHit_;
};

TEST(Study, ScanReturnsHitsWithCodesAndResultTexts) {
  auto owned = FixtureChart();
  TChart& chart = *owned;
  OutsideBarStudy study;
  THits hits;
  ASSERT_EQ(study.Scan(chart, 1, 10, hits), 2);
  EXPECT_EQ(hits[0].BarIndex, 4);
  EXPECT_EQ(hits[0].Code, 1);  // close 10.75 in the lower half: a bottom, mark under the low
  EXPECT_EQ(hits[1].BarIndex, 8);
  EXPECT_EQ(hits[1].Code, 1);

  TStudy& base = study;
  auto r = base.Evaluate(chart, 4);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Code, "OB bottom");
  EXPECT_EQ(r->ChartName, "Fixture");
  EXPECT_EQ(r->CloseText, "10.75");
  EXPECT_EQ(r->ChangeText, "-0.25");  // 10.75 - 11.00
  EXPECT_EQ(r->HighText, " ");
  EXPECT_EQ(r->LowText, "9.50");
  EXPECT_FALSE(base.Evaluate(chart, 5));
}

TEST(Study, ScanCountsAndOrder) {
  auto owned = FixtureChart();
  TChart& chart = *owned;
  THits hits;
  hits.Add(99, 0);
  EveryBarStudy plain(false), withHit(true);
  EXPECT_EQ(plain.Scan(chart, 5, 4, hits), 0);
  EXPECT_EQ(hits.Count(), 0);
  EXPECT_EQ(plain.Scan(chart, 1, 10, hits), 10);
  EXPECT_EQ(withHit.Scan(chart, 1, 10, hits), 20);
  // The result's own hit comes first, then the bar's hit.
  EXPECT_EQ(hits[0].BarIndex, 0);
  EXPECT_EQ(hits[0].Code, 4);
  EXPECT_EQ(hits[1].BarIndex, 1);
  EXPECT_EQ(hits[1].Code, 3);
  THitCode code = 99;
  EXPECT_TRUE(hits.FindCode(1, code));  // bar 1's own hit comes before bar 2's copy on bar 1
  EXPECT_EQ(code, 3);
  EXPECT_FALSE(hits.FindCode(11, code));
  const auto marks = hits.FirstCodes();
  EXPECT_EQ(marks.size(), 11u);  // bars 0 to 10
  EXPECT_EQ(marks.at(1), 3);
}

TEST(Study, NamesAreCut) {
  EveryBarStudy s(false);
  TStudy* base = &s;
  EXPECT_EQ(base->Code, "ALL");
  TStudyNameRec rec{std::string(30, 'C'), std::string(60, 'D')};
  struct Named : TStudy {
    explicit Named(const TStudyNameRec& r) : TStudy(r) {}
    std::unique_ptr<TStudyResult> Evaluate(TChart&, int32_t, const TStudyResultCallback&) override {
      return nullptr;
    }
  } named(rec);
  EXPECT_EQ(named.Code, std::string(24, 'C'));
  EXPECT_EQ(named.Description, std::string(50, 'D'));
  EXPECT_TRUE(named.Enabled);
  EXPECT_FALSE(named.NeedsSwings);
  EXPECT_FALSE(named.EditOptions(nullptr));  // no options form: nothing shown
  TStudyResult r(std::string(30, 'N'), "X");
  EXPECT_EQ(r.ChartName.size(), 24u);
  EXPECT_EQ(r.HitCode, 0);
  EXPECT_EQ(CutText("Gr\xC3\xBC\xC3\x9F"
                    "e",
                    4),
            "Gr\xC3\xBC\xC3\x9F");  // characters, not bytes
}

TEST(Study, TrendHits) {
  struct Case {
    int trend;
    int count;
    int code;
  } cases[] = {{0, 1, 1}, {1, 1, 0}, {2, 1, 2}, {3, 0, 0}, {-1, 0, 0}};
  for (const auto& c : cases) {
    THits hits;
    AddTrendHit(hits, 7, c.trend);
    ASSERT_EQ(hits.Count(), c.count) << c.trend;
    if (c.count) {
      EXPECT_EQ(hits[0].Code, c.code) << c.trend;
    }
  }
}

// Options dialog stand-in answering OK or Cancel.
struct FakeDialog : IStudyOptionsDialog {
  FakeDialog(bool ok, int* helpSeen) : ok(ok), helpSeen(helpSeen) {}
  void Init(TVxIniFile*) override {}
  void SetHelpContext(int32_t c) override { *helpSeen = c; }
  bool ExecuteModal() override { return ok; }
  bool ok;
  int* helpSeen;
};

struct CountingOptionStudy : TOptionStudy {
  CountingOptionStudy(TOptionsFormClass f, int help)
      : TOptionStudy(nullptr, std::move(f), {"CO", "Counting"}, help) {}
  void LoadOptions() override { ++loads; }
  std::unique_ptr<TStudyResult> Evaluate(TChart&, int32_t, const TStudyResultCallback&) override {
    PrepareEvaluate();
    return nullptr;
  }
  int loads = 0;
};

TEST(OptionStudy, OptionsReloadOnlyAfterOk) {
  auto owned = FixtureChart();
  TChart& chart = *owned;
  bool answer = false;
  int help = -100;
  auto factory = [&](QWidget*) { return std::make_unique<FakeDialog>(answer, &help); };
  CountingOptionStudy s(factory, 12);
  EXPECT_EQ(s.HelpContext, 12);

  EXPECT_FALSE(s.EditOptions(nullptr));  // Cancel
  EXPECT_FALSE(s.ReloadOptions);
  EXPECT_EQ(help, 12);
  static_cast<TStudy&>(s).Evaluate(chart, 1);
  EXPECT_EQ(s.loads, 0);

  answer = true;
  EXPECT_TRUE(s.EditOptions(nullptr));
  EXPECT_TRUE(s.ReloadOptions);
  s.HighSide = true;
  static_cast<TStudy&>(s).Evaluate(chart, 1);
  EXPECT_EQ(s.loads, 1);
  EXPECT_FALSE(s.ReloadOptions);
  EXPECT_FALSE(s.HighSide);
  static_cast<TStudy&>(s).Evaluate(chart, 2);
  EXPECT_EQ(s.loads, 1);

  // Without a help topic of its own (-1) the dialog keeps its own.
  CountingOptionStudy noHelp(factory, -1);
  help = -100;
  noHelp.EditOptions(nullptr);
  EXPECT_EQ(help, -100);
}

}  // namespace

}  // namespace vx
