// The parser of the formula language: a definition into the formula's tokens in reverse Polish
// order.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vx {

class TFormula;
class TVariables;

// Parses the definition into the formula's tokens (which must be empty) and sizes its value
// stack. Raises EParseError, shown by the parse in which it arose, or EConvertError for a date
// or time literal that names no day or time. Nesting counts the calls whose arguments the
// definition stands in.
void ParseDefinition(TVariables& table, TFormula& formula, const std::string& definition,
                     int nesting = 0);

// The literals at the start of a space-free text, as the parser reads them; nullopt when the text
// does not begin with one. Length is the number of characters read.
//
// Date: two '/' and no ':', 5 to 10 characters, the last group 2 or 4 digits, read as M/d/yyyy
// (a two-digit year is the latest such year not after the year after ReferenceYear; 0 takes this
// year). Time: one or two ':' and no '/', 4 to 8 characters, the last group 2 digits, read as
// h:mm[:ss] with an "AM" or "PM" that follows directly. Never the locale's forms. A run that has
// the shape but names no day or time throws EConvertError.
std::optional<double> ReadDateTimeLiteral(std::string_view text, size_t& length,
                                          int referenceYear = 0);
// An optional sign directly followed by a digit or '.', then digits and '.'; only the first '.'
// counts. The value is rounded to single precision, as prices are.
std::optional<double> ReadNumberLiteral(std::string_view text, size_t& length);

}  // namespace vx
