/*
 * Turns an XML element into a chart object by looking its name up in one table of tags and
 * constructors. The new object then reads itself; a group's reading comes back here for each child
 * element, one level deeper. An unknown tag yields nullptr, which the group reader skips.
 */
#include "objects/ObjectFactory.h"

#include "core/text/XmlRead.h"

#include <pugixml.hpp>

#include "objects/BarLabel.h"
#include "objects/LineSet.h"
#include "objects/PriceLevel.h"
#include "objects/PriceTimeSquare.h"
#include "objects/RegressionChannel.h"
#include "objects/TextObjects.h"
#include "objects/TimeLine.h"

namespace vx {

namespace {

template <class T>
std::unique_ptr<TLine> Make(TObjectView* view) {
  return std::make_unique<T>(view);
}

struct TagEntry {
  std::string_view tag;
  std::unique_ptr<TLine> (*make)(TObjectView*);
};

// Each tag must equal what the class's XmlTag returns, because saving writes that name; a class
// missing here would be saved but not read back. The comparison is exact, including case.
constexpr TagEntry kClasses[] = {
    {"line", Make<TLine>},
    {"trend", Make<TTrend>},
    {"price", Make<TPrice>},
    {"time", Make<TTime>},
    {"text", Make<TText>},
    {"pivotLabel", Make<TPivotLabel>},
    {"barLabel", Make<TBarLabel>},
    {"regression", Make<TRegression>},
    {"ldProjPrice", Make<TLastDayProjectionPrice>},
    {"pdl", Make<TPreviousDayLevelsPrice>},
    {"lineSet", Make<TLineSet>},
    {"priceSet", Make<TPriceLineSet>},
    {"PTsqr", Make<TPTSqrLineSet>},
    {"fibSet", Make<TFibLineSet>},
    {"timeSet", Make<TTimeLineSet>},
    {"barLabelSet", Make<TBarLabelSet>},
    {"regressionSet", Make<TRegressionLineSet>},
    {"fibAppSet", Make<TFibAppLineSet>},
    {"fibExpSet", Make<TFibExpLineSet>},
    {"fibRetSet", Make<TFibRetLineSet>},
};

}  // namespace

std::vector<std::string_view> ObjectTags() {
  std::vector<std::string_view> tags;
  for (const TagEntry& e : kClasses) tags.push_back(e.tag);
  return tags;
}

std::unique_ptr<TLine> CreateObjectOfTag(std::string_view tag, TObjectView* view) {
  for (const TagEntry& e : kClasses)
    if (e.tag == tag) return e.make(view);
  return nullptr;
}

std::unique_ptr<TLine> CreateObjectFromXml(TObjectView* view, const pugi::xml_node& element,
                                           int depth) {
  std::unique_ptr<TLine> object = CreateObjectOfTag(element.name(), view);
  // Reading must come before the check below, because the attribute readers note bad values while
  // the object reads them. For a group this call also builds its members, so each has passed its
  // own check by then.
  if (object) object->ReadXmlAtDepth(element, depth);
  // A drawing with a date or price that is no number would stand at 0, one with a value past
  // what its field holds would be drawn as another: it is left out, named.
  if (object && LeaveOutIfNotConverted(element)) return nullptr;
  return object;
}

}  // namespace vx
