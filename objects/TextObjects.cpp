/*
 * Draws, hit-tests and stores the text objects, which use only their first point and keep the
 * second equal to it. Drawing fits the text to the plot's right edge and leaves the distance moved
 * in shift_; the next hit test subtracts it, so clicks follow the text as last drawn. Reading
 * takes the base line's attributes first, because the point, the colour and the pivot caption come
 * from there.
 */
#include "objects/TextObjects.h"

#include <algorithm>
#include <cmath>
#include <pugixml.hpp>

#include "core/text/ComUtils.h"
#include "objects/ObjectAttributes.h"
#include "objects/ObjectView.h"

namespace vx {

namespace {

// The font's colour is not written here; after reading, TText takes it from the line's own Color.
void WriteFont(pugi::xml_node e, const TFont& f) {
  e.append_attribute("fontName") = f.Name.c_str();
  e.append_attribute("fontSize") = std::to_string(f.Size).c_str();
  e.append_attribute("italic") = BoolToIntStr(f.Italic).c_str();
  e.append_attribute("bold") = BoolToIntStr(f.Bold).c_str();
  e.append_attribute("underline") = BoolToIntStr(f.Underline).c_str();
  e.append_attribute("strikeout") = BoolToIntStr(f.StrikeOut).c_str();
}

void ReadFont(const TObjectAttributes& a, TFont& f) {
  f.Name = a.Text("fontName", "Arial");
  f.Size = a.Whole("fontSize", 12);
  f.Italic = a.Switch("italic", false);
  f.Bold = a.Switch("bold", false);
  f.Underline = a.Switch("underline", false);
  f.StrikeOut = a.Switch("strikeout", false);
}

}  // namespace

// Each break closes a line, so "a", CR LF, "b", LF gives "a", "b" and an empty third line. Empty
// text gives no lines at all.
std::vector<std::string> SplitTextLines(const std::string& text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '\r' || ch == '\n') {
      lines.push_back(line);
      line.clear();
      if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += ch;
    }
  }
  lines.push_back(line);
  return lines;
}

// With the plot from 0 to 500 and a width of 80, a wanted left of 450 would end at 530, so it
// becomes 500 - 80 - 1 = 419. A text wider than the plot starts at its left edge.
int FitTextLeft(const RenderContext& ctx, int left, int width) {
  if (left + width <= ctx.PlotRight()) return left;
  return std::max(ctx.PlotLeft, std::min(left, ctx.PlotRight() - width - 1));
}

std::unique_ptr<TText> TText::Create(TObjectView* view, const TChartPoint& point,
                                     int32_t textWidth, int32_t textHeight,
                                     const std::vector<std::string>& lines, const TFont& font) {
  auto t = std::make_unique<TText>(view);
  t->Point1 = t->Point2 = point;
  t->Width = 0;
  t->TextWidth = textWidth;
  t->TextHeight = textHeight;
  t->Font = font;
  t->Color = font.Color;
  t->PenStyle = 0;
  t->Lines = lines;
  return t;
}

std::string TText::LinesText() const {
  std::string text;
  for (size_t i = 0; i < Lines.size(); ++i) text += (i ? "\n" : "") + Lines[i];
  return text;
}

void TText::Draw(RenderContext& ctx) {
  TCanvas& c = *ctx.Canvas;
  int x = Pixels().X1;
  int y = Pixels().Y1;
  // A block whose corner lies at or past the right or bottom edge is skipped, and shift_ keeps its
  // earlier value.
  if (x >= ctx.PlotRight() || y >= ctx.PlotBottom()) return;
  TFontSaver saved(c.Font);
  c.Font = Font;
  c.Font.Color = Color;
  int width = 0;
  for (const std::string& line : Lines) width = std::max(width, c.TextWidth(line));
  x = FitTextLeft(ctx, x, width);
  shift_ = Pixels().X1 - x;
  // Lines step by the target's resolution, so printed lines keep their spacing.
  const int step =
      static_cast<int>(std::ceil(std::min(std::fabs(static_cast<double>(Font.Size)), 1000.0) *
                                 ctx.DpiY / 72.0)) +
      2;
  // At size 12 and 96 DPI the step is 12 * 96 / 72 + 2 = 18 pixels. The absolute value accepts
  // negative sizes, and the cap of 1000 bounds the product before the cast.
  for (const std::string& line : Lines) {
    c.TextOut(x, y, line);
    y += step;
  }
}

void TText::Paint(RenderContext& ctx) {
  if (!IsOutOfRange()) Draw(ctx);
}

TLine* TText::HitTest(int x, int y, int& best) {
  // Held in 64 bits so that adding a very large size read from a document cannot overflow.
  const int64_t left = Pixels().X1 - shift_, top = Pixels().Y1;
  if (x < left || x > left + TextWidth || y < top || y > top + TextHeight) return nullptr;
  best = 1;
  return this;
}

void TText::WriteXmlAttributes(pugi::xml_node e) const {
  TLine::WriteXmlAttributes(e);
  e.append_attribute("textWidth") = std::to_string(TextWidth).c_str();
  e.append_attribute("textHeight") = std::to_string(TextHeight).c_str();
  WriteFont(e, Font);
  std::string joined;
  // SplitTextLines takes CR LF as one break, so the joined lines come apart again at the same
  // places.
  for (size_t i = 0; i < Lines.size(); ++i) joined += (i ? "\r\n" : "") + Lines[i];
  e.append_attribute("textLines") = joined.c_str();
}

void TText::ReadXmlAttributes(const TObjectAttributes& a) {
  TLine::ReadXmlAttributes(a);
  Point2 = Point1;
  TextWidth = a.Whole("textWidth", 10);
  TextHeight = a.Whole("textHeight", 10);
  ReadFont(a, Font);
  Font.Color = Color;
  Lines = SplitTextLines(a.Text("textLines", ""));
}

std::unique_ptr<TPivotLabel> TPivotLabel::Create(TObjectView* view, const TChartPoint& point,
                                                 const std::string& text, const TFont& font) {
  auto p = std::make_unique<TPivotLabel>(view);
  p->Point1 = p->Point2 = point;
  p->Width = 0;
  p->Color = font.Color;
  p->PenStyle = 0;
  // Caption and Text hold the same cut string, because Text is what gets read back from a
  // document.
  p->Caption = CutText(text, kPivotCaptionLength);
  p->Text = p->Caption;
  p->Font = font;
  return p;
}

void TPivotLabel::Draw(RenderContext& ctx) {
  TCanvas& c = *ctx.Canvas;
  TFontSaver saved(c.Font);
  c.Font = Font;
  c.Font.Color = Color;
  const int w = c.TextWidth(Caption), h = c.TextHeight(Caption);
  const int x = Pixels().X1, y = Pixels().Y1;
  // With the plot's right edge at 500, a caption 40 wide on column 490 wants to start at 470; it
  // is moved to 459 and shift_ becomes 11. A point at or past the edge leaves its caption unmoved.
  const int left = x < ctx.PlotRight() ? FitTextLeft(ctx, x - w / 2, w) : x - w / 2;
  shift_ = x - w / 2 - left;
  c.TextOut(left, y - h / 2, Caption);
}

void TPivotLabel::Paint(RenderContext& ctx) {
  if (!IsOutOfRange()) Draw(ctx);
}

TLine* TPivotLabel::HitTest(int x, int y, int& best) {
  // The larger of the column and row distances to the caption's drawn centre, so the hit area is a
  // square whatever the caption's width.
  const int d = std::max(std::abs(Pixels().X1 - shift_ - x), std::abs(Pixels().Y1 - y));
  if (d >= best) return nullptr;
  best = d;
  return this;
}

// The caption travels in the base attribute "text".
void TPivotLabel::WriteXmlAttributes(pugi::xml_node e) const {
  // The base must write first: attribute() finds only what already exists, and setting a value on
  // a missing attribute does nothing.
  TLine::WriteXmlAttributes(e);
  e.attribute("text").set_value(Caption.c_str());
  WriteFont(e, Font);
}

void TPivotLabel::ReadXmlAttributes(const TObjectAttributes& a) {
  TLine::ReadXmlAttributes(a);
  Point2 = Point1;
  // Cut here too, since a document may hold a longer text than Create lets through.
  Caption = CutText(Text, kPivotCaptionLength);
  Text = Caption;
  ReadFont(a, Font);
}

}  // namespace vx
