// Typed numbers of the dialogs' fields: what reads as a number and the message naming the field,
// the text and, for a field with bounds, the range.
#include <gtest/gtest.h>

#include "core/text/NumberField.h"

namespace vx {

// Runs NumberFieldRefusal over typed texts for a field called "Length". Blank text has its own
// wording, text that cannot be read is quoted, and a readable number outside the bounds is shown
// without quotes.
TEST(NumberField, TypedTextsAndTheirMessages) {
  struct Case {
    const char* text;
    TNumberRange range;
    const char* message;  // nullptr: taken
  };
  // The default range has no bounds, so its messages name none. The third member asks for a whole
  // number: "2.5" is refused for length, while scaler takes "0.2".
  const TNumberRange any, length{1, 9999, true}, percent{0, 100, true}, scaler{0.1, 9.9};
  const Case cases[] = {
      {"", any, "Length is empty: type a number."},
      {"   ", any, "Length is empty: type a number."},
      {"28x0", any, "Length: \"28x0\" is not a number."},
      {"x", any, "Length: \"x\" is not a number."},
      {"1.2.3", any, "Length: \"1.2.3\" is not a number."},
      {"-", any, "Length: \"-\" is not a number."},
      {"1e3", any, "Length: \"1e3\" is not a number."},  // no exponents
      {"-12.5", any, nullptr},
      {"", length, "Length is empty: enter a whole number from 1 to 9999."},
      {"28x0", length,
       "Length: \"28x0\" is not a whole number; enter a whole number from 1 to 9999."},
      {"0", length, "Length: 0 is out of range; enter a whole number from 1 to 9999."},
      {"10000", length, "Length: 10000 is out of range; enter a whole number from 1 to 9999."},
      {"2.5", length,
       "Length: \"2.5\" is not a whole number; enter a whole number from 1 to 9999."},
      {"0", percent, nullptr},
      {" 28 ", length, nullptr},
      {"+7", length, nullptr},
      {"0.2", scaler, nullptr},
      {"0,2", scaler, nullptr},  // a comma as the point
      {"0.05", scaler, "Length: 0.05 is out of range; enter a number from 0.1 to 9.9."},
      {"0.x", scaler, "Length: \"0.x\" is not a number; enter a number from 0.1 to 9.9."},
  };
  for (const Case& c : cases) {
    const auto refusal = NumberFieldRefusal("Length", c.text, c.range);
    // With no refusal, value_or supplies "taken", so a wrongly accepted text fails with a readable
    // difference instead of dereferencing an empty optional. In the other branch *refusal is
    // evaluated only when the check fails, and then it has a value.
    if (c.message)
      EXPECT_EQ(refusal.value_or("taken"), c.message) << '"' << c.text << '"';
    else
      EXPECT_FALSE(refusal) << '"' << c.text << "\": " << *refusal;
  }
  // Blanks around the number are ignored and the digit before the point may be missing. A blank
  // inside gives no value at all, neither 12 nor 125.
  EXPECT_EQ(ReadNumberText(" -12.5 "), -12.5);
  EXPECT_EQ(ReadNumberText(".5"), 0.5);
  EXPECT_FALSE(ReadNumberText("12 5"));
}

// Turns a caption into the name used in messages. A single & is dropped, a doubled && becomes one
// &, and a colon and blanks at the end go; blanks and slashes inside stay.
TEST(NumberField, CaptionsAsFieldNames) {
  EXPECT_EQ(FieldNameOf("&Length: "), "Length");
  EXPECT_EQ(FieldNameOf("Short &1"), "Short 1");
  EXPECT_EQ(FieldNameOf("&MA 2 Length:"), "MA 2 Length");
  EXPECT_EQ(FieldNameOf("Top/Bot"), "Top/Bot");
  EXPECT_EQ(FieldNameOf("Profit && Loss"), "Profit & Loss");
}

// The captions are passed with their & and colon, yet the messages say "Length", so
// NumberFieldRefusal cleans the caption itself.
TEST(NumberField, RefusalsNameTheFieldTheTextAndTheRange) {
  // The fourth member shuts out the lower bound: 0 is refused for ratio and the text says "above
  // 0", whereas the percent range in the first test takes 0.
  const TNumberRange length{1, 266, true}, ratio{0, 999999.999, false, true, 3};
  struct Case {
    const char* field;
    const char* text;
    TNumberRange range;
    const char* message;  // nullptr: accepted
  } cases[] = {
      {"&Length:", "66", length, nullptr},
      {"&Length:", " 266 ", length, nullptr},
      {"&Length:", "1", length, nullptr},
      {"&Length:", "500", length, "Length: 500 is out of range; enter a whole number from 1 to 266."},
      {"&Length:", "0", length, "Length: 0 is out of range; enter a whole number from 1 to 266."},
      {"&Length:", "2.5", length,
       "Length: \"2.5\" is not a whole number; enter a whole number from 1 to 266."},
      {"&Length:", "", length, "Length is empty: enter a whole number from 1 to 266."},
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
  // "nan" matters among these rows because C's strtod would read it as a value, and a NaN fails
  // every ordered comparison with a bound.
  for (const Case& c : cases) {
    const auto refusal = NumberFieldRefusal(c.field, c.text, c.range);
    if (c.message)
      EXPECT_EQ(refusal.value_or("accepted"), c.message) << c.text;
    else
      EXPECT_FALSE(refusal) << c.text << ": " << *refusal;
  }
  // The comma is read as the decimal point here too, so a text that passed the refusal check gives
  // the same number.
  EXPECT_DOUBLE_EQ(NumberFieldValue("0,5"), 0.5);
  EXPECT_EQ(NumberRangeText({0, 9999, true}), "a whole number from 0 to 9999");
}

}  // namespace vx
