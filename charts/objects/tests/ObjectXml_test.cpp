/*
 * Checks that a price level written to XML and rebuilt by the object factory keeps its price of
 * 110.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "BarLabel.h"
#include "ObjectFactory.h"
#include "ObjectPane.h"
#include "PriceLevel.h"
#include "PriceTimeSquare.h"
#include "TestRoot.h"
#include "TextObjects.h"

namespace {
using namespace objtest;

TEST(ChartObjectXml, Compiles) {
  TestRoot root;
  Pane pane(300);
  auto level = TPrice::CreateAt(pane.View(), pane.At(150, 110));
  pugi::xml_document doc;
  level->WriteXml(doc);
  auto back = CreateObjectFromXml(pane.View(), doc.first_child());
  // Ends the test on null, before the next line dereferences the object.
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Point1.Price, 110);
}

}  // namespace
