#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "core/ui/PriceEdit.h"
#include "core/ui/SimplePriceEdit.h"
#include "core/ui/SpinButton.h"

namespace vx {

namespace {
// One application for the whole program, never destroyed (its end would outlive Qt's statics).
void App() {
  static int argc = 1;
  static char name[] = "core_priceedit_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = QApplication::instance()
                                 ? static_cast<QApplication*>(QApplication::instance())
                                 : new QApplication(argc, argv);
  (void)app;
}

struct PriceEditTest : ::testing::Test {
  void SetUp() override { App(); }
};
}  // namespace

// What is typed stays as typed: a text that is no price is named, not trimmed into another
// number ("28x0" would become 280).
TEST_F(PriceEditTest, SimpleEditKeepsWhatIsTypedAndNamesWhatIsNoPrice) {
  TSimplePriceEdit edit;
  EXPECT_EQ(edit.Code(), 1);
  EXPECT_TRUE(edit.text().isEmpty());
  edit.show();
  struct Case {
    const char* typed;
    const char* problem;  // empty: a price
  };
  const Case cases[] = {
      {"", "Price is empty: type a number."},
      {"28x0", "Price: \"28x0\" is not a number."},
      {"1a2.3.4", "Price: \"1a2.3.4\" is not a number."},
      {"12.3.4", "Price: \"12.3.4\" is not a number."},  // a second point
      {"-", "Price: \"-\" is not a number."},
      {"99999999999999999999",
       "Price: \"99999999999999999999\" is outside what a chart shows (from 1e-06 to 1e+09, or "
       "from -1e+09 to -1e-06 for a spread)."},
      {"2800", ""},
      {"12.34", ""},
      {"-5 1/4", ""},
      {" 12 16 ", ""},
  };
  for (const Case& c : cases) {
    edit.clear();
    QTest::keyClicks(&edit, c.typed);
    EXPECT_EQ(edit.text(), c.typed);
    EXPECT_EQ(edit.Problem("Price"), c.problem) << c.typed;
  }
  QTest::keyClicks(&edit, "x");  // " 12 16 x"
  EXPECT_FALSE(edit.Problem("Price").empty());
  edit.setText("12.34");
  EXPECT_DOUBLE_EQ(edit.GetPrice().value_or(0), 12.34);

  // The filter the check rests on: one blank, one '/', a '-' only in front.
  int cursor = 12;
  EXPECT_EQ(TSimplePriceEdit::FilterPriceText("-5 1/4/ 8-`x", cursor), "-5 1/48");
  EXPECT_EQ(cursor, 7);
}

TEST_F(PriceEditTest, SimpleEditShowsAndReadsPrices) {
  TSimplePriceEdit edit;
  struct Case {
    int32_t code;
    float value;
    const char* text;
    double back;
  };
  const Case cases[] = {
      {-5, 12.5f, "12 16", 12.5}, {-5, -12.5f, "-12 16", -12.5},  // a negative spread price reads
                                                                  // back negative
      {-8, 5.25f, "5 1/4", 5.25}, {2, -0.75f, "-0.75", -0.75},   {-24, 12.3455f, "12 691", 12.3455},
  };
  for (const auto& c : cases) {
    edit.SetPrice(c.code, c.value);
    EXPECT_EQ(edit.Code(), c.code);
    EXPECT_EQ(edit.text(), c.text);
    EXPECT_NEAR(edit.GetPrice().value_or(0), c.back, 1e-6) << c.text;
  }
}

TEST_F(PriceEditTest, PriceEditStartsAtOnePointTwoInHundredths) {
  TPriceEdit edit;
  EXPECT_EQ(edit.Denominator(), 100);
  EXPECT_EQ(edit.wholeValue(), 1);
  EXPECT_EQ(edit.FractionValue(), 20);
  EXPECT_DOUBLE_EQ(edit.GetValue(), 1.2);
  EXPECT_EQ(edit.WholeBox()->text(), "1");
  EXPECT_EQ(edit.FractionBox()->text(), "20");
  EXPECT_EQ(edit.SeparatorLabel()->text(), ".");
  EXPECT_TRUE(edit.toolTip().isEmpty());
  EXPECT_EQ(edit.width(), 90);
  EXPECT_EQ(edit.height(), 22);
  EXPECT_TRUE(edit.SpinWithCarry());
  EXPECT_EQ(edit.MaxWhole(), 0);
  edit.SetValue(3.05);
  EXPECT_EQ(edit.FractionBox()->text(), "05");  // decimal digits keep their zeros
}

TEST_F(PriceEditTest, PriceEditInThirtySeconds) {
  TPriceEdit edit;
  QSignalSpy changes(&edit, &TPriceEdit::OnChange);
  edit.SetDenominator(32);
  EXPECT_EQ(changes.count(), 2);
  EXPECT_EQ(edit.SeparatorLabel()->text(), "'");
  EXPECT_EQ(edit.toolTip(), "1/32");
  EXPECT_EQ(edit.MaxFraction(), 31);
  EXPECT_NEAR(edit.GetValue(), 1.1875, 1e-12);  // 1.2 kept to the nearest 1/32

  edit.SetValue(5.5);
  EXPECT_EQ(edit.wholeValue(), 5);
  EXPECT_EQ(edit.FractionValue(), 16);
  EXPECT_EQ(edit.WholeBox()->text(), "5");
  EXPECT_EQ(edit.FractionBox()->text(), "16");

  edit.SetFractionValue(31);
  edit.SpinFraction(true);  // carries into the whole part
  EXPECT_EQ(edit.wholeValue(), 6);
  EXPECT_EQ(edit.FractionValue(), 0);
  edit.SpinFraction(false);  // and back
  EXPECT_EQ(edit.wholeValue(), 5);
  EXPECT_EQ(edit.FractionValue(), 31);

  edit.SetSpinWithCarry(false);
  QTest::mouseClick(edit.FractionSpin()->UpButton(), Qt::LeftButton);
  EXPECT_EQ(edit.wholeValue(), 5);
  EXPECT_EQ(edit.FractionValue(), 0);

  edit.SetFractionValue(40);
  EXPECT_EQ(edit.FractionValue(), 31);  // clamped
  edit.SetDenominator(10);
  EXPECT_EQ(edit.SeparatorLabel()->text(), ".");
  EXPECT_TRUE(edit.toolTip().isEmpty());
  EXPECT_EQ(edit.Hint(), "1/10");
}

TEST_F(PriceEditTest, PriceEditWholePartLimitsAndTyping) {
  TPriceEdit edit;
  edit.show();
  edit.SetMaxWhole(10);
  edit.SetwholeValue(12);
  EXPECT_EQ(edit.wholeValue(), 10);
  edit.SpinWhole(true);  // at the limit the whole part wraps to 0
  EXPECT_EQ(edit.wholeValue(), 0);
  edit.SpinWhole(false);
  EXPECT_EQ(edit.wholeValue(), 0);
  QTest::mouseClick(edit.WholeSpin()->UpButton(), Qt::LeftButton);
  EXPECT_EQ(edit.wholeValue(), 1);

  edit.WholeBox()->clear();
  EXPECT_EQ(edit.wholeValue(), 0);
  edit.WholeBox()->setFocus();
  edit.WholeBox()->selectAll();
  QTest::keyClicks(edit.WholeBox(), "7x");
  EXPECT_EQ(edit.WholeBox()->text(), "7");
  EXPECT_EQ(edit.wholeValue(), 7);

  // The fraction box is read when it loses the focus and before a spin.
  edit.FractionBox()->setFocus();
  edit.FractionBox()->selectAll();
  QTest::keyClicks(edit.FractionBox(), "4a5");
  EXPECT_EQ(edit.FractionBox()->text(), "45");
  EXPECT_EQ(edit.FractionValue(), 20);
  edit.SpinFraction(true);
  EXPECT_EQ(edit.FractionValue(), 46);
  edit.FractionBox()->setText("");
  edit.SpinFraction(false);
  EXPECT_EQ(edit.FractionValue(), 45);  // not a number: the old fraction
}

// The price of the two boxes as a reader that saves it takes it, in every denominator a chart has:
// the box's digits of any length, refused by the field's name when empty or no price a chart
// shows; a whole part longer than the box's number stays as typed (it became "0" before, and
// the next digit typed a price of its own).
TEST_F(PriceEditTest, TypedPriceOfTheBoxesInEveryDenominator) {
  const std::string outside = "is outside what a chart shows (from 1e-06 to 1e+09).";
  struct Case {
    int denominator;
    double value;       // set first
    const char* whole;  // then typed over the whole part (nullptr: left)
    const char* shown;
    double price;         // when taken
    std::string refusal;  // empty: taken
  };
  const Case cases[] = {
      {100, 2874.56, nullptr, "2874.56", 2874.56, ""},
      {10, 12.5, nullptr, "12.5", 12.5, ""},
      {1, 12, nullptr, "12'0", 12, ""},
      {32, 101.5, nullptr, "101'16", 101.5, ""},
      {256, 5.25, nullptr, "5'64", 5.25, ""},
      {10000, 0.0001, nullptr, "0.0001", 0.0001, ""},
      {100, 0.5, "1000000000", "1000000000.50", 0, "High: \"1000000000.50\" " + outside},
      {100, 0, "1000000000", "1000000000.00", 1e9, ""},
      {100, 0.25, "99999999999", "99999999999.25", 0, "High: \"99999999999.25\" " + outside},
      {32, 0.5, "99999999999", "99999999999'16", 0, "High: \"99999999999'16\" " + outside},
      {100, 0, nullptr, "0.00", 0, "High: \"0.00\" " + outside},
      {100, 3.25, "", ".25", 0, "High is empty: type a number."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    TPriceEdit edit;
    edit.SetDenominator(c.denominator);
    edit.SetValue(c.value);
    if (c.whole) {
      edit.WholeBox()->setText(QString::fromLatin1(c.whole));
      EXPECT_EQ(edit.WholeBox()->text().toStdString(), c.whole);  // as typed
    }
    EXPECT_EQ(edit.ShownText(), c.shown);
    const TTypedPrice p = edit.Typed("High");
    EXPECT_EQ(p.Refusal, c.refusal);
    EXPECT_EQ(p.Value.has_value(), c.refusal.empty());
    if (p.Value) {
      EXPECT_NEAR(*p.Value, c.price, 1e-9);
    }
  }
}

TEST_F(PriceEditTest, PriceEditLayout) {
  TPriceEdit edit;
  edit.show();
  edit.resize(120, 22);
  const int eight = edit.FractionBox()->fontMetrics().horizontalAdvance('8');
  EXPECT_EQ(edit.FractionBox()->width(), 2 * eight + 4);
  EXPECT_EQ(edit.WholeBox()->x(), 2);
  EXPECT_EQ(edit.WholeBox()->width(), 120 - 28 - 10 - 7 - (2 * eight + 4));
  EXPECT_EQ(edit.WholeSpin()->x(), edit.WholeBox()->geometry().right() + 2);
  EXPECT_EQ(edit.FractionSpin()->x(), edit.FractionBox()->geometry().right() + 3);
  EXPECT_EQ(edit.FractionSpin()->width(), 14);
  edit.SetDenominator(256);
  EXPECT_EQ(edit.FractionBox()->width(), 3 * eight + 4);
}

}  // namespace vx
