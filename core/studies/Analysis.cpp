/*
 * Supplies the default behaviour of an analysis: drawing, legend and XML hooks that do nothing
 * until a derived class overrides them, and the shared steps that call those hooks. RealBarCount
 * is a snapshot that Calculate renews, while HasBar asks the view each time.
 */
#include "core/studies/Analysis.h"

#include <pugixml.hpp>

namespace vx {

TVxAnalysis::TVxAnalysis(IAnalysisView& view) : View(view), RealBarCount(view.RealBarCount()) {}

void TVxAnalysis::WriteXml(pugi::xml_node) const {}
void TVxAnalysis::ReadXml(pugi::xml_node) {}
void TVxAnalysis::Draw(vx::TCanvas&) {}
void TVxAnalysis::Calculate() { RealBarCount = View.RealBarCount(); }
void TVxAnalysis::DrawLegend(int32_t, vx::TCanvas&, int32_t&) {}
bool TVxAnalysis::HasBar(int32_t barNo) const { return View.RealBarCount() >= barNo; }
void TVxAnalysis::GetElementName(std::string& name) const { name = "TVxAnalysis"; }

// The handler holds a bare pointer to this object, so it must not be called once the analysis is
// gone.
void TVxAnalysis::GetPropertiesHandler(std::function<void()>& handler) {
  handler = [this] { PropertiesClick(); };
}

void TVxAnalysis::DrawLegendIfValid(int32_t barNo, vx::TCanvas& canvas, int32_t& y) {
  if (HasBar(barNo)) DrawLegend(barNo, canvas, y);
}

void TVxAnalysis::DrawLegendLine(const std::string& name, const std::string& valueText,
                                 vx::TColor nameColor, vx::TColor valueColor, vx::TCanvas& canvas,
                                 int32_t& y, int32_t left) {
  const std::string label = "  " + name + " = ";
  const vx::TFont savedFont = canvas.Font;
  const vx::TPen savedPen = canvas.Pen;
  const vx::TBrush savedBrush = canvas.Brush;

  canvas.Pen.Style = vx::TPenStyle::Clear;
  canvas.Brush = {vx::clWhite, vx::TBrushStyle::Solid};
  canvas.Font.Name = "Tahoma";
  canvas.Font.Size = 8;

  // Widths depend on the font, so they are measured after it is set. With w1 60, w2 40, h 13, left
  // 0 and y 10, the white box spans 2..100 by 10..25, the value starts at 60 and y becomes 23.
  const int w1 = canvas.TextWidth(label);
  const int w2 = canvas.TextWidth(valueText + "XXX");
  const int h = canvas.TextHeight("Q");
  canvas.FillRect(left + 2, y, left + w1 + w2, y + h + 2);
  canvas.Font.Color = nameColor;
  canvas.TextOut(left + 2, y, label);
  canvas.Font.Color = valueColor;
  canvas.TextOut(left + w1, y, valueText);
  y += h;

  // Font and pen colour and brush style come back; the pen stays clear and the brush white.
  canvas.Font = savedFont;
  canvas.Pen.Color = savedPen.Color;
  canvas.Brush = {vx::clWhite, savedBrush.Style};
}

// The virtual GetElementName and WriteXml let a derived class choose the tag and content; without
// a WriteXml override the child stays empty.
pugi::xml_node TVxAnalysis::WriteXmlElement(pugi::xml_node parent) const {
  std::string name;
  GetElementName(name);
  pugi::xml_node node = parent.append_child(name.c_str());
  WriteXml(node);
  return node;
}

}  // namespace vx
