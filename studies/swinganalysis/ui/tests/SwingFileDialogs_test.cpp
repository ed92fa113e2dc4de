// The swing-file dialogs over the tables of a root with the demo chart: an empty list beeps and
// keeps the dialog, the chart's files are listed and chosen, and a deletion asks first: No leaves
// both tables as they were, Yes removes the file's row and its pivots.
#include <gtest/gtest.h>

#include <QListView>
#include <QPushButton>
#include <QTableWidget>
#include <fstream>
#include <iterator>

#include "core/settings/Vxdb.h"
#include "core/swings/SwingsManager.h"
#include "core/ui/ScriptedModal.h"
#include "platform/table/DataSet.h"
#include "studies/swinganalysis/ui/SwingFileForms.h"
#include "studies/swinganalysis/ui/tests/SwingWindowFixtures.h"

namespace vx {

using namespace swingtest;

namespace {

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int RowsWith(const std::string& table, const char* field, int value) {
  DataSet ds = OpenTable(table);
  int n = 0;
  for (ds.First(); !ds.Eof(); ds.Next()) n += ds.FieldByName(field).AsInteger() == value;
  return n;
}

}  // namespace

TEST(SwingFileDialogs, AnEmptyListBeepsAndTheDialogStays) {
  DemoChart demo;
  TfrmOpenSwings form;
  int beeps = 0;
  form.Beep = [&] { ++beeps; };
  form.PrepareForPrimary(demo.chartNo, 'D');
  form.show();
  EXPECT_EQ(form.windowTitle().toStdString(), "Load Primary Swing File");
  ASSERT_EQ(form.grdSwings->rowCount(), 0);
  form.cmdOk->click();
  EXPECT_EQ(beeps, 1);
  ASSERT_EQ(demo.prompt.Messages.size(), 1u);
  EXPECT_EQ(demo.prompt.Messages[0].Text, "The Swings list is empty.");
  EXPECT_TRUE(form.isVisible());
}

TEST(SwingFileDialogs, TheChartsFilesAreChosenAndDeletedAfterTheQuestion) {
  DemoChart demo;
  demo.ManualSwings(3, 8);
  const int monthly = demo.Pane().Swings->SavePrimaryAs("Monthly turns");
  const int weekly = demo.Pane().Swings->SaveReferenceAs("Weekly turns");
  ASSERT_GT(monthly, 0);
  ASSERT_GT(weekly, 0);
  ASSERT_GT(RowsWith("Pivots.cds", "SwingsNo", weekly), 10);

  // Chosen from the chart's files.
  TScriptedModal modal;
  modal.Steps.push_back([&](QDialog& d) {
    auto& f = static_cast<TfrmOpenSwings&>(d);
    ASSERT_EQ(f.grdSwings->rowCount(), 2);
    EXPECT_EQ(f.grdSwings->item(1, 0)->text().toStdString(), "Weekly turns");
    f.grdSwings->selectRow(1);
    f.cmdOk->click();
  });
  EXPECT_EQ(demo.windows.ChooseSwingFile(false, demo.chartNo, 'D'), weekly);

  // Deleted: No changes nothing, Yes the row and the pivots.
  demo.win.reset();
  TDeleteSwingsForm form;
  form.PrepareForDelete();
  form.show();
  ASSERT_EQ(form.CurrentChart(), demo.chartNo);
  form.grdSwings->setCurrentIndex(form.grdSwings->model()->index(1, 0));
  ASSERT_EQ(form.CurrentSwingsNo(), weekly);
  const std::string swings = Bytes(GetTablePath("Swings.cds"));
  const std::string pivots = Bytes(GetTablePath("Pivots.cds"));
  demo.prompt.Answers = {mrNo};
  form.cmdDelete->click();
  ASSERT_EQ(demo.prompt.Messages.size(), 1u);
  EXPECT_EQ(demo.prompt.Messages[0].Text, "Are you sure you want to delete Weekly turns?");
  EXPECT_EQ(Bytes(GetTablePath("Swings.cds")), swings);
  EXPECT_EQ(Bytes(GetTablePath("Pivots.cds")), pivots);

  demo.prompt.Answers = {mrYes};
  form.cmdDelete->click();
  EXPECT_EQ(RowsWith("Swings.cds", "SwingsNo", weekly), 0);
  EXPECT_EQ(RowsWith("Pivots.cds", "SwingsNo", weekly), 0);
  EXPECT_EQ(RowsWith("Swings.cds", "SwingsNo", monthly), 1);
  EXPECT_GT(RowsWith("Pivots.cds", "SwingsNo", monthly), 10);
  EXPECT_EQ(form.grdSwings->model()->rowCount(), 1);
}

}  // namespace vx
