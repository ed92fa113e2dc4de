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
  ckTimeAndPriceBetween = 13,
};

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
// "M/d/yyyy"; when intraday "(M/d/yyyy+hh:nnAM/PM)", which the formula language reads as a date
// plus a time.
std::string FormatClauseDate(bool intraday, double date);
// Every number placeholder (byte 19) of a clause template replaced by the number in decimal.
std::string ReplaceClauseNumber(const std::string& clauseText, int number);

}  // namespace vx
