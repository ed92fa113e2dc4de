/*
 * Finds the stored name a typed one would collide with and words the question about replacing it.
 * The two functions share no state: the question looks nothing up and only inserts the name it is
 * handed.
 */
#include "core/settings/NewNameRules.h"

#include <cctype>

#include "core/text/ComUtils.h"
#include "core/services/MessagePrompt.h"

namespace vx {

namespace {
// Compares byte by byte. The casts matter because toupper is undefined for negative char values
// other than EOF.
bool SameTextNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}
}  // namespace

std::optional<std::string> MatchExistingName(const std::vector<std::string>& existing,
                                             const std::string& typed, int fieldWidth) {
  // A width of zero or less means no cut. With width 4, "Swings" is compared as "Swin" and matches
  // a stored "SWIN", which is returned in its stored spelling.
  const std::string cut = CutText(typed, fieldWidth > 0 ? std::size_t(fieldWidth) : typed.size());
  for (const std::string& name : existing)
    if (SameTextNoCase(name, cut)) return name;
  return std::nullopt;
}

std::string NewNameExistsQuestion(TNewNameKind kind, const std::string& name) {
  if (kind == TNewNameKind::Portfolio)
    return "A Portfolio with the name \"" + name + "\" already exists." + MessageLineBreak +
           "Do you want to destroy the existing \"" + name + "\" " + MessageLineBreak +
           "and all of its charts, swing files, etc. " + MessageLineBreak +
           "and replace it with the new one?";
  const std::string what = kind == TNewNameKind::SwingFile ? "A Swing File with the name "
                                                           : "A Histogram with the name ";
  std::string q = what + "\"" + name + "\" already exists." + MessageLineBreak +
                  "Do you want to destroy the existing \"" + name + "\" " + MessageLineBreak +
                  "and replace it with the new one?";
  // A CPPHistogram shares the Histogram wording and differs only by this closing line break.
  if (kind == TNewNameKind::CPPHistogram) q += MessageLineBreak;
  return q;
}

}  // namespace vx
