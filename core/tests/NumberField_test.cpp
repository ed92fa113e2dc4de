// The number fields' one rule: the text is a number within the field's range, or the message
// names the field, quotes the text and gives the range.
#include <gtest/gtest.h>

#include "core/text/NumberField.h"

namespace vx {

TEST(NumberField, RefusalsNameTheFieldTheTextAndTheRange) {
  const TNumberFieldRange length{1, 266, 0, false}, ratio{0, 999999.999, 3, true};
  struct Case {
    const char* field;
    const char* text;
    TNumberFieldRange range;
    const char* message;  // nullptr: accepted
  } cases[] = {
      {"&Length:", "66", length, nullptr},
      {"&Length:", " 266 ", length, nullptr},
      {"&Length:", "1", length, nullptr},
      {"&Length:", "500", length, "Length: 500 is out of range; enter a whole number from 1 to 266."},
      {"&Length:", "0", length, "Length: 0 is out of range; enter a whole number from 1 to 266."},
      {"&Length:", "2.5", length,
       "Length: \"2.5\" is not a whole number; enter a whole number from 1 to 266."},
      {"&Length:", "", length,
       "Length: \"\" is not a whole number; enter a whole number from 1 to 266."},
      {"Ratio 3", "0.618", ratio, nullptr},
      {"Ratio 3", "0,5", ratio, nullptr},
      {"Ratio 3", "999999", ratio, nullptr},
      {"Ratio 3", "-1.5", ratio,
       "Ratio 3: -1.5 is out of range; enter a number above 0 up to 999999.999."},
      {"Ratio 3", "0", ratio, "Ratio 3: 0 is out of range; enter a number above 0 up to 999999.999."},
      {"Ratio 3", "abc", ratio,
       "Ratio 3: \"abc\" is not a number; enter a number above 0 up to 999999.999."},
      {"Ratio 3", "nan", ratio,
       "Ratio 3: \"nan\" is not a number; enter a number above 0 up to 999999.999."},
  };
  for (const Case& c : cases) {
    const auto refusal = NumberFieldRefusal(c.field, c.text, c.range);
    if (c.message)
      EXPECT_EQ(refusal.value_or("accepted"), c.message) << c.text;
    else
      EXPECT_FALSE(refusal) << c.text << ": " << *refusal;
  }
  EXPECT_DOUBLE_EQ(NumberFieldValue("0,5"), 0.5);
  EXPECT_EQ(NumberRangeText({0, 9999, 0, false}), "a whole number from 0 to 9999");
}

}  // namespace vx
