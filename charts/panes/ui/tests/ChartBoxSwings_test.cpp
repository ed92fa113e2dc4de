// The price pane's swing operations: automatic and manual swings, the conversion of automatic
// swings into editable manual swings with its temporary files, pivot edits and pivot labels.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <cmath>

#include "core/swings/ATRSwings.h"
#include "objects/BarLabel.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/ChartBoxCursors.h"
#include "objects/view/ChartLoad.h"
#include "core/swings/ConvertSwingsDialog.h"
#include "core/swings/ui/ConvertToManualSwingsForm.h"
#include "core/swings/ManualSwings.h"
#include "core/ui/ScriptedModal.h"
#include "core/services/ScriptedPrompt.h"
#include "core/swings/SwingFile.h"
#include "core/swings/tests/SwingFixtures.h"
#include "core/studies/SwingParams.h"
#include "core/indicators/SwingsATR.h"
#include "core/tests/TestRoot.h"
#include "core/settings/Vxdb.h"
#include "platform/table/DataSet.h"

namespace vx {

using namespace vx;

namespace {

// Closes are the sum of a slow wave of about 69 bars (2 pi x 11) and a fast one of about 17 bars
// (2 pi x 2.7), so large and small swings both occur. They stay between 148 and 252, hence
// positive for percent rules. The first row is high 202, low 198, close 200.
std::vector<swingtest::HLC> Waves(int n) {
  std::vector<swingtest::HLC> rows;
  for (int i = 0; i < n; ++i) {
    const float c = 200 + 40 * std::sin(i / 11.0f) + 12 * std::sin(i / 2.7f);
    rows.push_back({c + 2, c - 2, c});
  }
  return rows;
}

// Answers "Swing updates" with OK (and the rules it holds) or Cancel, and keeps what it was
// asked: the dialog of Services while it lives.
struct ScriptedConvert : TConvertSwingsDialog {
  bool Ok = true;
  int32_t MinBars = 4;
  double MinPercent = 2.5;
  std::vector<TSwingUpdateRules> Asked;
  explicit ScriptedConvert(TServices& services) : services_(services) {
    // Registers itself by address; the destructor sets the pointer back to null because the
    // fixture's services outlive a dialog declared in a test body.
    services.ConvertSwings = this;
  }
  ~ScriptedConvert() override { services_.ConvertSwings = nullptr; }
  bool Ask(TSwingUpdateRules& rules) override {
    // Stored before the answer is written, so Asked holds the proposals as they came in, on Cancel
    // too.
    Asked.push_back(rules);
    if (!Ok) return false;
    // Both degrees get the same rules, so a test can check either file against MinBars and
    // MinPercent.
    rules.PrimaryMinBars = rules.ReferenceMinBars = MinBars;
    rules.PrimaryMinPercent = rules.ReferenceMinPercent = MinPercent;
    return true;
  }

 private:
  TServices& services_;
};

struct SwingRow {
  int32_t No, ChartNo;
  std::string Name;
};

// Opens the table anew on each call, so it shows what is stored now and not what a manager holds
// in memory.
std::vector<SwingRow> SwingRows() {
  std::vector<SwingRow> rows;
  vx::DataSet ds = OpenTable("Swings.cds");
  for (ds.First(); !ds.Eof(); ds.Next())
    rows.push_back({ds.FieldByName("SwingsNo").AsInteger(), ds.FieldByName("ChartNo").AsInteger(),
                    ds.FieldByName("Name").AsString()});
  return rows;
}

int PivotRows(int32_t swingsNo) {
  int n = 0;
  vx::DataSet ds = OpenTable("Pivots.cds");
  for (ds.First(); !ds.Eof(); ds.Next())
    if (ds.FieldByName("SwingsNo").AsInteger() == swingsNo) ++n;
  return n;
}

// The bar numbers of one degree's pivots in index order, both ends included; a last index below
// the first gives an empty list. Tests compare these lists because they remain usable after the
// manager is replaced.
std::vector<int> PivotBars(TSwingsManager& m, int32_t degree) {
  std::vector<int> bars;
  for (int32_t i = m.GetFirstPivotIndex(degree); i <= m.GetLastPivotIndex(degree); ++i) {
    TPivotRef ref;
    m.GetPivot(degree, i, ref);
    bars.push_back(ref.BarNo);
  }
  return bars;
}

struct SwingOpsTest : ::testing::Test {
  TestRoot root;
  TScriptedPrompt prompt;
  TIndicatorATRSeries atr;
  TServices services = [this] {
    TServices s;
    s.ATRSeries = &atr;
    return s;
  }();
  // Declared after the root, the prompt, the ATR series and the services, so it is destroyed
  // before them.
  std::unique_ptr<TVxChartBox> box;
  TChart* chart = nullptr;

  // Writes the settings before the pane is made, then loads chart 7 with 240 daily bars. It can be
  // called again within a test: a new pane replaces the old one, and pointers into the old pane or
  // chart must not be used afterwards.
  void Load(const std::string& autoATR) {
    root.Write("VX.INI", "[AutoATR]\n" + autoATR);
    box = std::make_unique<TVxChartBox>();
    box->SetServices(services);
    box->resize(720, 400);
    // The shared pointer keeps the loader lambda copyable, which a captured unique_ptr would not
    // be. The chart is moved out on the first load, so this loader can deliver it only once.
    auto owned = std::make_shared<std::unique_ptr<TChart>>(swingtest::MakeChart(Waves(240)));
    // Taken before the move; from then on the loaded bars own the chart and this pointer only
    // observes it.
    chart = owned->get();
    box->Loader = [owned](const TChartLoadRequest&) -> std::unique_ptr<IChartBars> {
      return std::make_unique<TChartBars>(std::move(*owned));
    };
    ASSERT_EQ(box->LoadChart(7, 'D', 0, 1000, 1), 0);
    box->View.SetRange(1, chart->GetRealBarCount());
  }
  // A stored swing file of the chart, built by the percent finder.
  int32_t StoreFile(const std::string& name) {
    TSwingParams p;
    p.SwingPct = 8;
    p.MinBars = 1;
    // Chart number 7 and period 'D' are the ones Load opens, so the file belongs to the chart on
    // show. The returned number is the SwingsNo that finds its pivots.
    auto file = TSwings::CreateFromTool(chart, 7, 'D', p);
    return file->SaveAs(7, name);
  }
};

TEST_F(SwingOpsTest, CancellingSwingUpdatesLeavesTheAutomaticSwings) {
  Load("DegreeCount=3\nPrimary=1\nReference=3\n");
  ScriptedConvert dialog{services};
  dialog.Ok = false;
  ASSERT_TRUE(box->IsATRSwings());
  // Kept to show that a refusal leaves the very same manager in place, not an equal new one.
  TSwingsManager* before = box->Swings.get();
  const auto pivots = PivotBars(*box->Swings, 1);
  box->HotBar = 100;
  box->TogglePivotAtHotBar(true, 500);
  box->EditPivotAtMarker('H', true);
  // One question for each edit: a refusal is not remembered, so the second edit asks again.
  ASSERT_EQ(dialog.Asked.size(), 2u);
  // The proposals: the smallest swings of both degrees; the reference fields shown.
  int32_t bars;
  double percent;
  before->Measures().GetSmallestSwing(1, bars, percent);
  EXPECT_EQ(dialog.Asked[0].PrimaryMinBars, bars);
  EXPECT_EQ(dialog.Asked[0].PrimaryMinPercent, percent);
  EXPECT_TRUE(dialog.Asked[0].ReferenceVisible);
  // The automatic reference swings are degree 3 here, as Reference=3 in the settings says.
  before->Measures().GetSmallestSwing(3, bars, percent);
  EXPECT_EQ(dialog.Asked[0].ReferenceMinBars, bars);
  EXPECT_EQ(box->Swings.get(), before);
  EXPECT_TRUE(box->IsATRSwings());
  EXPECT_EQ(PivotBars(*box->Swings, 1), pivots);
  EXPECT_TRUE(SwingRows().empty());
}

TEST_F(SwingOpsTest, AConversionLeavesNoTemporaryFilesAndTheChartsOwnTempPri) {
  Load("DegreeCount=3\nPrimary=1\nReference=3\n");
  // A saved file with this name is there before the conversion. Removing temporary files by name
  // alone would take it along, so its number and its pivots are checked afterwards.
  const int32_t own = StoreFile("tempPri");
  const int ownPivots = PivotRows(own);
  ASSERT_GT(ownPivots, 2);
  ScriptedConvert dialog{services};
  // Copied now because the conversion replaces the manager these degrees are read from.
  const auto primary = PivotBars(*box->Swings, 1);
  const auto reference = PivotBars(*box->Swings, 3);

  ASSERT_TRUE(box->ConvertToManualSwings());
  ASSERT_TRUE(box->IsManualSwings());
  // The automatic degrees as unsaved manual files with the rules chosen (extended over the
  // loaded bars by their rules, as a loaded file is).
  auto& manual = box->ManualSwings();
  // True when the list begins with head; extra pivots at the end are allowed. {5, 20, 40} begins
  // with {5, 20}, but {5} does not, since resizing never lengthens it and the sizes then differ.
  auto starts = [](std::vector<int> all, const std::vector<int>& head) {
    all.resize(std::min(all.size(), head.size()));
    return all == head;
  };
  EXPECT_TRUE(starts(PivotBars(manual, 1), primary));
  // The reference swings move from degree 3 of the automatic swings to degree 2 of the manual
  // ones.
  EXPECT_TRUE(starts(PivotBars(manual, 2), reference));
  EXPECT_EQ(manual.PrimaryFile()->GetSwingsNo(), 0);
  // 4 bars and 2.5 percent are the answers ScriptedConvert gives by default.
  EXPECT_EQ(manual.PrimaryFile()->GetUpdateMinBars(), 4);
  EXPECT_FLOAT_EQ(manual.ReferenceFile()->GetUpdatePercent(), 2.5f);
  EXPECT_TRUE(box->IsPrimaryModified());
  // The tables: the chart's own "tempPri" with its pivots, nothing else.
  const auto rows = SwingRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].No, own);
  EXPECT_EQ(rows[0].Name, "tempPri");
  EXPECT_EQ(PivotRows(own), ownPivots);
  vx::DataSet pivots = OpenTable("Pivots.cds");
  // Counts the rows of every file, not just those of one number, so pivots left behind without a
  // row in Swings.cds are noticed too.
  int all = 0;
  for (pivots.First(); !pivots.Eof(); pivots.Next()) ++all;
  EXPECT_EQ(all, ownPivots);

  // Manual swings convert at once, without a question.
  EXPECT_TRUE(box->ConvertToManualSwings());
  EXPECT_EQ(dialog.Asked.size(), 1u);
}

TEST_F(SwingOpsTest, ATemporaryFileThatCannotBeStoredChangesNothing) {
  Load("DegreeCount=2\nPrimary=1\nReference=-1\n");
  ScriptedConvert dialog{services};
  // Pivots.cds cannot be read: storing fails with its message and no row is left.
  root.Write("db/Pivots.cds", "not a table");
  // The dialog answers OK, so the failure comes from storing and not from a refusal.
  EXPECT_FALSE(box->ConvertToManualSwings());
  EXPECT_TRUE(box->IsATRSwings());
  EXPECT_TRUE(box->HasPrimarySwings());
  EXPECT_FALSE(prompt.Messages.empty());
  EXPECT_TRUE(SwingRows().empty());
}

namespace {
// Automatic swings whose temporary copy of one side is stored and then lost before it is loaded
// back (another program deleted its row in between).
struct LostCopyATR : TATRSwings {
  using TATRSwings::TATRSwings;
  // Chooses the side whose copy is lost: false the primary, true the reference.
  bool LoseReference = false;
  int32_t SaveTemporaryFile(bool isPrimary, const std::string& name) override {
    const int32_t n = TATRSwings::SaveTemporaryFile(isPrimary, name);
    // Unequal flags pick exactly one side: primary with LoseReference false, or reference with it
    // true. A number of 0 or less means nothing was stored, so there is no row to delete.
    if (n > 0 && isPrimary != LoseReference) {
      TSwingsRec rec;
      rec.Key = n;
      rec.Delete();
    }
    // The number is returned as if the row still existed, so the caller gets past storing and
    // fails only when loading back.
    return n;
  }
};
}  // namespace

TEST_F(SwingOpsTest, ACopyThatCannotBeLoadedBackFailsAndLeavesTheAutomaticSwings) {
  for (const bool loseReference : {false, true}) {
    SCOPED_TRACE(loseReference ? "reference lost" : "primary lost");
    Load("DegreeCount=3\nPrimary=1\nReference=3\n");
    auto made = std::make_unique<LostCopyATR>(&box->SwingsPane, &box->State, services);
    // The pane owns the manager after the move below; this pointer stays valid as long as the pane
    // keeps it, which is what the test checks.
    LostCopyATR* atr = made.get();
    atr->LoseReference = loseReference;
    box->Swings = std::move(made);
    atr->AttachChart(chart);
    const auto primary = PivotBars(*atr, 1);
    const auto reference = PivotBars(*atr, 3);
    ScriptedConvert dialog{services};
    // The prompt lasts for both rounds; without this Messages[0] in the second round would be the
    // first round's error.
    prompt.Messages.clear();

    EXPECT_FALSE(box->ConvertToManualSwings());
    EXPECT_EQ(box->Swings.get(), atr);
    EXPECT_TRUE(box->IsATRSwings());
    // The link is checked from both ends: the chart must still name this manager and the manager
    // this chart.
    EXPECT_EQ(chart->SwingsManager, atr);
    EXPECT_EQ(atr->GetChart(), chart);
    EXPECT_EQ(PivotBars(*atr, 1), primary);
    EXPECT_EQ(PivotBars(*atr, 3), reference);
    ASSERT_FALSE(prompt.Messages.empty());
    EXPECT_EQ(prompt.Messages[0].Text, loseReference ? "Error loading reference swings"
                                                     : "Error loading primary swings");
    // The copy of the side that was not lost has to be removed as well, not just the one already
    // gone.
    EXPECT_TRUE(SwingRows().empty());
    // A pivot edit that asked for the conversion does nothing.
    box->HotBar = 100;
    box->TogglePivotAtHotBar(true, 500);
    EXPECT_TRUE(box->IsATRSwings());
    EXPECT_EQ(PivotBars(*atr, 1), primary);
  }
}

TEST_F(SwingOpsTest, OpeningAndClosingFiles) {
  Load("DegreeCount=2\nPrimary=1\nReference=-1\n");
  const int32_t file = StoreFile("ref");
  // Opening a file while automatic swings are shown changes to manual swings, and the automatic
  // primary is not carried over.
  box->OpenReferenceSwings(file);
  EXPECT_TRUE(box->IsManualSwings());
  EXPECT_FALSE(box->HasPrimarySwings());
  EXPECT_TRUE(box->HasReferenceSwings());

  // The same stored file serves as primary and reference at once.
  box->OpenPrimarySwings(file);
  EXPECT_TRUE(box->HasPrimarySwings());
  box->State.ShowMarker();
  box->ClosePrimarySwings();
  EXPECT_FALSE(box->HasPrimarySwings());
  // The marker stays while the reference swings remain and goes when the last file is closed.
  EXPECT_TRUE(box->State.IsMarkerShown());
  box->CloseReferenceSwings();
  EXPECT_FALSE(box->HasReferenceSwings());
  EXPECT_FALSE(box->State.IsMarkerShown());

  // Back to automatic swings; the same kind twice keeps the manager.
  TATRSwings& atr = box->UseATRSwings();
  EXPECT_TRUE(box->IsATRSwings());
  EXPECT_EQ(&box->SwingEdits.ATRSwings(), &atr);
  EXPECT_TRUE(box->HasPrimarySwings());
  EXPECT_EQ(atr.GetChart(), chart);
  box->HotPivots = true;
  EXPECT_TRUE(box->IsHotPivotsOn());
  // HotPivots itself is still true; without primary swings the pane reports hot pivots as off.
  atr.ClearPrimary();
  EXPECT_FALSE(box->IsHotPivotsOn());
}

TEST_F(SwingOpsTest, EditPivotAtTheMarker) {
  Load("DegreeCount=2\nPrimary=1\nReference=-1\n");
  ScriptedConvert dialog{services};
  ASSERT_TRUE(box->ConvertToManualSwings());
  const auto pivots = PivotBars(*box->Swings, 1);
  // Four pivots are needed because the test uses pivots[3] below.
  ASSERT_GE(pivots.size(), 4u);
  // '.' deletes the pivot at the marker.
  box->MarkerBar = pivots[1];
  box->EditPivotAtMarker('.', true);
  auto after = PivotBars(*box->Swings, 1);
  EXPECT_EQ(after.size(), pivots.size() - 1);
  EXPECT_EQ(std::count(after.begin(), after.end(), pivots[1]), 0);
  // 'H' and 'l' insert a high and a low at the marker's bar.
  const int between = (pivots[2] + pivots[3]) / 2;
  // Halfway between two pivots that the deletion above left alone, so pivots 60 and 95 would give
  // bar 77.
  box->MarkerBar = between;
  box->EditPivotAtMarker('H', true);
  TPivotRef ref;
  // Looked up by bar, since deleting and inserting pivots shifts the indexes.
  box->Swings->GetPivot(1, box->Swings->Pivots().NearestPivotIndex(1, chart->GetBar(between)), ref);
  EXPECT_EQ(ref.BarNo, between);
  EXPECT_EQ(ref.Kind, 'H');
  EXPECT_EQ(ref.Price, chart->GetBar(between).High);
  box->MarkerBar = between + 1;
  box->EditPivotAtMarker('l', true);
  box->Swings->GetPivot(1, box->Swings->Pivots().NearestPivotIndex(1, chart->GetBar(between + 1)),
                        ref);
  EXPECT_EQ(ref.BarNo, between + 1);
  EXPECT_EQ(ref.Kind, 'L');
  // Only the conversion at the start asked; edits on manual swings go ahead without a question.
  EXPECT_EQ(dialog.Asked.size(), 1u);
}

TEST_F(SwingOpsTest, AnEditOnAutomaticSwingsActsAtTheMarkerWhereTheUserLeftIt) {
  Load("DegreeCount=2\nPrimary=1\nReference=-1\n");
  TChartBoxCursors cursors(*box);
  ScriptedConvert dialog{services};
  const auto pivots = PivotBars(*box->Swings, 1);
  ASSERT_GE(pivots.size(), 4u);
  // The marker on the second pivot, as Home and the arrow keys leave it.
  cursors.Marker.PlaceAtPivot(pivots[1]);
  // The pane edits at its own MarkerBar, so the cursor's position is copied over by hand.
  box->MarkerBar = cursors.Marker.Number;
  // One call converts the swings and then deletes the pivot; the marker's bar must survive the
  // change of manager in between.
  box->EditPivotAtMarker('.', true);
  ASSERT_TRUE(box->IsManualSwings());
  const auto after = PivotBars(*box->Swings, 1);
  EXPECT_EQ(std::count(after.begin(), after.end(), pivots[1]), 0) << "the marked pivot is gone";
  // Would fail if the conversion moved the marker to the last pivot before the deletion.
  EXPECT_EQ(std::count(after.begin(), after.end(), pivots.back()), 1) << "the last pivot stays";
  EXPECT_EQ(box->MarkerBar, pivots[1]);

  // A pivot toggled with the mouse leaves the marker where it is too.
  box->UseATRSwings();
  cursors.Marker.PlaceAtPivot(pivots[2]);
  box->MarkerBar = cursors.Marker.Number;
  // A bar other than the marker's, so a marker that followed the mouse would show up below.
  box->HotBar = pivots[1];
  box->TogglePivotAtHotBar(true, 0);
  EXPECT_EQ(box->MarkerBar, pivots[2]);
}

TEST_F(SwingOpsTest, PivotLabelsAddedTwiceUseOneBarLabelGroup) {
  Load("DegreeCount=2\nPrimary=1\nReference=-1\n");
  const auto pivots = PivotBars(*box->Swings, 1);
  int lows = 0;
  for (size_t i = 0; i < pivots.size(); ++i) {
    TPivotRef ref;
    // Pivot indexes start at 1, the vector's at 0.
    box->Swings->GetPivot(1, int32_t(i + 1), ref);
    if (ref.IsLow()) ++lows;
  }
  box->SwingEdits.AddPivotLabels(true, false);
  ASSERT_EQ(box->RootSet().Count(), 1);
  TBarLabelSet* labels = box->RootSet().FindBarLabelSet();
  ASSERT_NE(labels, nullptr);
  // With the second argument false only the lows are labelled.
  EXPECT_EQ(labels->Count(), lows);
  for (int i = 0; i < labels->Count(); ++i)
    EXPECT_EQ(labels->GetItem(i)->LabelType, ltBarLabelBelow);
  box->SwingEdits.AddPivotLabels(true, true);
  EXPECT_EQ(box->RootSet().Count(), 1);
  EXPECT_EQ(box->RootSet().FindBarLabelSet(), labels);
  // The second call labels highs and lows without dropping the earlier labels, so each low now has
  // two. With 8 pivots, 4 of them lows, the count goes from 4 to 12.
  EXPECT_EQ(labels->Count(), lows + int(pivots.size()));
  // In date order.
  for (int i = 1; i < labels->Count(); ++i)
    EXPECT_LE(labels->GetItem(i - 1)->Point1.Date, labels->GetItem(i)->Point1.Date);
}

TEST_F(SwingOpsTest, TheSwingUpdatesFormFilledAndAccepted) {
  TScriptedModal modal;
  TConvertSwingsDialogQt dialog;
  TSwingUpdateRules rules{12, 3.25, false, 0, 0};
  // Starts as true so that the check after Ask fails if the step never ran.
  bool referenceShown = true;
  // Queued before Ask, which runs the form modally; the step fills it in while it is open.
  modal.Steps.push_back([&](QDialog& d) {
    // A cast to a reference throws if some other dialog was opened.
    auto& form = dynamic_cast<TConvertToManualSwingsForm&>(d);
    EXPECT_EQ(form.windowTitle(), "Swing updates");
    EXPECT_EQ(form.edtPrimaryMinBars->value(), 12);
    EXPECT_DOUBLE_EQ(form.edtPrimaryMinPercent->value(), 3.25);
    // Read while the form is open, because a closed form's panel is not visible in either case.
    referenceShown = form.pnlReference->isVisible();
    form.edtPrimaryMinBars->setValue(7);
    form.edtPrimaryMinPercent->setValue(1.5);
    form.cmdOK->click();
  });
  ASSERT_TRUE(dialog.Ask(rules));
  EXPECT_FALSE(referenceShown);
  EXPECT_EQ(rules.PrimaryMinBars, 7);
  EXPECT_DOUBLE_EQ(rules.PrimaryMinPercent, 1.5);

  // With reference swings both groups; Cancel leaves the rules.
  rules = {5, 1, true, 9, 2};
  modal.Steps.push_back([&](QDialog& d) {
    auto& form = dynamic_cast<TConvertToManualSwingsForm&>(d);
    EXPECT_TRUE(form.pnlReference->isVisible());
    EXPECT_EQ(form.edtReferenceMinBars->value(), 9);
    // Typed and then cancelled: the 3 must not reach the rules, which keep their 9.
    form.edtReferenceMinBars->setValue(3);
    form.cmdCancel->click();
  });
  EXPECT_FALSE(dialog.Ask(rules));
  EXPECT_EQ(rules.ReferenceMinBars, 9);
}

}  // namespace

}  // namespace vx
