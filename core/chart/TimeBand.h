// A time band of a time-study pane: two ranges of bars, the upper counted from the bar of Time
// and the lower from the bar of PrevTime, drawn as coloured lines with a legend of their dates and
// their overlap; saved as the child "timeBand" of the pane's element (the pane manager writes and
// reads it with the pane's analysis).
#pragma once

#include <functional>
#include <string>

namespace pugi {
class xml_node;
}

namespace vx {

struct TTimeBand {
  bool IsHigh = false;  // the band's lines sit at the bottom of the pane
  double Time = 0, PrevTime = 0;
  int TopLeft = 0, TopRight = 0;        // offsets of the upper range from the bar of Time
  int BottomLeft = 0, BottomRight = 0;  // offsets of the lower range from the bar of PrevTime
  std::string Name;                     // the legend's caption
  bool operator==(const TTimeBand&) const = default;
};

// Adds "timeBand" to the pane's element: "time", "prevTime" (dates in the fixed file form),
// "isHigh", "topLeft", "topRight", "bottomLeft", "bottomRight", "name".
void WriteTimeBandXml(const TTimeBand& band, pugi::xml_node paneElement);
// The band of a pane's element whose first child element is "timeBand"; false (Band unchanged)
// otherwise. Dates are read in any form a file may hold ("1/1/2000" when missing), numbers 0 and
// the flag false when missing. In a document being read (core/text/XmlRead.h) a band holding a
// value its field cannot hold (an empty or unreadable date, an offset that is no whole number) is
// left out, named, and false; elsewhere such a value reads as its default.
bool ReadTimeBandXml(const pugi::xml_node& paneElement, TTimeBand& band);

// The bar ranges of a band whose dates fall on bars T and P, and the texts of its legend.
struct TTimeBandLegend {
  int R1 = 0, R2 = 0;  // the upper range T + TopLeft .. T + TopRight
  int S1 = 0, S2 = 0;  // the lower range P + BottomLeft .. P + BottomRight
  int O1 = 0, O2 = 0;  // their overlap
  // "date of R1--date of R2" unless both upper offsets are 0; likewise the lower; the overlap's
  // dates when O1 < O2, else empty.
  std::string Upper, Lower, Overlap;
};
TTimeBandLegend TimeBandLegend(const TTimeBand& band, int t, int p,
                               const std::function<std::string(int bar)>& dateText);

}  // namespace vx
