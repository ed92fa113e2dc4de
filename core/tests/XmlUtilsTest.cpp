#include "core/text/XmlUtils.h"

#include "core/text/FileValues.h"
#include "core/text/XmlRead.h"
#include "platform/testsupport/TempDir.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <limits>
#include <string>

namespace vx {

namespace {

TEST(XmlUtils, AttributeReaders) {
  pugi::xml_document doc;
  ASSERT_TRUE(
      doc.load_string("<e zero='0' one='1' yes='yes' neg='-2' int12a='12a' int='42' hex='$10' "
                      "c15='1,5' p15='1.5' bad='1,234.5'"
                      " hl='HL' empty='' text='abc'/>"));
  pugi::xml_node e = doc.child("e");
  pugi::xml_node none;

  EXPECT_TRUE(GetAttrBool(e, "missing", true));
  EXPECT_FALSE(GetAttrBool(e, "zero", true));
  EXPECT_TRUE(GetAttrBool(e, "one", false));
  EXPECT_FALSE(GetAttrBool(e, "yes", true));  // not a number: false, not the default
  EXPECT_TRUE(GetAttrBool(e, "neg", false));
  EXPECT_TRUE(GetAttrBool(e, "empty", true));
  EXPECT_TRUE(GetAttrBool(none, "one", true));

  EXPECT_EQ(GetAttrInt(e, "int12a", 5), 5);
  EXPECT_EQ(GetAttrInt(e, "int", 5), 42);
  EXPECT_EQ(GetAttrInt(e, "hex", 5), 16);
  EXPECT_EQ(GetAttrInt(e, "empty", 5), 5);
  EXPECT_EQ(GetAttrInt(none, "int", 5), 5);

  EXPECT_DOUBLE_EQ(GetAttrFloat(e, "c15", 0), 1.5);
  EXPECT_DOUBLE_EQ(GetAttrFloat(e, "p15", 0), 1.5);
  EXPECT_DOUBLE_EQ(GetAttrFloat(e, "bad", 7), 7);
  EXPECT_DOUBLE_EQ(GetAttrFloat(e, "missing", 7), 7);

  EXPECT_EQ(GetAttrChar(e, "hl", 'x'), 'H');
  EXPECT_EQ(GetAttrChar(e, "missing", ' '), ' ');
  EXPECT_EQ(GetAttrChar(e, "empty", 'd'), 'd');

  EXPECT_EQ(GetAttrString(e, "empty", "dflt"), "dflt");
  EXPECT_EQ(GetAttrString(e, "text", "dflt"), "abc");
  EXPECT_EQ(GetAttrString(e, "TEXT", "dflt"), "dflt");  // names are compared with case
  EXPECT_EQ(GetAttrString(none, "text", "dflt"), "dflt");
}

// A value held in single precision (a price, a ratio): whatever a single holds reads, also the
// largest and the smallest as the program writes them; a value past it, or one it would hold as
// 0, is noted and reads as the default rather than as another value.
TEST(XmlUtils, ASingleReadsWhatASingleHoldsAndNotesTheRest) {
  const float most = std::numeric_limits<float>::max();
  const float least = std::numeric_limits<float>::denorm_min();
  struct Case {
    std::string Text;
    float Read;
    std::string Noted;  // empty: read as it is
  } cases[] = {
      {"1234.5", 1234.5f, ""},
      {"0", 0, ""},
      {"-0", 0, ""},
      {"2,5", 2.5f, ""},
      {FloatToFileText(most), most, ""},
      {FloatToFileText(-most), -most, ""},
      {FloatToFileText(least), least, ""},
      {"1e39", 7, "its v \"1e39\" is no number from -3.4e+38 to 3.4e+38"},
      {"-3.5e38", 7, "its v \"-3.5e38\" is no number from -3.4e+38 to 3.4e+38"},
      {"1e-50", 7, "its v \"1e-50\" is no number a single holds (it would be 0)"},
      {"-1e-46", 7, "its v \"-1e-46\" is no number a single holds (it would be 0)"},
      {"", 7, "its v \"\" is no number"},
      {"1e400", 7, "its v \"1e400\" is no number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    TXmlRead read;
    ASSERT_TRUE(read.LoadText("<e v='" + c.Text + "'/>"));
    const pugi::xml_node e = read.Doc().document_element();
    EXPECT_EQ(GetAttrSingle(e, "v", 7), c.Read);
    EXPECT_EQ(read.NotConvertedOf(e), c.Noted);
  }
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string("<e/>"));
  EXPECT_EQ(GetAttrSingle(doc.child("e"), "v", 7), 7);  // missing: the default, not noted
}

TEST(XmlUtils, NewDocumentIsIndentedWithDeclaration) {
  TempDir dir;
  auto doc = NewXmlDocument();
  doc->append_child("root").append_child("child").append_attribute("a") = "1";
  SaveXmlDocument(*doc, dir.File("x.xml"));
  EXPECT_EQ(dir.Read("x.xml"), "<?xml version=\"1.0\"?>\n<root>\n  <child a=\"1\" />\n</root>\n");
}

}  // namespace

}  // namespace vx
