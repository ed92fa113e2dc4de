#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "core/tests/SavedGlobals.h"
#include "core/tests/TestRoot.h"
#include "core/services/ToolServices.h"
#include "core/settings/Vxini.h"

namespace vx {

namespace {

// The program's globals come back after each test.
using ToolServices = GlobalsTest;

TEST_F(ToolServices, LastReportType) {
  TestRoot root;
  SaveLastReportType(3);
  EXPECT_EQ(ReadVXIniInteger("Sets", "LastReport", -1), 3);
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

}  // namespace vx
