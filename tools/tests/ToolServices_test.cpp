#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "SavedGlobals.h"
#include "TestRoot.h"
#include "ToolServices.h"
#include "Vxini.h"

namespace {

// The program's globals and the current tool come back after each test.
class ToolServices : public GlobalsTest {
 protected:
  void TearDown() override { CurrentLineTool().reset(); }
};

TEST_F(ToolServices, BarLabelSwitchesAreOnOnlyForYes) {
  TestRoot root;
  WriteIniString(GetDeskIniName(), "BarLabelOptions", "Date", "Yes");
  WriteIniString(GetDeskIniName(), "BarLabelOptions", "Price", "yes");
  // The match is exact and case-sensitive, so both "yes" and "1" leave a switch off.
  WriteIniString(GetDeskIniName(), "BarLabelOptions", "ROC", "1");
  WriteIniString(GetDeskIniName(), "BarLabelOptions", "SwingRatios", "Yes");
  TBarLabelOptions o;
  EXPECT_TRUE(o.Date);
  EXPECT_FALSE(o.Price);
  EXPECT_FALSE(o.ROC);
  EXPECT_TRUE(o.SwingRatios);
  EXPECT_FALSE(o.DeltaCD);  // missing: "No"
}

TEST_F(ToolServices, RegressionOptionsDefaultsAndValues) {
  TestRoot root;
  // Built before any key is written, so these are the defaults.
  TRegressionOptions d;
  EXPECT_TRUE(d.ShowTrendLine);
  EXPECT_TRUE(d.ShowSDBands);
  EXPECT_FALSE(d.AutoUpdate);
  EXPECT_EQ(d.PriceType, 1);
  EXPECT_FLOAT_EQ(d.UpperSDs, 1);
  EXPECT_EQ(d.LineColor, 0x808000);
  WriteIniString(GetDeskIniName(), "RegressionOptions", "UpperSDs", "2.500");
  // A decimal comma is accepted like a point: "1,5" reads as 1.5.
  WriteIniString(GetDeskIniName(), "RegressionOptions", "LowerSDs", "1,5");
  WriteIniString(GetDeskIniName(), "RegressionOptions", "ShowSDBands", "0");
  WriteIniString(GetDeskIniName(), "RegressionOptions", "Line Color", "255");
  TRegressionOptions o;
  // Checking the copy covers both the reading and the copying.
  auto c = TRegressionOptions::CreateCopy(o);
  EXPECT_FLOAT_EQ(c.UpperSDs, 2.5f);
  EXPECT_FLOAT_EQ(c.LowerSDs, 1.5f);
  EXPECT_FALSE(c.ShowSDBands);
  EXPECT_EQ(c.LineColor, 255);
}

TEST_F(ToolServices, LastReportTypeAndCurrentTool) {
  TestRoot root;
  SaveLastReportType(3);
  // The fallback of -1 differs from 3, so a value that was not stored fails here.
  EXPECT_EQ(ReadVXIniInteger("Sets", "LastReport", -1), 3);

  EXPECT_FALSE(CurrentLineTool());
  // The callback turns a pixel column into a bar: 400 / 4 gives bar 100.
  CurrentLineTool() = std::make_unique<TTrainingModeCutoffTool>([](int x, int) { return x / 4; });
  EXPECT_EQ(CurrentLineTool()->MouseDown(400, 10, false), 0);  // one click finishes it
  EXPECT_EQ(static_cast<TTrainingModeCutoffTool&>(*CurrentLineTool()).BarNumber, 100);
}

TEST_F(ToolServices, PriceHistogramElement) {
  struct View : IAnalysisView {
    int RealBarCount() const override { return 10; }
    int BarOfDate(double) const override { return 1; }
    std::string FormatPrice(float) const override { return ""; }
  } view;
  struct Grid : ICPPGridForm {
    void ShowBinAtPrice(float) override {}
    void LoadStudy(int n) override { loaded = n; }
    int loaded = 0;
  } grid;
  pugi::xml_document doc;
  auto window = doc.append_child("chartWindow");
  auto empty = window.append_child("cpp");
  auto h = TPriceHistogram::CreateFromXml(view, empty, &grid);
  // Without the attribute the number is -1 and LoadStudy is not called.
  EXPECT_EQ(h->HistogramNumber, -1);
  EXPECT_EQ(grid.loaded, 0);  // nothing to load
  auto saved = window.append_child("cpp");
  saved.append_attribute("histogramNumber") = 12;
  h = TPriceHistogram::CreateFromXml(view, saved, &grid);
  EXPECT_EQ(grid.loaded, 12);
  pugi::xml_document out;
  auto e = h->WriteXmlElement(out.append_child("w"));
  EXPECT_STREQ(e.name(), "cpp");
  EXPECT_EQ(e.attribute("histogramNumber").as_int(), 12);
}

}  // namespace
