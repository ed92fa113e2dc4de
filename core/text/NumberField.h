// What a number typed into a dialog's field says, checked before anything is saved: the text as
// the user left it (nothing dropped on the way), read as a plain decimal number, and the message
// that names the field when it is empty, not a number or outside what the field takes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vx {

// The numbers a field takes; both bounds included.
struct TNumberRange {
  double Min = -1e300;
  double Max = 1e300;
  bool Whole = false;  // a count or a length: no fraction
};

// The number of a typed text: blanks around it, a sign, digits with at most one '.' (or ',');
// nullopt for anything else (empty text included).
std::optional<double> ReadNumberText(std::string_view Text);

// Empty when Text holds a number the range takes; otherwise what is wrong, naming the field:
// "Length is empty: type a number.", "Length: \"28x0\" is not a number.",
// "Length: 2.5 is not a whole number.", "Length: 0 is outside 1 to 9999.".
std::string NumberFieldProblem(std::string_view Field, std::string_view Text,
                               const TNumberRange& Range = {});

// The two messages of NumberFieldProblem that any number field uses, a price field too.
std::string EmptyFieldMessage(std::string_view Field);
std::string NotANumberMessage(std::string_view Field, std::string_view Text);

// A range as its refusal states it: "a whole number from 1 to 266", "a number above 0 up to 9.999".
struct TNumberFieldRange {
  double Min = 0, Max = 0;
  int Decimals = 0;          // 0: whole numbers only; else the decimals a range end is shown with
  bool MinExcluded = false;  // the lower end itself is refused (a ratio lies above 0)
};

// "a whole number from 1 to 266", "a number above 0 up to 9.999".
std::string NumberRangeText(const TNumberFieldRange& range);

// Nothing when the text is a number within the range; else the message. The field is named as
// its label reads, without its accelerator '&' and its closing ':'.
std::optional<std::string> NumberFieldRefusal(const std::string& field, const std::string& text,
                                              const TNumberFieldRange& range);

// The number of a text the refusal above let pass.
double NumberFieldValue(const std::string& text);

// A control's caption as a field's name: the '&' of its shortcut, a trailing ':' and the blanks
// around it dropped ("&Length: " -> "Length").
std::string FieldNameOf(std::string_view Caption);

}  // namespace vx
