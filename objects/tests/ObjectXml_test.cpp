// Writing and reading chart objects as XML elements: every class and attribute, the read
// defaults, the fixed file form under another locale, member order, damaged documents.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/tests/TestRoot.h"
#include "core/text/FileValues.h"
#include "core/text/XmlRead.h"
#include "core/text/XmlUtils.h"
#include "objects/BarLabel.h"
#include "objects/ObjectFactory.h"
#include "objects/PriceLevel.h"
#include "objects/PriceTimeSquare.h"
#include "objects/RegressionChannel.h"
#include "objects/TextObjects.h"
#include "objects/TimeLine.h"
#include "objects/tests/ObjectPane.h"
#include "platform/testsupport/CommaLocale.h"

namespace vx {

namespace {
using namespace objtest;

std::string XmlOf(const TLine& object) {
  pugi::xml_document doc;
  object.WriteXml(doc);
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw);
  return out.str();
}

// Read as a file is: what the reading left out in LeftOut.
std::unique_ptr<TLine> ReadBack(TObjectView* view, const std::string& xml,
                                std::vector<std::string>* leftOut = nullptr) {
  TXmlRead read;
  EXPECT_TRUE(read.LoadText(xml)) << xml;
  auto object = CreateObjectFromXml(view, read.Doc().first_child());
  const std::vector<std::string> left = read.LeftOut();
  if (leftOut)
    *leftOut = left;
  else
    EXPECT_TRUE(left.empty()) << xml << "\n" << (left.empty() ? "" : left.front());
  return object;
}

// Sets every base field to a value other than its read default.
void FillBase(TLine& l, Pane& pane) {
  l.Point1 = {pane.Date(120) + 0.5, 1234.56f, 7, 8};
  l.Point2 = {pane.Date(140), 101.25f, 9, 10};
  l.Color = 0x123456;
  l.PenStyle = 2;
  l.Extension = 2;
  l.LabelType = 21;
  l.Text = "note & <more>";
  l.Width = 3;
}

// Every class written and read back: the element holds the same attributes after a second
// write, and the fields come back.
TEST(ChartObjectXml, EveryClassReadsBackWithEveryAttribute) {
  TestRoot root;
  Pane pane(300, 20);
  TObjectView* v = pane.View();
  std::vector<std::unique_ptr<TLine>> objects;
  for (const char* tag : {"line", "trend", "regression", "price", "ldProjPrice", "pdl", "time",
                          "barLabel", "text", "pivotLabel", "lineSet", "priceSet", "fibSet",
                          "fibAppSet", "fibExpSet", "fibRetSet", "timeSet", "barLabelSet",
                          "regressionSet", "PTsqr"}) {
    auto o = CreateObjectOfTag(tag, v);
    ASSERT_TRUE(o) << tag;
    EXPECT_STREQ(o->XmlTag(), tag);
    FillBase(*o, pane);
    if (auto* t = dynamic_cast<TTrend*>(o.get())) t->Value = 0.618f;
    if (auto* p = dynamic_cast<TPrice*>(o.get())) {
      p->UsePercent = p->UseClose = true;
      p->EndOfWave = 6;
      p->LevelValue = 1.272f;
    }
    if (auto* b = dynamic_cast<TBarLabel*>(o.get())) {
      b->BarPrice = 108.5f;
      b->Options = TBarLabelOptions();
      b->Options.Price = b->Options.DeltaCD = true;  // the other switches off
    }
    if (auto* t = dynamic_cast<TText*>(o.get())) {
      t->Point2 = t->Point1;
      t->Lines = {"first line", "", "third"};
      t->Font = TFont{.Name = "DejaVu Sans", .Size = 14, .Italic = true, .Underline = true};
      t->TextWidth = 80;
      t->TextHeight = 40;
    }
    if (auto* p = dynamic_cast<TPivotLabel*>(o.get())) {
      p->Point2 = p->Point1;
      p->Caption = p->Text = "HH";
      p->Font = TFont{.Name = "Courier", .Size = 9, .Bold = true, .StrikeOut = true};
    }
    if (auto* s = dynamic_cast<TPTSqrLineSet*>(o.get())) {
      s->Ticks = 1;
      s->ShowLabel = s->DrawBorder = true;
    }
    objects.push_back(std::move(o));
  }
  for (const auto& o : objects) {
    const std::string xml = XmlOf(*o);
    auto back = ReadBack(v, xml);
    ASSERT_TRUE(back) << xml;
    EXPECT_EQ(XmlOf(*back), xml);
    EXPECT_STREQ(back->XmlTag(), o->XmlTag());
    EXPECT_EQ(back->Point1.Date, o->Point1.Date) << xml;
    EXPECT_EQ(back->Point1.Price, o->Point1.Price) << xml;
    EXPECT_EQ(back->Point2.Date, o->Point2.Date) << xml;
    EXPECT_EQ(back->Width, o->Width);
    EXPECT_EQ(back->Color, o->Color);
    EXPECT_EQ(back->LabelType, o->LabelType);
    EXPECT_FALSE(back->Selected);
  }
  // A few fields of the kinds, checked directly.
  auto price = ReadBack(v, XmlOf(*objects[3]));
  const auto& p = dynamic_cast<TPrice&>(*price);
  EXPECT_TRUE(p.UsePercent && p.UseClose);
  EXPECT_EQ(p.EndOfWave, 6);
  EXPECT_EQ(p.LevelValue, 1.272f);
  auto label = ReadBack(v, XmlOf(*objects[7]));
  const auto& b = dynamic_cast<TBarLabel&>(*label);
  EXPECT_EQ(b.BarPrice, 108.5f);
  EXPECT_TRUE(b.Options.Price && b.Options.DeltaCD);
  EXPECT_FALSE(b.Options.Date || b.Options.ShowClose || b.Options.ROC);
  auto text = ReadBack(v, XmlOf(*objects[8]));
  const auto& t = dynamic_cast<TText&>(*text);
  EXPECT_EQ(t.Lines, (std::vector<std::string>{"first line", "", "third"}));
  EXPECT_EQ(t.Font.Name, "DejaVu Sans");
  EXPECT_TRUE(t.Font.Italic && t.Font.Underline);
  EXPECT_FALSE(t.Font.Bold || t.Font.StrikeOut);
  EXPECT_EQ(t.Font.Color, 0x123456);  // the object's colour
  EXPECT_EQ(t.TextWidth, 80);
  EXPECT_EQ(t.Point2, t.Point1);
}

TEST(ChartObjectXml, NumbersAndDatesUseTheFixedForm) {
  TestRoot root;
  Pane pane(300);
  auto level = TPrice::CreateAt(pane.View(), {kFirstDate + 0.375, 1234.56f, 0, 0});
  pugi::xml_document doc;
  level->WriteXml(doc);
  const pugi::xml_node e = doc.child("price");
  EXPECT_STREQ(e.attribute("price1").value(), "1234.56005859375");
  EXPECT_STREQ(e.attribute("time1").value(), "1/2/2024 9:00:00 AM");
  // Attributes in their order.
  std::vector<std::string> names;
  for (auto a : e.attributes()) names.push_back(a.name());
  EXPECT_EQ(names, (std::vector<std::string>{"width", "color", "penStyle", "extension",
                                             "labelType", "text", "time1", "price1", "time2",
                                             "price2", "endOfWave", "usePercent", "useClose",
                                             "value"}));
}

// Elements without attributes read the documented defaults.
TEST(ChartObjectXml, EmptyElementsReadTheDefaults) {
  TestRoot root;
  Pane pane(300);
  TObjectView* v = pane.View();
  auto line = ReadBack(v, "<line/>");
  EXPECT_EQ(line->Width, 1);
  EXPECT_EQ(line->Extension, 1);
  EXPECT_EQ(line->LabelType, 1);
  EXPECT_EQ(line->Color, 0);
  EXPECT_EQ(line->Point1.Date, 36526);  // 1/1/2000
  EXPECT_EQ(line->Point2.Date, 36526);

  auto price = ReadBack(v, "<price/>");
  EXPECT_EQ(dynamic_cast<TPrice&>(*price).EndOfWave, 1);
  EXPECT_EQ(dynamic_cast<TPrice&>(*price).LevelValue, 0);
  auto time = ReadBack(v, "<time/>");
  EXPECT_EQ(dynamic_cast<TTime&>(*time).Value, 1);

  auto text = ReadBack(v, "<text color='255'/>");
  const auto& t = dynamic_cast<TText&>(*text);
  EXPECT_EQ(t.Font.Name, "Arial");
  EXPECT_EQ(t.Font.Size, 12);
  EXPECT_EQ(t.Font.Color, 255);
  EXPECT_EQ(t.TextWidth, 10);
  EXPECT_EQ(t.TextHeight, 10);
  EXPECT_TRUE(t.Lines.empty());

  auto square = ReadBack(v, "<PTsqr/>");
  const auto& s = dynamic_cast<TPTSqrLineSet&>(*square);
  EXPECT_EQ(s.Ticks, 0);
  EXPECT_FALSE(s.ShowLabel);
  EXPECT_FALSE(s.DrawBorder);

  auto label = ReadBack(v, "<barLabel/>");
  const auto& b = dynamic_cast<TBarLabel&>(*label);
  EXPECT_EQ(b.BarPrice, 0);
  EXPECT_TRUE(b.Options.Date && b.Options.Price && b.Options.PriceChange &&
              b.Options.PercentChange && b.Options.DeltaTD && b.Options.DeltaCD &&
              b.Options.ShowClose && b.Options.ROC);

  auto pivot = ReadBack(v, "<pivotLabel text='ABCDEFGHIJ' color='5'/>");
  EXPECT_EQ(dynamic_cast<TPivotLabel&>(*pivot).Caption, "ABCDEFGH");
  EXPECT_EQ(dynamic_cast<TPivotLabel&>(*pivot).Font.Name, "Arial");

  std::vector<std::string> left;
  EXPECT_FALSE(ReadBack(v, "<Trend/>", &left));  // names compare with case
  EXPECT_EQ(left, (std::vector<std::string>{"line 1: the element <Trend> is not read"}));
}

// A document written under a decimal-comma locale holds the fixed form and reads the same
// under C; a document holding the older locale forms reads too.
TEST(ChartObjectXml, LocaleOfTheWriterDoesNotMatter) {
  TestRoot root;
  Pane pane(300);
  auto level = TPrice::CreateAt(pane.View(), {kFirstDate + 0.5, 1234.56f, 0, 0});
  level->LevelValue = 0.618f;
  std::string xml;
  {
    CommaLocale de;
    if (!de.Active()) GTEST_SKIP() << "no decimal-comma locale";
    xml = XmlOf(*level);
  }
  EXPECT_NE(xml.find("price1=\"1234.56005859375\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("time1=\"1/2/2024 12:00:00 PM\""), std::string::npos) << xml;
  auto back = ReadBack(pane.View(), xml);
  EXPECT_EQ(back->Point1.Price, 1234.56f);
  EXPECT_EQ(back->Point1.Date, kFirstDate + 0.5);
  EXPECT_EQ(dynamic_cast<TPrice&>(*back).LevelValue, 0.618f);

  auto old = ReadBack(pane.View(), "<trend time1='02.01.2024 12:00:00' price1='1234,5' "
                                   "time2='2024-01-02' price2='7'/>");
  EXPECT_EQ(old->Point1.Date, kFirstDate + 0.5);
  EXPECT_EQ(old->Point1.Price, 1234.5f);
  EXPECT_EQ(old->Point2.Date, kFirstDate);
}

std::vector<float> Prices(const TLineSet& set) {
  std::vector<float> p;
  for (int i = 0; i < set.Count(); ++i) p.push_back(set.GetItem(i)->Point1.Price);
  return p;
}

// Members are written last to first; reading puts each in front, so the order held in memory
// survives any number of saves, and older files load in the order they were saved from.
TEST(ChartObjectXml, GroupOrderSurvivesSaveAndReload) {
  TestRoot root;
  Pane pane(300);
  TLineSet group(pane.View());
  for (float p : {101.f, 102.f, 103.f}) group.Add(TPrice::CreateAt(pane.View(), pane.At(10, p)));
  auto inner = std::make_unique<TLineSet>(pane.View());
  inner->Add(TPrice::CreateAt(pane.View(), pane.At(10, 201)));
  inner->Add(TPrice::CreateAt(pane.View(), pane.At(10, 202)));
  group.Add(std::move(inner));

  std::string xml = XmlOf(group);
  const size_t first = xml.find("price1=\"202\""), last = xml.find("price1=\"101\"");
  EXPECT_LT(first, last) << "written last to first: " << xml;
  for (int cycle = 0; cycle < 2; ++cycle) {
    auto back = ReadBack(pane.View(), xml);
    auto& set = dynamic_cast<TLineSet&>(*back);
    ASSERT_EQ(set.Count(), 4);
    EXPECT_EQ(Prices(set), (std::vector<float>{101, 102, 103, 0}));
    EXPECT_EQ(Prices(dynamic_cast<TLineSet&>(*set.GetItem(3))), (std::vector<float>{201, 202}));
    xml = XmlOf(set);
  }

  // The members of a snapshot (WriteMembers) come back in order after the ones held.
  pugi::xml_document snapshot;
  pugi::xml_node e = snapshot.append_child("lineSet");
  group.WriteMembers(e);
  TLineSet restored(pane.View());
  restored.Add(TPrice::CreateAt(pane.View(), pane.At(10, 99)));
  restored.ReadMembers(e);
  EXPECT_EQ(Prices(restored), (std::vector<float>{99, 101, 102, 103, 0}));
}

TEST(ChartObjectXml, OtherNodesAndUnknownNamesAreSkippedAndLeftOut) {
  TestRoot root;
  Pane pane(300);
  std::vector<std::string> left;
  auto back = ReadBack(pane.View(),
                       "<lineSet>text<!-- a comment --><price price1='1'/>\n<future price1='9'/>"
                       "<?pi x?><trend price1='2'/><![CDATA[x]]><time price1='3'/></lineSet>",
                       &left);
  const auto& set = dynamic_cast<TLineSet&>(*back);
  ASSERT_EQ(set.Count(), 3);
  EXPECT_STREQ(set.GetItem(0)->XmlTag(), "time");  // document order reversed
  EXPECT_STREQ(set.GetItem(2)->XmlTag(), "price");
  EXPECT_EQ(left,
            (std::vector<std::string>{"line 1: the text \"text\" in <lineSet> is not read",
                                      "line 1: the comment \"a comment\" in <lineSet> is not read",
                                      "line 2: the element <future> in <lineSet> is not read",
                                      "line 2: the markup <pi> in <lineSet> is not read",
                                      "line 2: the text \"x\" in <lineSet> is not read"}));
}

// A drawing whose date or price is no number would stand at 0 (a line down to the axis): it is
// left out and named, its group and the drawings beside it are read.
TEST(ChartObjectXml, ADrawingWithAValueThatIsNoNumberIsLeftOut) {
  TestRoot root;
  Pane pane(300);
  std::vector<std::string> left;
  auto back = ReadBack(pane.View(),
                       "<lineSet>\n<trend time1='1/2/2019' price1='2203,5x' price2='10'/>\n"
                       "<time time1='when' price1='3'/>\n<price price1='1.5'/></lineSet>",
                       &left);
  const auto& set = dynamic_cast<TLineSet&>(*back);
  ASSERT_EQ(set.Count(), 1);
  EXPECT_STREQ(set.GetItem(0)->XmlTag(), "price");
  EXPECT_EQ(left, (std::vector<std::string>{
                      "line 2: the <trend> is left out: its price1 \"2203,5x\" is no number",
                      "line 3: the <time> is left out: its time1 \"when\" is no date"}));
}

// Whether a value written back as Again keeps what the file held as Was: the same text, the
// same number as a single holds it (1234.56 comes back as 1234.56005859375, but no value comes
// back as 0 or as another), the same switch (any whole number but 0 is on), the same date.
bool Keeps(const std::string& was, const std::string& again) {
  if (was == again) return true;
  const std::optional<double> a = ParseFileFloat(was), b = ParseFileFloat(again);
  if (a && b) {
    if ((*a == 0) == (*b == 0) && std::fabs(*b - *a) <= 1e-6 * std::fabs(*a)) return true;
    return *b == 1 && *a != 0 && *a == std::trunc(*a);
  }
  const std::optional<double> d = ParseFileDateTime(was), e = ParseFileDateTime(again);
  return d && e && *d == *e;
}

// Every number and date of every kind, each given values its field may not hold: the drawing is
// either left out with the value named, or read and written back keeping the value. No field is
// read as another value, whichever reader a kind's attribute goes through.
TEST(ChartObjectXml, EveryNumberOfEveryKindIsKeptOrItsDrawingLeftOut) {
  TestRoot root;
  Pane pane(300, 20);
  TObjectView* v = pane.View();
  const char* values[] = {"",    "1e39", "-1e39",      "1e-50", "-1e-46", "300",
                          "256", "-1",   "3000000000", "7",     "2.5"};
  for (const std::string_view tag : ObjectTags()) {
    auto made = CreateObjectOfTag(tag, v);
    ASSERT_TRUE(made) << tag;
    FillBase(*made, pane);
    // As read once: a text's second point is its first.
    const std::string base = XmlOf(*ReadBack(v, XmlOf(*made)));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(base.c_str()));
    for (pugi::xml_attribute a : doc.first_child().attributes()) {
      const std::string name = a.name(), held = a.value();
      if (!ParseFileFloat(held) && !ParseFileDateTime(held)) continue;  // a text
      // Texts and pivot labels take their second point from the first.
      const bool fromFirst =
          (tag == "text" || tag == "pivotLabel") && (name == "time2" || name == "price2");
      for (const char* value : values) {
        SCOPED_TRACE(std::string(tag) + " " + name + "=\"" + value + "\"");
        a.set_value(value);
        std::ostringstream xml;
        doc.save(xml, "", pugi::format_raw);
        std::vector<std::string> left;
        auto back = ReadBack(v, xml.str(), &left);
        if (!back) {
          ASSERT_EQ(left.size(), 1u);
          EXPECT_NE(
              left[0].find(std::string("is left out: its ") + name + " \"" + value + "\" is no "),
              std::string::npos)
              << left[0];
          continue;
        }
        EXPECT_EQ(left, std::vector<std::string>{});
        pugi::xml_document again;
        ASSERT_TRUE(again.load_string(XmlOf(*back).c_str()));
        const std::string written = again.first_child().attribute(name.c_str()).value();
        EXPECT_TRUE(fromFirst ? written == held : Keeps(value, written))
            << "written back as \"" << written << "\"";
      }
      a.set_value(held.c_str());
    }
  }
}

// A deep nesting reads without exhausting the stack: groups deeper than 64 are skipped.
TEST(ChartObjectXml, DeepNestingIsCut) {
  TestRoot root;
  Pane pane(300);
  std::string xml;
  for (int i = 0; i < 1000; ++i) xml += "<lineSet>";
  xml += "<price/>";
  for (int i = 0; i < 1000; ++i) xml += "</lineSet>";
  std::vector<std::string> left;
  auto back = ReadBack(pane.View(), xml, &left);
  // What lies deeper is named once, at its first group.
  EXPECT_EQ(left,
            (std::vector<std::string>{"line 1: the element <lineSet> in <lineSet> is not read"}));
  ASSERT_TRUE(back);
  int depth = 0;
  const TLine* at = back.get();
  while (auto* set = dynamic_cast<const TLineSet*>(at)) {
    ASSERT_LE(set->Count(), 1);
    if (set->Count() == 0) break;
    at = set->GetItem(0);
    ++depth;
  }
  EXPECT_EQ(depth, kMaxObjectDepth);
  EXPECT_TRUE(dynamic_cast<const TLineSet*>(at));  // the price at the bottom is not reached
}

TEST(ChartObjectXml, BarLabelGroupsHoldLabelsOnly) {
  TestRoot root;
  Pane pane(300);
  auto back = ReadBack(pane.View(),
                       "<barLabelSet><barLabel time1='1/4/2024'/><price/>"
                       "<barLabel time1='1/3/2024'/></barLabelSet>");
  const auto& set = dynamic_cast<TLineSet&>(*back);
  ASSERT_EQ(set.Count(), 2);  // the level was refused and freed
  EXPECT_LT(set.GetItem(0)->Point1.Date, set.GetItem(1)->Point1.Date);
}

// The lines of a text object keep their breaks through a file, and older files with literal
// line breaks in the attribute read them too.
TEST(ChartObjectXml, TextLinesKeepTheirBreaks) {
  TestRoot root;
  Pane pane(300);
  auto text = TText::Create(pane.View(), pane.At(5, 105), 60, 30, {"one", "two", "three"},
                            TFont{.Name = "Arial", .Size = 10, .Color = 0xFF});
  auto doc = NewXmlDocument();
  text->WriteXml(doc->append_child("VX4"));
  const std::string path = root.File("text.xml");
  SaveXmlDocument(*doc, path);
  pugi::xml_document read;
  ASSERT_TRUE(LoadXmlFile(read, path));
  auto back = CreateObjectFromXml(pane.View(), read.child("VX4").first_child());
  EXPECT_EQ(dynamic_cast<TText&>(*back).Lines, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(dynamic_cast<TText&>(*back).LinesText(), "one\ntwo\nthree");

  auto old = ReadBack(pane.View(), "<text textLines='a\r\nb\nc'/>");
  EXPECT_EQ(dynamic_cast<TText&>(*old).Lines, (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace

}  // namespace vx
