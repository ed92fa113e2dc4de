#include "marketdata/leftout/SkippedLines.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "marketdata/include/ostrel4.h"

namespace vx {

namespace {

// "(line 12)", "(lines 12 and 40)", "(lines 12, 40 and 41)", "(lines 12, 40, 41, ...)"; empty
// when no line number is known.
std::string Where(const TLeftOutLines& lines) {
  std::vector<std::string> named;
  for (int i = 0; i < std::min(lines.Count, TLeftOutLines::kNamed); ++i)
    if (lines.First[std::size_t(i)] > 0)
      named.push_back(std::to_string(lines.First[std::size_t(i)]));
  if (named.empty()) return {};
  if (named.size() == 1 && lines.Count == 1) return " (line " + named[0] + ")";
  std::string text = " (lines " + named[0];
  const bool more = lines.Count > int32_t(named.size());
  for (std::size_t i = 1; i < named.size(); ++i)
    text += (i + 1 == named.size() && !more ? " and " : ", ") + named[i];
  return text + (more ? ", ...)" : ")");
}

struct Reason {
  const TLeftOutLines* Lines;
  const char* One;    // the whole sentence's verb for one line: "could not be read"
  const char* Many;   // for more lines
  const char* Among;  // in a list of reasons: "that could not be read"
};

}  // namespace

int32_t TSkippedLines::Count() const {
  const int64_t all = int64_t(Unreadable.Count) + OutOfOrder.Count + Repeated.Count;
  return int32_t(std::min<int64_t>(all, INT32_MAX));
}

TSkippedLines AskSkippedLines(TLeftOutCall call) {
  TSkippedLines s;
  if (!call) return s;
  auto ask = [call](int32_t reason, TLeftOutLines& lines) {
    lines.Count = std::max(0, call(reason, lines.First.data(), TLeftOutLines::kNamed));
  };
  ask(mloUnreadable, s.Unreadable);
  ask(mloOutOfOrder, s.OutOfOrder);
  ask(mloRepeatedDate, s.Repeated);
  return s;
}

std::string SkippedLinesText(const std::string& fileName, const TSkippedLines& skipped) {
  const int32_t total = skipped.Count();
  if (total <= 0) return {};
  // In the order a reader of the file meets them: the dates, then what could not be read.
  const Reason reasons[] = {
      {&skipped.OutOfOrder, "was out of date order", "were out of date order", "out of date order"},
      {&skipped.Repeated, "repeated a date already read", "repeated a date already read",
       "repeating a date already read"},
      {&skipped.Unreadable, "could not be read", "could not be read", "that could not be read"},
  };
  std::vector<const Reason*> present;
  for (const Reason& r : reasons)
    if (r.Lines->Count > 0) present.push_back(&r);
  const std::string lines =
      total == 1 ? "1 line of " + fileName : std::to_string(total) + " lines of " + fileName;
  if (present.size() == 1) {
    const Reason& r = *present[0];
    return lines + " " + (total == 1 ? r.One : r.Many) + " and " + (total == 1 ? "was" : "were") +
           " left out" + Where(*r.Lines) + ".";
  }
  std::string text = lines + " were left out: ";
  for (std::size_t i = 0; i < present.size(); ++i) {
    if (i > 0) text += i + 1 == present.size() ? " and " : ", ";
    text += std::to_string(present[i]->Lines->Count) + " " + present[i]->Among +
            Where(*present[i]->Lines);
  }
  return text + ".";
}

std::string NoBarsReadText(const std::string& path, const TSkippedLines& skipped) {
  const std::string told = SkippedLinesText(path.substr(path.find_last_of('/') + 1), skipped);
  return "The data file \"" + path + "\" holds no bar that could be read" +
         (told.empty() ? std::string(".") : ": " + told);
}

}  // namespace vx
