// The open-chart dialog driven through its widgets: portfolios and their charts by name,
// conversions, spreads, templates, the remembered choices and what OK and Cancel write.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <filesystem>

#include "core/settings/Folders.h"
#include "charts/window/ui/frmOpenChart.h"
#include "core/ui/ScriptedModal.h"
#include "core/services/ScriptedPrompt.h"
#include "core/tests/TestRoot.h"
#include "core/settings/Vxdb.h"
#include "core/settings/Vxini.h"
#include "platform/table/DataSet.h"

namespace vx {

using namespace vx;

namespace {

// Drives TfrmOpenChart over tables that SetUp fills before each test: two portfolios, three charts
// in one of them and one chart outside both. Show builds a dialog on that data, so whatever a test
// wants the dialog to start with, such as INI values or template files, is written before Show is
// called. The tests then set rows and click buttons, and read the outcome from the widgets, Model,
// Request() and the INI file. Messages the dialog raises land in prompt, where they can be
// counted. Rows are looked up by name through Column and Row, so a test need not know the sort
// order.
struct OpenChartTest : ::testing::Test {
  TestRoot root;
  TScriptedPrompt prompt;
  int demo = 0, empty = 0;
  int sp = 0, bonds = 0, weekly = 0;

  // Returns the new number so that charts can be filed under it and the remembered choice compared
  // with it.
  int AddPortfolio(const std::string& name) {
    const int no = NextRecordNumber("portfols", "PortfolioNo");
    DataSet ds = OpenTable("Portfols.cds");
    ds.Append();
    ds.FieldByName("PortfolioNo").SetAsInteger(no);
    ds.FieldByName("Name").SetAsString(name);
    ds.Post();
    // The data set is local: without this the posted record would be gone when the method returns.
    SaveTable(ds, "Portfols.cds");
    return no;
  }
  // Makes only the chart's record, with no price file behind it, which is enough for choosing a
  // chart. The key is read after Append, once the record has been added.
  int AddChart(const std::string& name, char type, int portfolio, const std::string& file) {
    TChartRec rec;
    rec.SetName(name);
    rec.Type = type;
    rec.PortfolioNo = portfolio;
    rec.Vendor = "TXT";
    rec.Dir = root.Str() + "data";
    rec.File = file;
    rec.Append();
    return rec.Key;
  }
  // The names go in out of alphabetical order (Demo before Archive, S&P 500 before Bonds), so a
  // list shown in the order of entry fails the tests.
  void SetUp() override {
    demo = AddPortfolio("Demo");
    empty = AddPortfolio("Archive");
    sp = AddChart("S&P 500", 'D', demo, "SP500");
    weekly = AddChart("Gold weekly", 'W', demo, "GC");
    bonds = AddChart("Bonds", 'D', demo, "US");
    // Belongs to neither portfolio above; it would turn up as a fourth name if the chart list were
    // not limited to the chosen portfolio.
    AddChart("Other", 'D', 999, "X");
  }
  std::unique_ptr<TfrmOpenChart> Show() {
    auto d = std::make_unique<TfrmOpenChart>();
    d->show();
    return d;
  }
  // Needs an item in each cell of the column, since item() gives null for a cell that was never
  // filled.
  static QStringList Column(QTableWidget* g, int c = 0) {
    QStringList l;
    for (int r = 0; r < g->rowCount(); ++r) l << g->item(r, c)->text();
    return l;
  }
  // Gives -1 when the name is not in the first column.
  static int Row(QTableWidget* g, const QString& name) { return Column(g).indexOf(name); }
};

TEST_F(OpenChartTest, ChartsOfThePortfolioByName) {
  auto d = Show();
  EXPECT_EQ(d->windowTitle(), "Load a Data File");
  EXPECT_EQ(Column(d->grdPortfolios), (QStringList{"Archive", "Demo"}));
  d->grdPortfolios->setCurrentCell(Row(d->grdPortfolios, "Demo"), 0);
  EXPECT_EQ(Column(d->grdCharts), (QStringList{"Bonds", "Gold weekly", "S&P 500"}));
  EXPECT_EQ(Column(d->grdCharts, 1), (QStringList{"D", "W", "D"}));
  EXPECT_TRUE(d->cmdOK->isEnabled());
  // Incremental search over the names.
  d->txtSearch->setText("s&");
  // setText does not emit textEdited, which Qt keeps for typing by the user, so the signal is sent
  // by hand. Lower-case "s&" has to find "S&P 500", the third row.
  emit d->txtSearch->textEdited("s&");
  EXPECT_EQ(d->grdCharts->currentRow(), Row(d->grdCharts, "S&P 500"));
  EXPECT_EQ(d->Model.SelectedChartNumber(), sp);
}

TEST_F(OpenChartTest, ConversionsOnlyForDailyCharts) {
  auto d = Show();
  d->grdPortfolios->setCurrentCell(Row(d->grdPortfolios, "Demo"), 0);
  d->grdCharts->setCurrentCell(Row(d->grdCharts, "Gold weekly"), 0);
  EXPECT_FALSE(d->grpConversions->isEnabled());
  d->grdCharts->setCurrentCell(Row(d->grdCharts, "Bonds"), 0);
  EXPECT_TRUE(d->grpConversions->isEnabled());
  d->optMonthly->click();
  d->cmdOK->click();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(d->Model.SelectedPeriodicity(), 'M');
  const auto r = d->Request();
  EXPECT_EQ(r.ChartNumber, bonds);
  EXPECT_EQ(r.Periodicity, 'M');
  EXPECT_EQ(r.ChartName, "Bonds");
  EXPECT_FALSE(r.Spread.IsSpread);
  // Without a spread the first factor stays at the neutral 1.
  EXPECT_EQ(r.Spread.Factor1, 1.0);
}

TEST_F(OpenChartTest, SpreadsResetTheConversionAndNeedBothSeries) {
  auto d = Show();
  d->grdPortfolios->setCurrentCell(Row(d->grdPortfolios, "Demo"), 0);
  d->grdCharts->setCurrentCell(Row(d->grdCharts, "Bonds"), 0);
  // Chosen first so that there is a conversion for the spread to reset; the 'D' in the request at
  // the end shows that the weekly choice is gone.
  d->optWeekly->click();
  EXPECT_FALSE(d->SpreadFileOneLabel->isVisible());
  d->chkMakeSpread->click();
  EXPECT_TRUE(d->optNone->isChecked());
  EXPECT_FALSE(d->grpConversions->isEnabled());
  EXPECT_TRUE(d->cmdSelectDataFile1->isVisible());
  EXPECT_EQ(d->Factor1Edit->text(), "1.000");
  EXPECT_FALSE(d->cmdOK->isEnabled());  // no series yet
  // Takes the chart that is current in the grid, so the row has to be set before each of the two
  // buttons is clicked.
  d->cmdSelectDataFile1->click();
  EXPECT_EQ(d->SpreadFileOneLabel->text(), "Bonds");
  EXPECT_FALSE(d->cmdOK->isEnabled());
  d->grdCharts->setCurrentCell(Row(d->grdCharts, "S&P 500"), 0);
  EXPECT_FALSE(d->grpConversions->isEnabled());  // still a spread
  d->cmdSelectDataFile2->click();
  EXPECT_TRUE(d->cmdOK->isEnabled());
  d->SpreadProductRadioButton->click();
  d->Factor3Edit->setValue(2.5);
  d->cmdOK->click();
  const auto r = d->Request();
  EXPECT_TRUE(r.Spread.IsSpread);
  EXPECT_EQ(r.Spread.Operation, '*');
  // The first series travels as the request's own chart, the second by name and file inside
  // Spread.
  EXPECT_EQ(r.ChartNumber, bonds);
  EXPECT_EQ(r.Spread.ChartName, "S&P 500");
  EXPECT_EQ(r.Spread.File, "SP500");
  EXPECT_EQ(r.Spread.Factor3, 2.5);
  EXPECT_EQ(r.Periodicity, 'D');  // from the chart's type
  // The other kinds.
  d->Model.SpreadKind = skSpread;
  // Set on the model directly, past the radio buttons: only the mapping from kind to operator is
  // checked here.
  EXPECT_EQ(d->Model.SpreadOperator(), '-');
  d->Model.SpreadKind = skRatio;
  EXPECT_EQ(d->Model.SpreadOperator(), '/');
}

TEST_F(OpenChartTest, AnEmptyPortfolioSaysSoAndDisablesOk) {
  auto d = Show();  // "Archive" comes first: shown empty, said once
  ASSERT_EQ(prompt.Messages.size(), 1u);
  d->grdPortfolios->setCurrentCell(Row(d->grdPortfolios, "Demo"), 0);
  EXPECT_TRUE(d->cmdOK->isEnabled());
  // Drops the message from the first showing, so the count below covers just the return to
  // "Archive".
  prompt.Messages.clear();
  d->grdPortfolios->setCurrentCell(Row(d->grdPortfolios, "Archive"), 0);
  EXPECT_EQ(d->grdCharts->rowCount(), 0);
  EXPECT_FALSE(d->cmdOK->isEnabled());
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "There are no charts in this portfolio");
  d->cmdOK->click();  // disabled: nothing happens
  EXPECT_TRUE(d->isVisible());
}

TEST_F(OpenChartTest, NoTemplatesDisableTheBoxButKeepItsRememberedState) {
  WriteIniString(GetVXIniName(), "Open", "UseTemplate", "1");
  auto d = Show();
  EXPECT_FALSE(d->useTemplateCheckBox->isEnabled());
  EXPECT_TRUE(d->useTemplateCheckBox->isChecked());
  EXPECT_EQ(d->FileListBox1->count(), 0);

  root.Write("templates/Momentum.tpl", "<template/>");
  // The upper-case extension must be found too. Of the three files two are listed, and "Bands.TPL"
  // comes first although it was written second.
  root.Write("templates/Bands.TPL", "<template/>");
  root.Write("templates/notes.txt", "");
  auto t = Show();
  EXPECT_TRUE(t->useTemplateCheckBox->isEnabled());
  ASSERT_EQ(t->FileListBox1->count(), 2);
  EXPECT_EQ(t->FileListBox1->item(0)->text(), "Bands.TPL");
  EXPECT_EQ(t->FileListBox1->currentRow(), 0);
  t->grdPortfolios->setCurrentCell(Row(t->grdPortfolios, "Demo"), 0);
  // Row 1 is "Momentum.tpl". The request is to give its full path, not the bare name in the list.
  t->FileListBox1->setCurrentRow(1);
  t->cmdOK->click();
  ASSERT_EQ(t->result(), QDialog::Accepted);
  EXPECT_EQ(t->Request().TemplateFile, GetTemplatesFolder() + "/Momentum.tpl");
}

TEST_F(OpenChartTest, OnlyOkRemembersTheChoice) {
  auto d = Show();
  d->grdPortfolios->setCurrentCell(Row(d->grdPortfolios, "Demo"), 0);
  d->grdCharts->setCurrentCell(Row(d->grdCharts, "S&P 500"), 0);
  // No templates exist in this test, so the box is disabled; setChecked still works on it, where
  // click() would do nothing.
  d->useTemplateCheckBox->setChecked(true);
  d->cmdCancel->click();
  EXPECT_EQ(d->result(), QDialog::Rejected);
  EXPECT_EQ(root.Read("VX.INI").find("[Open]"), std::string::npos);

  auto ok = Show();
  ok->grdPortfolios->setCurrentCell(Row(ok->grdPortfolios, "Demo"), 0);
  ok->grdCharts->setCurrentCell(Row(ok->grdCharts, "S&P 500"), 0);
  ok->cmdOK->click();
  EXPECT_EQ(ReadIniString(GetVXIniName(), "Open", "DefaultPortfolioNumber", ""),
            std::to_string(demo));
  EXPECT_EQ(ReadIniString(GetVXIniName(), "Open", "DefaultChartNumber", ""), std::to_string(sp));
  // The default passed is true, so false can only come from a stored value. It also shows that the
  // tick in the cancelled dialog did not carry over.
  EXPECT_FALSE(ReadIniBool(GetVXIniName(), "Open", "UseTemplate", true));

  // Shown again, the remembered rows are current.
  auto again = Show();
  // Neither row is the first of its list ("Demo" is 1, "S&P 500" is 2), so a dialog that merely
  // starts at the top fails here.
  EXPECT_EQ(again->grdPortfolios->currentRow(), Row(again->grdPortfolios, "Demo"));
  EXPECT_EQ(again->grdCharts->currentRow(), Row(again->grdCharts, "S&P 500"));
}

TEST_F(OpenChartTest, ShownModallyThroughTheRunner) {
  TScriptedModal modal;
  // Queued before the call, because ChooseChartToOpen returns only after the dialog has ended.
  modal.Steps.push_back([](QDialog& dlg) {
    // The cast is unchecked and relies on the open-chart dialog being the one this step is run
    // for.
    auto& d = static_cast<TfrmOpenChart&>(dlg);
    d.grdPortfolios->setCurrentCell(Row(d.grdPortfolios, "Demo"), 0);
    d.grdCharts->setCurrentCell(Row(d.grdCharts, "Bonds"), 0);
    d.optWeekly->click();
    d.cmdOK->click();
  });
  TChartChildWindow::TOpenRequest r;
  ASSERT_TRUE(ChooseChartToOpen(nullptr, r));
  EXPECT_EQ(r.ChartNumber, bonds);
  EXPECT_EQ(r.Periodicity, 'W');
  modal.Steps.push_back([](QDialog&) {});  // closed: cancelled
  EXPECT_FALSE(ChooseChartToOpen(nullptr, r));
}

}  // namespace

}  // namespace vx
