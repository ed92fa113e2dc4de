/*
 * Exercises an in-memory table with typed fields, a cursor and a view that can be ordered and
 * filtered, and the XML packet it is saved to and loaded from. The cursor cases start from the
 * rows of Sample() and read the resulting view back through Keys(). Round-trip cases save one
 * table and load the file into another, so a value left in memory cannot pass for one that reached
 * the disk. Damage cases edit a good packet with Changed() and compare the whole error text. The
 * last case stops a save midway, by an exception and by the death of a process, and checks that
 * the old file is still there.
 */
#include "platform/fs/AtomicFile.h"
#include "platform/table/DataSet.h"

#include "platform/testsupport/AtomicSaveHook.h"
#include "platform/testsupport/TempDir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <pugixml.hpp>

namespace vx {

using namespace vx;

namespace {

// Stored order is (10, "b"), (20, "a"), (30, "c"). The names are out of order on purpose of the
// checks below: by Name the keys read 20, 10, 30, so the two orders can be told apart. Flag, Price
// and Date are never set and stay null.
DataSet Sample() {
  DataSet ds({{"No", FieldType::Integer},
              {"Name", FieldType::String, 5},
              {"Flag", FieldType::Boolean},
              {"Price", FieldType::Float},
              {"Date", FieldType::DateTime}});
  int n = 1;
  for (const char* name : {"b", "a", "c"}) {
    ds.Append();
    ds.FieldByName("No").SetAsInteger(n * 10);
    ds.FieldByName("Name").SetAsString(name);
    ds.Post();
    ++n;
  }
  return ds;
}

// Walks the view as it stands, so the index order and the filter both show in the result. It moves
// the caller's cursor and leaves it past the last row; position the table again before reading a
// field. The lower-case "no" also leans on field names matching without case.
std::vector<int> Keys(DataSet& ds) {
  std::vector<int> out;
  for (ds.First(); !ds.Eof(); ds.Next()) out.push_back(ds.FieldByName("no").AsInteger());
  return out;
}

TEST(DataSet, FieldsByNameWithoutCaseAndMissingFieldRaises) {
  DataSet ds = Sample();
  ds.First();
  EXPECT_EQ(ds.FieldByName("NAME").AsString(), "b");
  EXPECT_EQ(ds.FieldByName("name").Size(), 5);
  EXPECT_THROW(ds.FieldByName("Nope"), TableError);
  // The two lookups differ on a missing name: FieldByName throws, while FindField returns null for
  // the caller to test.
  EXPECT_EQ(ds.FindField("Nope"), nullptr);
}

TEST(DataSet, TextIsCutToTheFieldWidth) {
  DataSet ds = Sample();
  ds.First();
  ds.FieldByName("Name").SetAsString("abcdefgh");
  EXPECT_EQ(ds.FieldByName("Name").AsString(), "abcde");
  // The width counts characters, not bytes. Six of these take 12 bytes and five are kept, 10
  // bytes; a cut after 5 bytes would split the third character in half.
  ds.FieldByName("Name").SetAsString(
      "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");  // six e-acute
  EXPECT_EQ(ds.FieldByName("Name").AsString(), "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
}

TEST(DataSet, NullCellsReadAsZeroAndEmpty) {
  DataSet ds = Sample();
  ds.First();
  // IsNull is what tells an unset cell from a stored zero, since AsFloat gives 0.0 for both.
  EXPECT_TRUE(ds.FieldByName("Price").IsNull());
  EXPECT_EQ(ds.FieldByName("Price").AsFloat(), 0.0);
  EXPECT_FALSE(ds.FieldByName("Flag").AsBoolean());
  EXPECT_EQ(ds.FieldByName("Date").AsString(), "");
}

TEST(DataSet, AppendAddsAtTheEndInsertBeforeTheCurrentRow) {
  DataSet ds = Sample();
  ds.Append();
  ds.FieldByName("No").SetAsInteger(40);
  ds.Post();
  ds.First();
  ds.Next();  // on 20
  // The cursor is on 20, so the new row lands between 10 and 20 and the keys become 10, 15, 20,
  // 30, 40.
  ds.Insert();
  ds.FieldByName("No").SetAsInteger(15);
  ds.Post();
  EXPECT_EQ(Keys(ds), (std::vector<int>{10, 15, 20, 30, 40}));
  DataSet empty({{"No", FieldType::Integer}});
  // With no current row to go before, Insert simply makes the first row. That row is never posted,
  // so the {2, 1} below also shows that moving the cursor and inserting again keep a row still
  // being edited.
  empty.Insert();
  empty.FieldByName("No").SetAsInteger(1);
  empty.First();
  empty.Insert();  // a fresh table's cursor is on its first row: the newest row comes first
  empty.FieldByName("No").SetAsInteger(2);
  EXPECT_EQ(Keys(empty), (std::vector<int>{2, 1}));
}

TEST(DataSet, LocateFilterOrderAndDelete) {
  DataSet ds = Sample();
  EXPECT_TRUE(ds.Locate("name", "a"));
  EXPECT_EQ(ds.FieldByName("No").AsInteger(), 20);
  // Text is compared with case by default; the third argument of the next call lifts that, and "A"
  // then finds "a".
  EXPECT_FALSE(ds.Locate("name", "A"));
  EXPECT_TRUE(ds.Locate("name", "A", true));
  EXPECT_FALSE(ds.Locate("No", 99));
  EXPECT_EQ(ds.FieldByName("No").AsInteger(), 20);  // a failed locate does not move

  ds.SetIndexFieldName("Name");
  // The names a, b, c belong to the keys 20, 10, 30.
  EXPECT_EQ(Keys(ds), (std::vector<int>{20, 10, 30}));
  ds.SetIndexFieldName("");
  // The predicate gets the table itself, placed on the row being judged, and reads its fields as
  // usual. RecordCount then counts the rows that pass, here 2 of 3.
  ds.SetFilter([](DataSet& d) { return d.FieldByName("No").AsInteger() >= 20; });
  EXPECT_EQ(ds.RecordCount(), 2);
  EXPECT_EQ(Keys(ds), (std::vector<int>{20, 30}));
  // The loop has no Next: Delete itself must bring the cursor to the following visible row, or to
  // the end after the last one. Adding a Next would skip every second row.
  ds.First();
  while (!ds.Eof()) ds.Delete();
  EXPECT_EQ(ds.RecordCount(), 0);
  // Row 10 was hidden while the loop ran, so its return shows that deleting through a filter
  // touches visible rows only.
  ds.ClearFilter();
  EXPECT_EQ(Keys(ds), (std::vector<int>{10}));
}

// Positions count from 1 and follow the view, not the stored order: place 1 is key 10 as stored,
// but key 20 once the view is ordered by Name.
TEST(DataSet, MoveToGoesStraightToARowOfTheView) {
  DataSet ds = Sample();
  ds.MoveTo(3);
  EXPECT_EQ(ds.FieldByName("No").AsInteger(), 30);
  EXPECT_EQ(ds.RecNo(), 3);
  ds.SetIndexFieldName("Name");  // a, b, c
  ds.MoveTo(1);
  EXPECT_EQ(ds.FieldByName("No").AsInteger(), 20);
  ds.Next();
  EXPECT_EQ(ds.FieldByName("No").AsInteger(), 10);
  // With three rows the valid places are 1 to 3, so 0 and 4 are the nearest values outside each
  // end.
  EXPECT_THROW(ds.MoveTo(0), TableError);
  EXPECT_THROW(ds.MoveTo(4), TableError);
  EXPECT_EQ(ds.RecNo(), 2) << "a refused move stays";
}

TEST(DataSet, DeleteInOrderedViewKeepsTheRest) {
  DataSet ds = Sample();
  ds.SetIndexFieldName("Name");
  ds.Locate("No", 10);  // "b", second in name order
  ds.Delete();
  // The cursor goes to the next row in name order, "c". In stored order the row after key 10 would
  // have been "a".
  EXPECT_EQ(ds.FieldByName("Name").AsString(), "c");
  ds.SetIndexFieldName("");
  EXPECT_EQ(Keys(ds), (std::vector<int>{20, 30}));
}

TEST(DataSet, SavesAndLoadsEveryTypeBitForBit) {
  TempDir dir;
  DataSet ds({{"No", FieldType::Integer},
              {"Name", FieldType::String, 40},
              {"Flag", FieldType::Boolean},
              {"Price", FieldType::Float},
              {"Date", FieldType::DateTime}});
  const double dates[] = {36528.0, 43937.395833333336, 1.0 / 3.0, -1e-300, 45000.99998842592};
  // The float widened to double is not the same number as 0.1, so it comes back only if enough
  // digits are written; 17 significant digits are enough for any double. The last entry adds a
  // sign that plain comparison cannot see.
  const double prices[] = {0.1, 1234.5600585937500, static_cast<float>(0.1f), 1e300, -0.0};
  // Quotes, "<" and "&" must be escaped inside an attribute. The line break and tab need character
  // references, because an XML parser turns raw ones in an attribute value into spaces.
  const char* names[] = {"a\"b'<c>&d", "line\nbreak\ttab", "", "x", "\xC3\xA9t\xC3\xA9"};
  for (int i = 0; i < 5; ++i) {
    ds.Append();
    // The first row carries the lowest 32-bit value, the rest carry their index.
    ds.FieldByName("No").SetAsInteger(i == 0 ? INT32_MIN : i);
    ds.FieldByName("Name").SetAsString(names[i]);
    ds.FieldByName("Flag").SetAsBoolean(i % 2);
    ds.FieldByName("Price").SetAsFloat(prices[i]);
    ds.FieldByName("Date").SetAsDateTime(dates[i]);
  }
  // This row is not posted before the save, yet the file must hold it: six rows are expected back.
  ds.Append();  // a row of nulls
  ds.SaveToFile(dir.File("t.cds"));

  DataSet back;
  back.LoadFromFile(dir.File("t.cds"));
  ASSERT_EQ(back.FieldCount(), 5u);
  EXPECT_EQ(back.FieldDefAt(1).Size, 40);
  EXPECT_EQ(back.FieldDefAt(4).Type, FieldType::DateTime);
  ASSERT_EQ(back.RecordCount(), 6);
  back.First();
  for (int i = 0; i < 5; ++i, back.Next()) {
    EXPECT_EQ(back.FieldByName("No").AsInteger(), i == 0 ? INT32_MIN : i);
    EXPECT_EQ(back.FieldByName("Name").AsString(), names[i]);
    EXPECT_EQ(back.FieldByName("Flag").AsBoolean(), i % 2 == 1);
    double p = back.FieldByName("Price").AsFloat(), d = back.FieldByName("Date").AsDateTime();
    // Bytes are compared because == calls -0.0 and 0.0 equal and would let a lost sign pass.
    EXPECT_EQ(std::memcmp(&p, &prices[i], sizeof p), 0) << i;
    EXPECT_EQ(std::memcmp(&d, &dates[i], sizeof d), 0) << i;
  }
  // The loop's fifth Next has left the cursor on the sixth row, the one of nulls.
  EXPECT_TRUE(back.FieldByName("No").IsNull());
  EXPECT_TRUE(back.FieldByName("Name").IsNull());
}

TEST(DataSet, ChangesAfterLoadKeepEveryOtherCell) {
  TempDir dir;
  Sample().SaveToFile(dir.File("t.cds"));  // No 10 b, 20 a, 30 c
  DataSet ds;
  ds.LoadFromFile(dir.File("t.cds"));
  ds.Append();  // before any cell of the loaded rows was used
  ds.FieldByName("No").SetAsInteger(40);
  ds.FieldByName("Flag").SetAsBoolean(true);
  ASSERT_TRUE(ds.Locate("No", 20));
  ds.Delete();
  ds.SetIndexFieldName("Name");  // null first, then b, c
  ds.First();
  // The first row in name order is the one just appended, key 40, as its Name is null. The price
  // therefore goes to that row and not to key 10.
  ds.FieldByName("Price").SetAsFloat(0.5);
  ds.SaveToFile(dir.File("t.cds"));

  DataSet back;
  back.LoadFromFile(dir.File("t.cds"));
  std::vector<std::string> rows;
  for (back.First(); !back.Eof(); back.Next())
    rows.push_back(back.FieldByName("No").AsString() + "|" + back.FieldByName("Name").AsString() +
                   "|" + back.FieldByName("Flag").AsString() + "|" +
                   back.FieldByName("Price").AsString());
  // Rows are saved in stored order, whatever the view: by Name, key 40 would have come first. Null
  // cells read as empty text, so the row of key 10 gives "10|b||".
  EXPECT_EQ(rows, (std::vector<std::string>{"10|b||", "30|c||", "40||True|0.5"}));
}

TEST(DataSet, FileIsAPlainDataPacket) {
  TempDir dir;
  DataSet ds = Sample();
  ds.SaveToFile(dir.File("t.cds"));
  // A separate XML parser reads the file here, so a mistake shared by the table's own writer and
  // reader cannot hide.
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(dir.File("t.cds").c_str()));
  auto fields = doc.child("DATAPACKET").child("METADATA").child("FIELDS");
  EXPECT_STREQ(fields.first_child().attribute("attrname").value(), "No");
  EXPECT_STREQ(fields.first_child().attribute("fieldtype").value(), "i4");
  EXPECT_STREQ(fields.first_child().next_sibling().attribute("WIDTH").value(), "5");
  auto row = doc.child("DATAPACKET").child("ROWDATA").child("ROW");
  EXPECT_STREQ(row.attribute("No").value(), "10");
  EXPECT_STREQ(row.attribute("Name").value(), "b");
}

TEST(DataSet, ReadsPacketsWrittenElsewhere) {
  TempDir dir;
  const std::string head =
      "<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
      "<FIELD attrname=\"No\" fieldtype=\"i4\"/><FIELD attrname=\"Name\" fieldtype=\"string\" "
      "WIDTH=\"20\"/>"
      "<FIELD attrname=\"Price\" fieldtype=\"r8\"/></FIELDS><PARAMS/></METADATA><ROWDATA>\n";
  // Row 1 has a value in single quotes holding double quotes, spaces around "=", a field name in
  // another case and a decimal comma: "2,5" must read as 2.5. Row 2 has character references, a
  // line break between attributes and an exponent: "1e2" must read as 100.
  const std::string rows =
      "  <ROW RowState=\"4\" name='say \"hi\"' No = \"1\" PRICE=\"2,5\"/>\n"
      "  <ROW No=\"2\" Name=\"caf&#233; &amp; &lt;bar&gt;\"\n       Price=\"1e2\"/>\n";
  for (const std::string& middle : {std::string(""), std::string("<!-- a comment -->")}) {
    // Written afresh for each variant, since the passes below overwrite the file with the table's
    // own output.
    dir.Write("t.cds", head + middle + rows + "</ROWDATA></DATAPACKET>\n");
    for (int pass = 0; pass < 2; ++pass) {  // as read, then after a save of our own
      DataSet ds;
      ds.LoadFromFile(dir.File("t.cds"));
      ASSERT_EQ(ds.RecordCount(), 2);
      ds.First();
      EXPECT_EQ(ds.FieldByName("Name").AsString(), "say \"hi\"");
      EXPECT_EQ(ds.FieldByName("Price").AsFloat(), 2.5);
      ds.Next();
      EXPECT_EQ(ds.FieldByName("No").AsInteger(), 2);
      EXPECT_EQ(ds.FieldByName("Name").AsString(), "caf\xC3\xA9 & <bar>");
      EXPECT_EQ(ds.FieldByName("Price").AsFloat(), 100.0);
      ds.SaveToFile(dir.File("t.cds"));
    }
  }
}

// Names and texts holding control characters and characters that end an attribute name: what
// loads saves and loads again, equal, and the second save writes the same bytes.
TEST(DataSet, AnyLoadedNameAndTextSavesAndLoadsAgain) {
  TempDir dir;
  // The control character in the first field's name is a reference in the field list but a raw
  // byte in the row, and the two must meet as one name.
  dir.Write("t.cds",
            "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
            "<FIELD attrname=\"a&#1;b\" fieldtype=\"string\" WIDTH=\"20\"/>"
            "<FIELD attrname=\"x y=&quot;/&amp;\" fieldtype=\"i4\"/>"
            "</FIELDS><PARAMS/></METADATA><ROWDATA>\n"
            "<ROW a\x01"
            "b=\"c&#2;d\x03"
            "e\"/>\n</ROWDATA></DATAPACKET>\n");
  DataSet first;
  first.LoadFromFile(dir.File("t.cds"));
  ASSERT_EQ(first.FieldCount(), 2u);
  // The literal is split because a hex escape takes every hex digit after it: "\x01b" would be the
  // single character 0x1B. The same goes for the "d" and "e" in the texts below.
  EXPECT_EQ(first.FieldDefAt(0).Name,
            "a\x01"
            "b");
  EXPECT_EQ(first.FieldDefAt(1).Name, "x y=\"/&");
  first.First();
  // The loaded row has no cell for this field, so the save has to write a new attribute under a
  // name holding a space, "=", a quote, "/" and "&".
  first.FieldByName("x y=\"/&").SetAsInteger(7);
  first.Post();
  EXPECT_EQ(first
                .FieldByName("a\x01"
                             "b")
                .AsString(),
            "c\x02"
            "d\x03"
            "e");
  first.SaveToFile(dir.File("t.cds"));
  const std::string saved = dir.Read("t.cds");

  DataSet second;
  second.LoadFromFile(dir.File("t.cds"));
  ASSERT_EQ(second.FieldCount(), 2u);
  EXPECT_EQ(second.FieldDefAt(0).Name,
            "a\x01"
            "b");
  ASSERT_EQ(second.RecordCount(), 1);
  second.First();
  EXPECT_EQ(second
                .FieldByName("a\x01"
                             "b")
                .AsString(),
            "c\x02"
            "d\x03"
            "e");
  EXPECT_EQ(second.FieldByName("x y=\"/&").AsInteger(), 7);
  // Sets the text the cell already has. The file must come out byte for byte the same whether a
  // cell was just loaded or assigned.
  second
      .FieldByName(
          "a\x01"
          "b")
      .SetAsString(
          "c\x02"
          "d\x03"
          "e");  // written from the value
  second.Post();
  second.SaveToFile(dir.File("t.cds"));
  EXPECT_EQ(dir.Read("t.cds"), saved);
}

TEST(DataSet, BadFilesRaiseTableErrors) {
  TempDir dir;
  DataSet ds;
  EXPECT_THROW(ds.LoadFromFile(dir.File("missing.cds")), TableError);
  dir.Write("junk.cds", "<DATAPACKET><ROWDATA>");
  EXPECT_THROW(ds.LoadFromFile(dir.File("junk.cds")), TableError);
  // Well-formed XML, but with no field list, so it fails for another reason than the cut-off file
  // before it.
  dir.Write("nofields.cds", "<x/>");
  EXPECT_THROW(ds.LoadFromFile(dir.File("nofields.cds")), TableError);
  dir.Write(
      "badrow.cds",  // a damaged row tag: an error, not a row quietly left out
      "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/></FIELDS></METADATA>"
      "<ROWDATA><ROW A=\"1\"/><ROx A=\"2\"/><ROW A=\"3\"/></ROWDATA></DATAPACKET>");
  EXPECT_THROW(ds.LoadFromFile(dir.File("badrow.cds")), TableError);
  dir.Write(
      "badvalue.cds",
      "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/></FIELDS></METADATA>"
      "<ROWDATA><ROW A=\"x\"/></ROWDATA></DATAPACKET>");
  // The same table has been through four refused loads by now and must still take a new file.
  ds.LoadFromFile(dir.File("badvalue.cds"));  // a value is read when it is first used
  ds.First();
  EXPECT_THROW(ds.FieldByName("A").AsInteger(), TableError);
  DataSet ok = Sample();
  ok.First();
  // The text must be a number as a whole; the leading 12 is not taken on its own.
  EXPECT_THROW(ok.FieldByName("No").SetAsString("12a"), TableError);
}

// A packet as a table of portfolios is saved, for the cases below to change.
const std::string kPortfolios =
    "<?xml version=\"1.0\" standalone=\"yes\"?>\n"
    "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"PortfolioNo\" "
    "fieldtype=\"i4\"/>"
    "<FIELD attrname=\"Name\" fieldtype=\"string\" WIDTH=\"24\"/></FIELDS><PARAMS/></METADATA>"
    "<ROWDATA>\n<ROW PortfolioNo=\"1\" Name=\"Demo\"/>\n<ROW PortfolioNo=\"2\" Name=\"Bonds\"/>\n"
    "</ROWDATA></DATAPACKET>\n";

// Replaces every occurrence, so "ROWDATA" changes in the opening and the closing tag alike, and
// returns the text as it was when nothing matches. The search goes on after the inserted text;
// otherwise turning "<PARAMS/>" into "<PARAMS/><INDEXES/>" would find its own result again without
// end. From must not be empty, as an empty text is found at every position.
std::string Changed(std::string Text, const std::string& From, const std::string& To) {
  for (size_t at = Text.find(From); at != std::string::npos; at = Text.find(From, at + To.size()))
    Text.replace(at, From.size(), To);
  return Text;
}

// A packet holding what the engine would not write back (a row set under another name, an
// element beside the rows, cells of a field the table does not have, ...) is refused as damage,
// naming what and the file: a load, change and save would otherwise lose it for good, as a row
// set spelled "rowdata" lost every portfolio.
TEST(DataSet, WhatASaveWouldLoseIsRefusedAsDamage) {
  // Each packet is the good one with a single kind of damage, so the error can have one cause. In
  // "no row set" the tags become comment marks, which hides the rows while the XML stays well
  // formed.
  const struct {
    const char* Name;
    std::string Packet;
    // The middle of the error message, word for word; a change of wording in the reader has to be
    // made here too.
    const char* Why;
  } cases[] = {
      {"row set renamed", Changed(kPortfolios, "ROWDATA", "rowdata"),
       "the element <rowdata> in DATAPACKET, where only METADATA and ROWDATA belong"},
      {"no row set", Changed(Changed(kPortfolios, "<ROWDATA>", "<!--"), "</ROWDATA>", "-->"),
       "no row set (ROWDATA)"},
      {"a second row set",
       Changed(kPortfolios, "</ROWDATA>", "</ROWDATA><ROWDATA><ROW PortfolioNo=\"3\"/></ROWDATA>"),
       "a second ROWDATA in DATAPACKET"},
      {"an element beside the rows", Changed(kPortfolios, "</ROWDATA>", "</ROWDATA><NOTES/>"),
       "the element <NOTES> in DATAPACKET, where only METADATA and ROWDATA belong"},
      {"an element in the field list's part",
       Changed(kPortfolios, "<PARAMS/>", "<PARAMS/><INDEXES/>"),
       "the element <INDEXES> in METADATA, where only FIELDS and PARAMS belong"},
      {"a field holding another",
       Changed(kPortfolios, "WIDTH=\"24\"/>", "WIDTH=\"24\"><FIELDS/></FIELD>"),
       "the element <FIELDS> in the field Name"},
      {"a field renamed", Changed(kPortfolios, "attrname=\"Name\"", "attrname=\"Nme\""),
       "row 1 holds \"Name\", which is no field of the table"},
      {"a cell given twice", Changed(kPortfolios, "Name=\"Bonds\"", "Name=\"Bonds\" NAME=\"Gold\""),
       "row 2 holds the field Name twice"},
      {"two fields of one name",
       Changed(kPortfolios, "</FIELDS>",
               "<FIELD attrname=\"NAME\" fieldtype=\"string\" WIDTH=\"5\"/></FIELDS>"),
       "two fields named \"NAME\""},
      {"text among the rows",
       Changed(kPortfolios, "<ROW PortfolioNo=\"2\"", "Gold <ROW PortfolioNo=\"2\""),
       "the text \"Gold\" among the rows"},
      {"text in a row",
       Changed(kPortfolios, "Name=\"Demo\"/>", "Name=\"Demo\"><![CDATA[Gold]]></ROW>"),
       "the text \"Gold\" in row 1"},
      {"an attribute of the row set", Changed(kPortfolios, "<ROWDATA>", "<ROWDATA Rows=\"2\">"),
       "the attribute \"Rows\" of ROWDATA"},
      {"a width that is no number", Changed(kPortfolios, "WIDTH=\"24\"", "WIDTH=\"wide\""),
       "the width \"wide\" of field Name"},
      {"a second packet", kPortfolios + "<DATAPACKET/>",
       "the element <DATAPACKET> where only one DATAPACKET belongs"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = dir.Write("Portfols.cds", c.Packet);
    DataSet ds;
    try {
      ds.LoadFromFile(path);
      // Without this a load that quietly accepts the damage would pass, as nothing else in the try
      // block checks for a throw.
      ADD_FAILURE() << "read " << ds.RecordCount() << " rows";
    } catch (const TableError& e) {
      // The full text is compared, for example: Not a valid data packet: no row set (ROWDATA) in
      // "<path>".
      EXPECT_EQ(std::string(e.what()),
                "Not a valid data packet: " + std::string(c.Why) + " in \"" + path + "\"");
    }
  }
}

// What other programs say of a field (a type's other spelling, "required", a subtype) and in the
// packet's PARAMS is taken, and written back as read by the next save; a row's state is taken
// and needs no keeping.
TEST(DataSet, WhatOtherProgramsSayOfFieldsIsKeptThroughASave) {
  TempDir dir;
  const std::string path = dir.Write(
      "t.cds",
      "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
      "<FIELD attrname=\"No\" fieldtype=\"i2\" required=\"true\"/>"
      "<FIELD attrname=\"Name\" fieldtype=\"string.uni\" WIDTH=\"24\" SUBTYPE=\"Text &amp; more\"/>"
      "<FIELD attrname=\"On\" fieldtype=\"boolean\" WIDTH=\"2\"/>"
      "</FIELDS><PARAMS LCID=\"1033\" DEFAULT_ORDER=\"1\"/></METADATA><ROWDATA>"
      "<ROW RowState=\"4\" No=\"1\" Name=\"Demo\"/><ROW rowstate=\"2\" No=\"2\" Name=\"Gold\"/>"
      "</ROWDATA></DATAPACKET>");
  DataSet ds;
  ds.LoadFromFile(path);
  ASSERT_EQ(ds.RecordCount(), 2);
  // "i2" is read as an Integer field, yet the save further down must write "i2" again and not the
  // "i4" a new table gets.
  EXPECT_EQ(ds.FieldDefAt(0).Type, FieldType::Integer);
  EXPECT_EQ(ds.FieldDefAt(1).Size, 24);
  // The WIDTH of a Boolean field is no text width, so Size stays 0; the attribute itself must
  // still be in the saved file.
  EXPECT_EQ(ds.FieldDefAt(2).Size, 0);
  ds.Last();
  // One cell is changed so that the kept attributes are tested on a save with edited data, not on
  // an untouched table.
  ds.FieldByName("Name").SetAsString("Bonds");
  ds.Post();
  ds.SaveToFile(path);

  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(path.c_str()));
  const pugi::xml_node meta = doc.child("DATAPACKET").child("METADATA");
  const pugi::xml_node no = meta.child("FIELDS").first_child();
  EXPECT_STREQ(no.attribute("fieldtype").value(), "i2");
  EXPECT_STREQ(no.attribute("required").value(), "true");
  const pugi::xml_node name = no.next_sibling();
  EXPECT_STREQ(name.attribute("fieldtype").value(), "string.uni");
  EXPECT_STREQ(name.attribute("WIDTH").value(), "24");
  // The parser has decoded the value here, so a save that escaped "&" twice would show as "&amp;"
  // and fail.
  EXPECT_STREQ(name.attribute("SUBTYPE").value(), "Text & more");
  EXPECT_STREQ(name.next_sibling().attribute("WIDTH").value(), "2");
  EXPECT_STREQ(meta.child("PARAMS").attribute("LCID").value(), "1033");
  EXPECT_STREQ(meta.child("PARAMS").attribute("DEFAULT_ORDER").value(), "1");
  DataSet back;
  back.LoadFromFile(path);
  back.Last();
  EXPECT_EQ(back.FieldByName("Name").AsString(), "Bonds");
  EXPECT_EQ(back.FieldByName("No").AsInteger(), 2);
}

TEST(DataSet, InterruptedSaveLeavesTheOldFile) {
  TempDir dir;
  DataSet ds = Sample();
  ds.SaveToFile(dir.File("t.cds"));
  std::string before = dir.Read("t.cds");
  // The row with key 99 exists in memory only; finding it in the file later would mean that a
  // broken save got through.
  ds.Append();
  ds.FieldByName("No").SetAsInteger(99);
  {
    // The hook throws in the middle of the save, and SaveToFile must report it as a TableError.
    // The enclosing block ends the hook's life before the rest of the test runs.
    TScopedAtomicSaveHook hook(
        [](const std::string&) { throw std::runtime_error("power cut"); });
    EXPECT_THROW(ds.SaveToFile(dir.File("t.cds")), TableError);
  }
  EXPECT_EQ(dir.Read("t.cds"), before);
  size_t files = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 1u);  // no temporary file left behind

  // A process that dies between writing and renaming leaves the old table too.
  pid_t pid = fork();
  if (pid == 0) {
    // _exit ends the child on the spot, without unwinding or running destructors, so neither the
    // save's own cleanup nor that of the parent's test objects runs in it.
    SetAtomicSaveHook([](const std::string&) { _exit(3); });
    ds.SaveToFile(dir.File("t.cds"));
    // Reached only if the save finished without calling the hook. Status 3 in the parent thus
    // proves that the child died inside the save.
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 3);
  DataSet back;
  back.LoadFromFile(dir.File("t.cds"));
  // The table in memory has four rows, the file still the first three.
  EXPECT_EQ(back.RecordCount(), 3);
}

}  // namespace

}  // namespace vx
