/*
 * Holds the program-wide current tool and tool windows, loads option sets from the desk ini file,
 * and stores price histograms as XML. The option constructors read the file each time one is
 * built, so a new object picks up the saved settings.
 */
#include "ToolServices.h"

#include <pugixml.hpp>

#include "ComUtils.h"
#include "Folders.h"
#include "Vxini.h"
#include "XmlUtils.h"

// Returns the slot itself, so a caller can replace or reset the tool; assigning a new one destroys
// the old.
std::unique_ptr<TLineTool>& CurrentLineTool() {
  static std::unique_ptr<TLineTool> tool;
  return tool;
}

TToolWindows& ToolWindows() {
  static TToolWindows windows;
  return windows;
}

TBarLabelOptions::TBarLabelOptions() {
  const std::string file = GetDeskIniName();
  // Only the exact text "Yes" turns an option on; a missing key counts as "No".
  auto on = [&](const char* key) {
    return ReadIniString(file, "BarLabelOptions", key, "No") == "Yes";
  };
  Date = on("Date");
  Price = on("Price");
  PriceChange = on("PriceChange");
  PercentChange = on("PercentChange");
  ROC = on("ROC");
  DeltaTD = on("DeltaTD");
  DeltaCD = on("DeltaCD");
  ShowClose = on("ShowClose");
  SwingRatios = on("SwingRatios");
}

TRegressionOptions::TRegressionOptions() {
  const std::string file = GetDeskIniName();
  const char* section = "RegressionOptions";
  ShowTrendLine = ReadIniBool(file, section, "ShowTrendLine", true);
  ShowSDBands = ReadIniBool(file, section, "ShowSDBands", true);
  AutoUpdate = ReadIniBool(file, section, "AutoUpdate", false);
  PriceType = static_cast<uint8_t>(ReadIniInteger(file, section, "PriceType", 1));
  // Text that does not parse as a number gives 1, so a bad entry still leaves a band width of one.
  auto readFloat = [&](const char* key) {
    double v = 1;
    return TryStrToFloatAnySep(ReadIniString(file, section, key, ""), v) ? static_cast<float>(v)
                                                                         : 1.0f;
  };
  UpperSDs = readFloat("UpperSDs");
  LowerSDs = readFloat("LowerSDs");
  LineColor = ReadIniInteger(file, section, "Line Color", 0x808000);
}

void SaveLastReportType(int kind) { WriteVXIniInteger("Sets", "LastReport", kind); }

// A missing attribute gives -1, which loads no study but still makes a histogram. Otherwise the
// study is loaded into the grid form, if there is one, before the histogram is built.
std::unique_ptr<TPriceHistogram> TPriceHistogram::CreateFromXml(IAnalysisView& view,
                                                                pugi::xml_node element,
                                                                ICPPGridForm* gridForm) {
  const int number = GetAttrInt(element, "histogramNumber", -1);
  if (number != -1 && gridForm) gridForm->LoadStudy(number);
  return std::make_unique<TPriceHistogram>(view, number);
}

// The number is written even when it is -1, which CreateFromXml reads back as no study.
void TPriceHistogram::WriteXml(pugi::xml_node node) const {
  node.append_attribute("histogramNumber") = HistogramNumber;
}
