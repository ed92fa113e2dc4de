/*
 * Turns typed values into the formula language's clause text. The builders first render dates,
 * times, prices and flags as plain strings, then hand them to MakeClause, which alone writes the
 * framing bytes. Where a clause carries several values, the builder joins them with the separator
 * byte beforehand, so their order in the text is part of the format a reader relies on.
 * FormatClauseDate returns bare text without framing, and ReplaceClauseNumber works on text that
 * is already framed. Nothing here keeps state between calls.
 */
#include "core/services/FormulaClauses.h"

#include <cmath>
#include <cstdio>

#include "core/dates/DateParts.h"
#include "core/text/FileValues.h"
#include "core/text/PriceFormatting.h"

namespace vx {

namespace {

const char* Flag(bool intraday) { return intraday ? "T" : "F"; }

std::string ShortDate(double date) { return DateTimeToFileText(DatePart(date)); }

// The time of day to the minute: "hh:nnAM/PM" (12-hour) or "hh:nn" (24-hour).
std::string ClockText(double date, bool twelveHour) {
  // Only the hour and minute are used, so seconds are dropped from the text.
  const TDateParts p = DecodeDateTime(date);
  const int hour = p.Hour % 24;
  char buf[16];
  // On the 12-hour clock hour 0 gives 12 AM, 12 gives 12 PM and 13 gives 01 PM: the remainder 0
  // has to be shown as 12.
  if (twelveHour)
    std::snprintf(buf, sizeof buf, "%02d:%02d%s", hour % 12 == 0 ? 12 : hour % 12, p.Minute,
                  hour < 12 ? "AM" : "PM");
  else
    std::snprintf(buf, sizeof buf, "%02d:%02d", hour, p.Minute);
  return buf;
}

}  // namespace

// The extra marker is written even when the extra is empty. Kind 7 with ">=" becomes the bytes 1,
// 7, '>', '=', 8, 2: two characters of text plus the four fixed bytes counted in the reserve.
std::string MakeClause(char kind, const std::string& text, const std::string& extra) {
  // The framing bytes cannot stand inside a clause: they would cut it where it reads back.
  auto append = [](std::string& to, const std::string& from) {
    // The value separator (15) and the number placeholder (19) pass through, since callers join
    // values before the call and a template may keep its placeholder until ReplaceClauseNumber
    // runs.
    for (char ch : from)
      if (ch != kClauseStart && ch != kClauseEnd && ch != kClauseExtra) to += ch;
  };
  std::string c;
  c.reserve(text.size() + extra.size() + 4);
  c += kClauseStart;
  c += kind;
  append(c, text);
  c += kClauseExtra;
  append(c, extra);
  c += kClauseEnd;
  return c;
}

std::string BarPriceClause(const std::string& name) {
  return MakeClause(ckBarFunction, "bar(") + MakeClause(ckPriceType, name) +
         MakeClause(ckBarFunction, ")");
}

std::string CompareClause(const std::string& op) { return MakeClause(ckCompare, op); }

std::string FixedTextClause(const std::string& text, const std::string& name) {
  return MakeClause(ckFixedText, text, name);
}

std::string PriceClause(int32_t priceFormat, float price) {
  return MakeClause(ckPrice, FormatPrice(priceFormat, false, false, price),
                    std::to_string(priceFormat));
}

std::string FixedTimeTypeClause(bool intraday) {
  return MakeClause(ckFixedTimeType, "time", Flag(intraday));
}

std::string TimeClause(bool intraday, double date) {
  std::string text = ShortDate(date);
  // The single-time clause uses the AM/PM form, so 13:05 is added as " 01:05PM"; the between
  // clauses below write the same time as " 13:05".
  if (intraday) text += " " + ClockText(date, true);
  return MakeClause(ckTime, text, Flag(intraday));
}

std::string TimeAndPriceBetweenClause(bool intraday, int32_t priceFormat, double earlyDate,
                                      double lateDate, float lowPrice, float highPrice) {
  auto date = [&](double d) {
    return intraday ? ShortDate(d) + " " + ClockText(d, false) : ShortDate(d);
  };
  const std::string sep(1, kClauseValueSeparator);
  const std::string text = date(earlyDate) + sep + date(lateDate) + sep + Flag(intraday) + sep +
                           FormatPrice(priceFormat, false, false, lowPrice) + sep +
                           FormatPrice(priceFormat, false, false, highPrice) + sep +
                           std::to_string(priceFormat);
  // No extra is passed: the intraday flag and the price format travel as the third and sixth
  // values instead.
  return MakeClause(ckTimeAndPriceBetween, text);
}

std::string PriceBetweenClause(const std::string& compare1, const std::string& compare2,
                               int32_t priceFormat, float price1, float price2) {
  const std::string sep(1, kClauseValueSeparator);
  // Both prices come before both comparisons, unlike the parameter order; swapping them would
  // change what each position means.
  return MakeClause(ckPriceBetween,
                    FormatPrice(priceFormat, false, false, price1) + sep +
                        FormatPrice(priceFormat, false, false, price2) + sep + compare1 + sep +
                        compare2,
                    std::to_string(priceFormat));
}

std::string TimeBetweenClause(const std::string& compare1, const std::string& compare2,
                              bool intraday, double time1, double time2) {
  auto date = [&](double d) {
    return intraday ? ShortDate(d) + " " + ClockText(d, false) : ShortDate(d);
  };
  const std::string sep(1, kClauseValueSeparator);
  // The same layout as the price range: the two limits, then their comparisons, with the flag as
  // the extra.
  return MakeClause(ckTimeBetween,
                    date(time1) + sep + date(time2) + sep + compare1 + sep + compare2,
                    Flag(intraday));
}

std::string SelectionClause(const std::string& value, const std::string& list) {
  return MakeClause(ckSelection, value, list);
}

std::string PriceTypeCodeClause(const std::string& value, const std::string& letter) {
  return MakeClause(ckPriceTypeCode, value, letter);
}

std::string OverUnderClause(int number) { return MakeClause(ckOverUnder, std::to_string(number)); }
std::string OverUnderClause(const std::string& number) { return MakeClause(ckOverUnder, number); }

std::string IntegerClause(const std::string& value, const std::string& extra) {
  return MakeClause(ckInteger, value, extra);
}

std::string RealClause(double number) {
  return MakeClause(ckReal, FloatToFileText(number), "0");
}

std::string FormatClauseDate(bool intraday, double date) {
  if (!intraday) return ShortDate(date);
  // The parentheses keep date and time one operand inside a larger expression; 13:05 gives
  // "+01:05PM)" at the end.
  return "(" + ShortDate(date) + "+" + ClockText(date, true) + ")";
}

std::string ReplaceClauseNumber(const std::string& clauseText, int number) {
  const std::string n = std::to_string(number);
  std::string out;
  // Builds a new string, so a number of several digits fits: with 12, each placeholder byte grows
  // into "12".
  for (char c : clauseText) {
    if (c == kClauseNumberPlaceholder)
      out += n;
    else
      out += c;
  }
  return out;
}

}  // namespace vx
