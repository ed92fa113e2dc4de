// A file read with the marks of its readers: what no reader took, and what could not be
// converted, named with its line in the order of the file.
#include "core/text/XmlRead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/XmlUtils.h"

namespace vx {

namespace {

// Runs one reader over the top element and returns what is then listed as left out. The load is
// checked with EXPECT_TRUE because the ASSERT macros need a function returning void, so the reader
// runs even after a failed load.
std::vector<std::string> LeftAfter(const std::string& text, void (*reader)(pugi::xml_node)) {
  TXmlRead read;
  EXPECT_TRUE(read.LoadText(text)) << text;
  reader(read.Doc().document_element());
  return read.LeftOut();
}

// The reader of the documents below: "x" of the top element, its first "b" with its "y", and
// its "d" with a value of every kind.
void ReadTheKnownParts(pugi::xml_node a) {
  // The returned values are dropped on purpose: the tests look only at the marks these calls leave
  // in the read.
  GetAttrInt(a, "x", 0);
  GetAttrInt(TakeChild(a, "b"), "y", 0);
  const pugi::xml_node d = TakeChild(a, "d");
  GetAttrInt(d, "n", 0);
  GetAttrFloat(d, "f", 0);
  GetAttrBool(d, "s", false);
  GetAttrDateTime(d, "t", 0);
  GetAttrString(d, "text", "");
}

TEST(XmlRead, AReaderThatTakesEverythingLeavesNothing) {
  // Each value converts, the 1,5 with its decimal comma included, and an empty text counts as
  // read.
  EXPECT_TRUE(LeftAfter("<a x='1'>\n<b y='2'/>\n<d n='-3' f='1,5' s='1' t='3/15/2024' text=''/>\n"
                        "</a>",
                        ReadTheKnownParts)
                  .empty());
}

TEST(XmlRead, WhatNoReaderTookIsNamedWithItsLineInTheOrderOfTheFile) {
  const std::vector<std::string> left = LeftAfter(
      "<?xml version='1.0'?>\n"
      "<a x='1' X='2' z='3'>\n"
      "  <b y='1'/>\n"
      "  <b y='2'/>\n"
      "  <B/>\n"
      "  <c><deep/></c>\n"
      "  text\n"
      "  <!-- a note -->\n"
      "  <?pi v?>\n"
      "  <d n='12a' f='1,5x' s='yes' t='when'/>\n"
      "</a>\n"
      "<!-- after -->",
      ReadTheKnownParts);
  EXPECT_EQ(left, (std::vector<std::string>{
                      "line 2: the attribute X=\"2\" of <a> (x is read) is not read",
                      "line 2: the attribute z=\"3\" of <a> is not read",
                      "line 4: a second <b> in <a> is not read",
                      "line 5: the element <B> in <a> (<b> is read) is not read",
                      "line 6: the element <c> in <a> is not read",
                      "line 6: the text \"text\" in <a> is not read",
                      "line 8: the comment \"a note\" in <a> is not read",
                      "line 9: the markup <pi> in <a> is not read",
                      "line 10: the attribute n=\"12a\" of <d> is no whole number",
                      "line 10: the attribute f=\"1,5x\" of <d> is no number",
                      "line 10: the attribute s=\"yes\" of <d> is no switch (0 or 1)",
                      "line 10: the attribute t=\"when\" of <d> is no date",
                      "line 12: the comment \"after\" is not read"}));
}

TEST(XmlRead, WhatIsCarriedWholeOrToldByTheReaderIsNotNamedAgain) {
  const std::vector<std::string> left =
      LeftAfter("<a x='1'>\n<kept k='1'><inside n='x'/>words</kept>\n<told/>\n<b y='z'/>\n</a>",
                [](pugi::xml_node a) {
                  GetAttrInt(a, "x", 0);
                  const pugi::xml_node kept = a.child("kept");
                  GetAttrInt(kept.child("inside"), "n", 0);  // read, then carried as it stands
                  // Taking <kept> whole covers its attribute, its words and everything inside, so
                  // even the failed conversion of n='x' is not listed.
                  TakeWhole(kept);
                  // TakeChild accounts for the element alone, so a value in it that does not
                  // convert is still named.
                  GetAttrInt(TakeChild(a, "b"), "y", 0);
                });
  EXPECT_EQ(left, (std::vector<std::string>{"line 3: the element <told> in <a> is not read",
                                            "line 4: the attribute y=\"z\" of <b> is no whole "
                                            "number"}));

  TXmlRead read;
  ASSERT_TRUE(read.LoadText("<a>\n<one/>\n<two/>\n</a>"));
  const pugi::xml_node a = read.Doc().document_element();
  // Only the top element is accounted for here; its children stay open. <one> therefore gets the
  // standard line, while <two> gets the reader's own reason in place of it, not in addition.
  TakeElement(a);
  read.LeaveOut(a.child("two"), "the <two> is no list");
  EXPECT_EQ(read.LeftOut(),
            (std::vector<std::string>{"line 2: the element <one> in <a> is not read",
                                      "line 3: the <two> is no list"}));
}

TEST(XmlRead, ADocumentOfNoReadKeepsNoMarks) {
  pugi::xml_document doc;
  // This document belongs to no TXmlRead, so the value 12a still gives the default 7, but the
  // failure is recorded nowhere and the last check finds nothing to leave out.
  ASSERT_TRUE(LoadXmlText(doc, "<a n='12a'/>"));
  EXPECT_EQ(GetAttrInt(doc.child("a"), "n", 7), 7);
  EXPECT_FALSE(LeaveOutIfNotConverted(doc.child("a")));
}

}  // namespace

}  // namespace vx
