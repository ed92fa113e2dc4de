// The base of everything a chart window computes from its bars and draws besides bars, swings and
// chart objects (indicator analyses, the price histogram, rhythm-zone reports): recalculate, draw,
// legend lines, the popup commands, and one XML child element named by the analysis's kind.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Canvas.h"

namespace pugi {
class xml_node;
}

// What an analysis reaches through the view of its pane.
class IAnalysisView {
 public:
  virtual ~IAnalysisView() = default;
  virtual int RealBarCount() const = 0;  // of the view's chart, now
  virtual int BarOfDate(double date) const = 0;
  virtual std::string FormatPrice(float price) const = 0;
};

class TVxAnalysis {
 public:
  explicit TVxAnalysis(IAnalysisView& view);
  virtual ~TVxAnalysis() = default;
  TVxAnalysis(const TVxAnalysis&) = delete;
  TVxAnalysis& operator=(const TVxAnalysis&) = delete;

  IAnalysisView& View;
  std::string PropertiesCaption = "Properties...";
  std::string DetailsCaption = "Details...";
  bool DetailsEnabled = true;
  int32_t RealBarCount = 0;  // when made or last calculated

  virtual void PropertiesClick() {}
  virtual int32_t GetLeft() const { return 0; }
  virtual int32_t GetTop() const { return 0; }
  virtual int32_t GetRight() const { return 0; }
  virtual int32_t GetBottom() const { return 0; }
  virtual bool IsValid() const { return true; }
  virtual void WriteXml(pugi::xml_node node) const;
  virtual void ReadXml(pugi::xml_node element);
  virtual void Draw(vx::TCanvas& canvas);
  virtual void Calculate();
  virtual bool IsPriceBased() const { return true; }
  virtual void DrawLegend(int32_t barNo, vx::TCanvas& canvas, int32_t& y);
  // Against the chart's current real bar count, so new bars since the last Calculate count.
  virtual bool HasBar(int32_t barNo) const;
  virtual bool IsShowing() const { return true; }
  virtual void GetElementName(std::string& name) const;

  // The handler of the "Properties..." popup item: this object's PropertiesClick.
  void GetPropertiesHandler(std::function<void()>& handler);
  void GetPropertiesCaption(std::string& text) const { text = PropertiesCaption; }
  void GetDetailsCaption(std::string& text) const { text = DetailsCaption; }
  bool GetDetailsEnabled() const { return DetailsEnabled; }

  void DrawLegendIfValid(int32_t barNo, vx::TCanvas& canvas, int32_t& y);
  // One legend line "  Name = Value" at the pane's left edge on white; y moves down one line.
  static void DrawLegendLine(const std::string& name, const std::string& valueText,
                             vx::TColor nameColor, vx::TColor valueColor, vx::TCanvas& canvas,
                             int32_t& y);
  std::string FormatPrice(float price) const { return View.FormatPrice(price); }
  int32_t IndexOfDate(double date) const { return View.BarOfDate(date); }
  // Adds a child named by GetElementName to parent, writes into it and returns it.
  pugi::xml_node WriteXmlElement(pugi::xml_node parent) const;
};
