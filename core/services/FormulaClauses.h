// The clause builders of the formula language's structured text. A clause is one token: byte 1,
// a kind byte, the clause text, byte 8, an optional extra text, byte 2; a formula (an alert's
// condition) is the concatenation of its clauses. Dates and numbers in clauses use the fixed
// forms the formula language reads (M/d/yyyy, '.' decimals) whatever the process locale.
#pragma once

#include <cstdint>
#include <string>

namespace vx {

// Framing bytes and kinds of clauses.
constexpr char kClauseStart = 1, kClauseEnd = 2, kClauseExtra = 8, kClauseValueSeparator = 15,
               kClauseNumberPlaceholder = 19;
enum TClauseKind : char {
  ckFixedText = 3,
  ckBarFunction = 4,
  ckPriceType = 5,
  ckPrice = 6,
  ckCompare = 7,
  ckTime = 9,
  ckFixedTimeType = 10,
  ckPriceBetween = 11,
  ckTimeBetween = 12,
  ckTimeAndPriceBetween = 13,
  ckBinaryOperator = 16,
  ckInteger = 17,
  ckPriceTypeCode = 18,
  ckOverUnder = 20,
  ckReal = 21,
  ckSelection = 22,
};

// One clause; framing bytes (1, 2, 8) in the text or the extra are left out.
std::string MakeClause(char kind, const std::string& text, const std::string& extra = {});

// Three clauses: kind 4 "bar(", kind 5 with Name, kind 4 ")".
std::string BarPriceClause(const std::string& name);
std::string CompareClause(const std::string& op);
// Kind 3 with Text and the extra Name.
std::string FixedTextClause(const std::string& text, const std::string& name);
// Kind 6 with the price text of Price in the price format and the extra PriceFormat in decimal.
std::string PriceClause(int32_t priceFormat, float price);
// Kind 10 with "time" and the extra "T" (intraday) or "F".
std::string FixedTimeTypeClause(bool intraday);
// Kind 9 with the date ("M/d/yyyy", plus " " and "hh:nnAM/PM" when intraday), extra "T" or "F".
std::string TimeClause(bool intraday, double date);
// Kind 13: early date, late date (plus " " and "hh:nn" when intraday), "T" or "F", the low and
// high price texts and the price format in decimal, separated by byte 15.
std::string TimeAndPriceBetweenClause(bool intraday, int32_t priceFormat, double earlyDate,
                                      double lateDate, float lowPrice, float highPrice);
// Kind 11: the two prices in the price format and the two comparisons, separated by byte 15;
// the extra the price format in decimal.
std::string PriceBetweenClause(const std::string& compare1, const std::string& compare2,
                               int32_t priceFormat, float price1, float price2);
// Kind 12: the two dates (plus " " and "hh:nn" when intraday) and the two comparisons; the extra
// "T" or "F".
std::string TimeBetweenClause(const std::string& compare1, const std::string& compare2,
                              bool intraday, double time1, double time2);
// Kind 22: the value shown and the list ("display;code,display;code...").
std::string SelectionClause(const std::string& value, const std::string& list);
// Kind 18: the value shown and the letter of the list.
std::string PriceTypeCodeClause(const std::string& value, const std::string& letter);
// Kind 20: "0" either, "1" up, "2" down.
std::string OverUnderClause(int number);
std::string OverUnderClause(const std::string& number);
// Kind 17: a whole number; the extra "1" (1 to 9999), "0" (0 to 9999) or other (no limits).
std::string IntegerClause(const std::string& value, const std::string& extra);
// Kind 21: the number with '.' as the separator, the extra "0".
std::string RealClause(double number);

// "M/d/yyyy"; when intraday "(M/d/yyyy+hh:nnAM/PM)", which the formula language reads as a date
// plus a time.
std::string FormatClauseDate(bool intraday, double date);
// Every number placeholder (byte 19) of a clause template replaced by the number in decimal.
std::string ReplaceClauseNumber(const std::string& clauseText, int number);

}  // namespace vx
