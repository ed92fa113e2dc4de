// Names of stored items (a chart's swing files and histograms, the portfolios): when a typed name counts as an
// existing one, and the question asked before it is replaced. The dialog and the save that
// follows it use the same rule, so an existing name that differs only in case is the one replaced.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vx {

enum class TNewNameKind { SwingFile, Histogram, CPPHistogram, Portfolio };

// The stored name the typed one stands for: the typed text cut to the field's width, compared
// without regard to case; none when no stored name matches.
std::optional<std::string> MatchExistingName(const std::vector<std::string>& existing,
                                             const std::string& typed, int fieldWidth);

// The replace question with the name (as typed) in both places.
std::string NewNameExistsQuestion(TNewNameKind kind, const std::string& name);

}  // namespace vx
