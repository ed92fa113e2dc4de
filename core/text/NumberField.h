// What a number typed into a dialog's field says, checked before anything is saved: the text as
// the user left it (nothing dropped on the way), read as a plain decimal number, and the message
// that names the field when it is empty, not a number or outside what the field takes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vx {

// The numbers a field takes. A field without bounds takes any number.
struct TNumberRange {
  double Min = -1e300;
  double Max = 1e300;
  bool Whole = false;        // a count or a length: no fraction
  bool MinExcluded = false;  // the lower end itself is refused (a ratio lies above 0)
  int Decimals = 0;          // the decimals a fractional range end is shown with (0: as typed)
};

// The number of a typed text: blanks around it, a sign, digits with at most one '.' (or ',');
// nullopt for anything else (empty text included).
std::optional<double> ReadNumberText(std::string_view Text);

// A range as a refusal states it: "a whole number from 1 to 266", "a number above 0 up to 9.999".
std::string NumberRangeText(const TNumberRange& Range);

// Nothing when Text holds a number the range takes; otherwise what is wrong, naming the field as
// its label reads (without its accelerator '&' and its closing ':') and, for a field with
// bounds, what to enter: "Value is empty: type a number.", "Value: \"28x0\" is not a number.",
// "Length is empty: enter a whole number from 1 to 9999.",
// "Length: \"2.5\" is not a whole number; enter a whole number from 1 to 9999.",
// "Length: 0 is out of range; enter a whole number from 1 to 9999.".
std::optional<std::string> NumberFieldRefusal(std::string_view Field, std::string_view Text,
                                              const TNumberRange& Range = {});

// The number of a text the refusal above let pass (0 for any other).
double NumberFieldValue(std::string_view Text);

// The two messages of a field without bounds, which a price field uses too.
std::string EmptyFieldMessage(std::string_view Field);
std::string NotANumberMessage(std::string_view Field, std::string_view Text);

// A control's caption as a field's name: the '&' of its shortcut, a trailing ':' and the blanks
// around it dropped ("&Length: " -> "Length").
std::string FieldNameOf(std::string_view Caption);

}  // namespace vx
