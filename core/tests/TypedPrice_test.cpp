// A typed price is taken only when it reads in its code's forms and is a price a chart shows;
// every other text is refused by name (the price alert's "99999999999999999999" was saved as
// "close > 0.00" and fired on any bar).
#include <gtest/gtest.h>

#include <string>

#include "core/text/TypedPrice.h"

namespace vx {

namespace {

const std::string kOutside =
    "is outside what a chart shows (from 1e-06 to 1e+09, or from -1e+09 to -1e-06 for a spread).";

struct TypedCase {
  const char* text;
  int32_t code;
  double value;         // when taken
  std::string refusal;  // empty: taken
};

const TypedCase kCases[] = {
    // too many digits for any chart
    {"99999999999999999999", 2, 0, "Price: \"99999999999999999999\" " + kOutside},
    {"99999999999999999999 16", -5, 0, "Price: \"99999999999999999999 16\" " + kOutside},
    {"1000000000.01", 2, 0, "Price: \"1000000000.01\" " + kOutside},
    {"10000001", 100, 0, "Price: \"10000001\" " + kOutside},  // in hundreds
    // no digits, or none of the code's forms
    {"", 2, 0, "Price is empty: type a number."},
    {"  ", 2, 0, "Price is empty: type a number."},
    {"abc", 2, 0, "Price: \"abc\" is not a number."},
    {"-", 2, 0, "Price: \"-\" is not a number."},
    {"x 16", -5, 0, "Price: \"x 16\" is not a number."},
    {"3/0", -8, 0, "Price: \"3/0\" is not a number."},
    {"12,5", 2, 0, "Price: \"12,5\" is not a number."},
    // out of range
    {"0", 2, 0, "Price: \"0\" " + kOutside},
    {"0.0000001", 2, 0, "Price: \"0.0000001\" " + kOutside},
    {"-1000000001", 0, 0, "Price: \"-1000000001\" " + kOutside},
    // within range, but written in the code's form as 0
    {"0.001", 2, 0, "Price: \"0.001\" is written 0.00 in this price format, which " + kOutside},
    {"0 1/1024", -8, 0, "Price: \"0 1/1024\" is written 0 in this price format, which " + kOutside},
    // ordinary prices in the forms the program takes
    {"2810.25", 2, 2810.25, ""},
    {" 2810.25 ", 2, 2810.25, ""},
    {"1000000000", 0, 1e9, ""},
    {"0.0001", 4, 0.0001, ""},
    {"12 16", -5, 12.5, ""},  // whole part and 32nds, the edit's form
    {"12`16", -5, 12.5, ""},
    {"5 1/4", -8, 5.25, ""},
    {"3/4", -8, 0.75, ""},
    {"12` 691", -24, 12.3455, ""},
    {"12`", -11, 12.0, ""},
    {"12", 100, 1200.0, ""},
    {"-12 16", -5, -12.5, ""},  // a spread's price below 0
};

}  // namespace

TEST(TypedPrice, TakesPricesAChartShowsAndRefusesTheRestByName) {
  for (const TypedCase& c : kCases) {
    const TTypedPrice p = ReadTypedPrice("Price", c.text, c.code);
    EXPECT_EQ(p.Refusal, c.refusal) << '"' << c.text << "\" code " << c.code;
    EXPECT_EQ(p.Value.has_value(), c.refusal.empty()) << '"' << c.text << '"';
    if (p.Value) {
      EXPECT_NEAR(*p.Value, c.value, 1e-9) << '"' << c.text << '"';
    }
  }
}

}  // namespace vx
