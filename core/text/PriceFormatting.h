// Price-format codes and the texts of prices: writing, reading, denominators.
//
// Codes: 0..4 decimals; 100 and 1000 whole hundreds and thousands; -1..-6 fractions 1/2..1/64
// written as whole part, backquote and tick count; -7 and -8 (1/128, 1/256) as reduced
// fractions; -11 whole part and a backquote; -24 whole part, backquote and 2000ths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vx {

using TPriceFormatCode = int32_t;

// Separates the whole part from the ticks in price texts.
constexpr char kTickMark = '`';

// The price text of Value. Leading blanks of the fixed-width forms are removed unless
// keepLeadingBlanks; ticksOnly writes fraction codes as 0, the mark and the whole value in ticks.
std::string FormatPrice(TPriceFormatCode code, bool keepLeadingBlanks, bool ticksOnly, float value);
// Reads a text written by FormatPrice (or typed in its forms) back; nothing when the text is
// none of them (empty, a letter, a zero denominator, a part that is no number).
std::optional<double> ParsePrice(const std::string& text, TPriceFormatCode code);

int32_t PriceFormatDenominator(TPriceFormatCode code);
bool IsFineFractionFormat(TPriceFormatCode code);
std::string StripCharacter(char ch, const std::string& text);

}  // namespace vx
