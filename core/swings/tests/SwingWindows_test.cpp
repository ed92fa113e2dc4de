// The swing-update window and the new-name dialog on the offscreen platform, driven while the
// manager that asks waits for them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "core/swings/ManualSwings.h"
#include "core/ui/frmNewName.h"
#include "core/ui/ScriptedModal.h"
#include "core/services/ScriptedPrompt.h"
#include "core/swings/tests/SwingFixtures.h"
#include "core/studies/SwingParams.h"
#include "core/swings/ui/frmSwingUpdate.h"
#include "core/tests/TestRoot.h"
#include "core/settings/Vxdb.h"
#include "core/settings/Vxrstate.h"

namespace vx {

namespace {

// At 10 percent and a minimum of 1 bar these give L1 95, H3 112, L5 96 and H8 115, so bar 4 lies
// on the down swing from H3 to L5, the one the tests pick.
const std::vector<swingtest::HLC> kBars = {{100, 95, 98},   {105, 99, 104}, {112, 104, 110},
                                           {108, 100, 101}, {102, 96, 97},  {104, 98, 103},
                                           {110, 102, 109}, {115, 108, 114}};

// The order of the members matters: window and names must exist before services takes their
// addresses, and manual is built last from pane, state and services, so it also goes first. It is
// held by pointer so that a test can destroy it in the middle of a wait.
struct WindowsTest : ::testing::Test {
  TestRoot root;
  TScriptedPrompt prompt;
  std::unique_ptr<TChart> chart = swingtest::MakeChart(kBars);
  swingtest::FakePane pane;
  vx::TVxState state;
  TfrmSwingUpdate window;
  TSwingFileNameDialogQt names;
  TServices services = [this] {
    TServices s;
    s.SwingUpdate = &window;
    s.SwingFileName = &names;
    return s;
  }();
  std::unique_ptr<TManualSwings> manual = std::make_unique<TManualSwings>(&pane, &state, services);

  WindowsTest() {
    pane.Chart = chart.get();
    manual->AttachChart(chart.get());
    TSwingParams p;
    p.SwingPct = 10;
    p.MinBars = 1;
    manual->BuildSwings(7, 'D', true, p);
  }
  // Runs Step once the window waits.
  void WhileWaiting(std::function<void()> step) {
    // The timer fires only when an event loop runs, which is when the manager's call blocks on the
    // window. So the step has to be queued before that call, and it is captured by value because
    // the parameter is gone by then.
    QTimer::singleShot(0, [this, step] {
      ASSERT_TRUE(window.isVisible());
      ASSERT_TRUE(window.Busy());
      step();
    });
  }
};

TEST_F(WindowsTest, TheRuleTypedInTheWindowIsStored) {
  WhileWaiting([this] {
    EXPECT_EQ(window.windowTitle(), "Swing File Update Parameters:");
    EXPECT_EQ(window.GetMinBars(), 1);
    // The 10 percent the swings were built with is not carried over; with no update percentage
    // set, the window offers 1.
    EXPECT_EQ(window.GetUpdatePercent(), 1.0f);
    EXPECT_FALSE(window.cmdSelectSwing->isHidden());
    // The select-swing button starts the pick on the chart; the pick ends it.
    window.cmdSelectSwing->click();
    EXPECT_EQ(state.MouseMode, vx::mmSelectSwingToUpdate);
    window.PickSwingAtBar(4);  // H3 112 to L5 96
    EXPECT_EQ(state.MouseMode, vx::mmArrow);
    // The fall from 112 to 96 is 16 / 112 = 14.2857 percent; the tolerance leaves room for a field
    // that holds 14.29.
    EXPECT_NEAR(window.GetUpdatePercent(), 16.0 / 112 * 100, 0.005);
    window.edtMinBars->setValue(4);
    window.cmdOK->click();
  });
  // Blocks until the queued step presses OK, then returns the key of the stored row.
  const int32_t id = manual->SavePrimaryAs("Swing1");
  ASSERT_GT(id, 0);
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.Busy());
  const TSwingsRec row = TSwingsRec::CreateByKey(id);
  EXPECT_EQ(row.UpdateMinBars, 4);
  // The tighter tolerance shows that the window's two-decimal value is stored: the unrounded
  // 14.2857 would miss 14.29 by 0.004.
  EXPECT_NEAR(row.UpdatePct, 14.29, 0.001);
}

TEST_F(WindowsTest, CancelOrClosingStoresNothing) {
  WhileWaiting([this] { window.cmdCancel->click(); });
  EXPECT_EQ(manual->SavePrimaryAs("Swing1"), -1);
  // A queued step runs once, so each wait needs its own. Closing the window has to count as
  // Cancel, or the call would not come back with -1.
  WhileWaiting([this] { window.close(); });
  EXPECT_EQ(manual->SavePrimaryAs("Swing1"), -1);
  EXPECT_EQ(CountSwingFiles(7), 0);
}

TEST_F(WindowsTest, AManagerThatGoesAwayOrTheProgramQuittingEndsTheWaitAsCancel) {
  // Destroys the manager while its own SavePrimaryAs is still waiting further up the stack; the
  // call must still end, and with -1.
  WhileWaiting([this] { manual.reset(); });
  TManualSwings* m = manual.get();
  EXPECT_EQ(m->SavePrimaryAs("Swing1"), -1);
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.Busy());
  // A swing picked on the chart afterwards has no manager to ask.
  const float percent = window.GetUpdatePercent();
  window.PickSwingAtBar(4);
  EXPECT_EQ(window.GetUpdatePercent(), percent);

  // The first manager is gone, so a new one needs the chart and the primary swings again before it
  // has anything to save.
  manual = std::make_unique<TManualSwings>(&pane, &state, services);
  manual->AttachChart(chart.get());
  TSwingParams p;
  p.SwingPct = 10;
  p.MinBars = 1;
  manual->BuildSwings(7, 'D', true, p);
  // The direct connection runs the slots of aboutToQuit at once without ending the application, so
  // the test can go on to check the result.
  WhileWaiting([] { QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection); });
  EXPECT_EQ(manual->SavePrimaryAs("Swing1"), -1);
  EXPECT_FALSE(window.Busy());
  EXPECT_EQ(CountSwingFiles(7), 0);
}

TEST_F(WindowsTest, TheNewNameDialogGivesTheNameToStore) {
  TScriptedModal modal;
  // Queued before the save, since the dialog is answered from inside that call. The cast to a
  // reference throws if some other dialog comes up.
  modal.Steps.push_back([](QDialog& d) {
    auto& form = dynamic_cast<TfrmNewName&>(d);
    form.txtNewName->setText("Swing1");
    form.cmdOK->click();
  });
  WhileWaiting([this] { window.cmdOK->click(); });
  const int32_t id = manual->Saving().SaveAsWithDialog(true);
  ASSERT_GT(id, 0);
  EXPECT_EQ(TSwingsRec::CreateByKey(id).Name, "Swing1");
  // Cancelled: nothing.
  EXPECT_EQ(manual->Saving().SaveAsWithDialog(true), -1);
}

}  // namespace

}  // namespace vx
