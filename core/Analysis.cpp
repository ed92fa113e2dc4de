/*
 * Supplies the default behaviour of chart analyses and the fixed steps around what derived kinds
 * override. Drawing and XML hooks do nothing here, while Calculate takes over the view's bar
 * count. DrawLegendIfValid lets HasBar decide whether DrawLegend runs, and WriteXmlElement names a
 * node before WriteXml fills it.
 */
#include "Analysis.h"

#include <pugixml.hpp>

TVxAnalysis::TVxAnalysis(IAnalysisView& view) : View(view), RealBarCount(view.RealBarCount()) {}

void TVxAnalysis::WriteXml(pugi::xml_node) const {}
void TVxAnalysis::ReadXml(pugi::xml_node) {}
void TVxAnalysis::Draw(TVxCanvas&) {}
void TVxAnalysis::Calculate() { RealBarCount = View.RealBarCount(); }
void TVxAnalysis::DrawLegend(int32_t, TVxCanvas&, int32_t&) {}
// The last bar counts: with 100 bars, 100 passes and 101 does not.
bool TVxAnalysis::HasBar(int32_t barNo) const { return View.RealBarCount() >= barNo; }
void TVxAnalysis::GetElementName(std::string& name) const { name = "TVxAnalysis"; }

void TVxAnalysis::GetPropertiesHandler(std::function<void()>& handler) {
  // Holds a bare this, so the handler must not be called after the analysis is destroyed.
  handler = [this] { PropertiesClick(); };
}

void TVxAnalysis::DrawLegendIfValid(int32_t barNo, TVxCanvas& canvas, int32_t& y) {
  if (HasBar(barNo)) DrawLegend(barNo, canvas, y);
}

void TVxAnalysis::DrawLegendLine(const std::string& name, const std::string& valueText,
                                 TVxColor nameColor, TVxColor valueColor, TVxCanvas& canvas,
                                 int32_t& y) {
  const std::string label = "  " + name + " = ";
  const TVxFontState savedFont = canvas.Font();
  const TVxPenState savedPen = canvas.Pen();
  const TVxBrushState savedBrush = canvas.Brush();

  TVxPenState pen = savedPen;
  pen.Style = TVxPenStyle::Clear;
  canvas.SetPen(pen);
  canvas.SetBrush({vxWhite, TVxBrushStyle::Solid});
  TVxFontState font = savedFont;
  font.Name = "Tahoma";
  font.Size = 8;
  canvas.SetFont(font);

  // Measured after SetFont, since the widths depend on the font.
  const int w1 = canvas.TextWidth(label);
  // The extra "XXX" only widens the white background beyond the value.
  const int w2 = canvas.TextWidth(valueText + "XXX");
  const int h = canvas.TextHeight("Q");
  canvas.FillRect(2, y, w1 + w2, y + h + 2);
  canvas.SetFontColor(nameColor);
  canvas.TextOut(2, y, label);
  canvas.SetFontColor(valueColor);
  canvas.TextOut(w1, y, valueText);
  // The fill is two pixels taller than this step, so consecutive lines leave no gap.
  y += h;

  // Font and pen colour and brush style come back; the pen stays clear and the brush white.
  canvas.SetFont(savedFont);
  pen.Color = savedPen.Color;
  canvas.SetPen(pen);
  canvas.SetBrush({vxWhite, savedBrush.Style});
}

pugi::xml_node TVxAnalysis::WriteXmlElement(pugi::xml_node parent) const {
  std::string name;
  GetElementName(name);
  pugi::xml_node node = parent.append_child(name.c_str());
  WriteXml(node);
  return node;
}
