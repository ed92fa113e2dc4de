/*
 * Turns comma-separated price text into a chart in memory and evaluates formula texts against it,
 * writing values and messages to a stream. RunFormulaFile reads the whole file, has ReadChartCsv
 * build the chart, then hands it to RunFormulaTexts. All texts of a run share one variable table,
 * so a definition must come before the texts that use it. The table's series manager carries the
 * current bar and the NoValue mark, which has to be read after an evaluation and before the next
 * change of bar. Trouble with the file ends in code 2, trouble with a formula in code 1.
 */
#include "analysis/formulas/FormulaEval.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "analysis/formulas/FormulaText.h"
#include "analysis/formulas/Formulas.h"
#include "core/chart/Charts.h"
#include "core/dates/DateParts.h"
#include "core/services/MessagePrompt.h"
#include "core/studies/FormulaStudies.h"
#include "platform/datetime/VxDateTime.h"

namespace vx {

namespace {

constexpr std::string_view kHeader = "Date,Time,Open,High,Low,Close,Volume,OpenInt";

// The result has at least one element, and empty fields are kept: "1,,2," gives "1", "", "2" and
// "". The caller's count of 8 therefore catches a trailing comma as well as a missing field. The
// views point into the given line and live no longer than its text.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  size_t from = 0;
  for (;;) {
    const size_t at = line.find(',', from);
    out.push_back(line.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return out;
    from = at + 1;
  }
}

// Drops blanks and control characters, so the CR of a CR LF line end goes too. The cast keeps
// bytes above 127 from comparing as negative and being cut off.
std::string_view Stripped(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// At most four characters, so the value cannot overflow an int. from_chars must use up the whole
// text, which refuses "12a"; a minus sign still passes, leaving the range to the encoding
// functions.
bool Integer(std::string_view s, int& v) {
  if (s.empty() || s.size() > 4) return false;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::optional<TDateTime> ReadDate(std::string_view s) {
  const auto parts = [&] {
    std::vector<std::string_view> p;
    size_t from = 0;
    for (;;) {
      const size_t at = s.find('/', from);
      p.push_back(s.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
      if (at == std::string_view::npos) return p;
      from = at + 1;
    }
  }();
  int m = 0, d = 0, y = 0;
  // The year needs exactly four characters: "1/5/24" is refused rather than read as the year 24.
  if (parts.size() != 3 || parts[2].size() != 4 || !Integer(parts[0], m) ||
      !Integer(parts[1], d) || !Integer(parts[2], y))
    return std::nullopt;
  return TryEncodeDate(y, m, d);
}

std::optional<TDateTime> ReadTime(std::string_view s) {
  const size_t at = s.find(':');
  int h = 0, m = 0;
  // The hour may have one digit but the minute needs two characters: "9:30" passes, "9:5" does
  // not. The test for a missing colon must come first, as the later ones compute with its
  // position.
  if (at == std::string_view::npos || !Integer(s.substr(0, at), h) ||
      s.size() - at - 1 != 2 || !Integer(s.substr(at + 1), m))
    return std::nullopt;
  return TryEncodeTime(h, m, 0, 0);
}

std::optional<float> ReadNumber(std::string_view s) {
  double v = 0;
  // from_chars ignores the locale, so the decimal sign is a point everywhere. It also accepts
  // "inf" and "nan", hence the isfinite test.
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
    return std::nullopt;
  return float(v);
}

// Shown messages go to the output, questions are answered No.
class TPrintingPrompt : public TMessagePrompt {
 public:
  // Installs itself for its lifetime and puts the former prompt back at the end, so nested prompts
  // must be destroyed in reverse order.
  explicit TPrintingPrompt(std::ostream& out) : out_(out), previous_(SetMessagePrompt(this)) {}
  ~TPrintingPrompt() override { SetMessagePrompt(previous_); }
  TPrintingPrompt(const TPrintingPrompt&) = delete;
  TPrintingPrompt& operator=(const TPrintingPrompt&) = delete;
  void MessageBox(const std::string& text) override { out_ << text << '\n'; }
  int MessageDialog(const std::string& text, int) override {
    out_ << text << '\n';
    return mrNo;
  }

 private:
  std::ostream& out_;
  TMessagePrompt* previous_;
};

bool IsNameText(std::string_view s) {
  if (s.empty()) return false;
  const char c = s[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')) return false;
  for (char x : s)
    if (!((x >= 'A' && x <= 'Z') || (x >= 'a' && x <= 'z') || (x >= '0' && x <= '9') || x == '_'))
      return false;
  return true;
}

// "NAME = ..." with a name that is neither a built-in nor a constant.
bool IsDefinitionText(const TVariables& table, const std::string& text) {
  // Only the text before the first "=" counts. "CL >= 5" leaves "CL >", which is no name, and "CL
  // = 5" names a built-in; both are therefore evaluated as comparisons and define nothing.
  const size_t at = text.find('=');
  if (at == std::string::npos) return false;
  const std::string_view name = Stripped(std::string_view(text).substr(0, at));
  if (!IsNameText(name)) return false;
  const int i = table.IndexOfName(name);
  // The built-ins hold the first BuiltInCount places of the table. A name found after them was
  // defined by an earlier text and may be defined again.
  if (i >= 0 && i < table.BuiltInCount) return false;
  for (const auto& c : table.Constants())
    if (EqualsNoCase(c.Name, name)) return false;
  return true;
}

// What an evaluation gave: "no value" where it read a bar before a series' first valid one (an
// average in its first bars), as a run over the chart marks no bar there.
std::string ValueText(double value, const TSeriesManager& sm) {
  // The manager comes by reference, so the mark is read here, after the caller's Evaluate()
  // argument has run. Passing the mark itself as an argument could read it too early.
  return sm.NoValue ? std::string(kNoValueText) : FormulaValueText(value);
}

}  // namespace

std::unique_ptr<TChart> ReadChartCsv(std::string_view text) {
  auto chart = TChart::CreateEmpty();
  chart->BarList = std::make_unique<TBarList>();
  TBarList& list = *chart->BarList;
  list.PriceFormat = 4;
  bool intraday = false;
  int lineNo = 0;
  // The day and time of the bar before: before 12/30/1899 a later time of a day is a smaller
  // date-time, so the order is that of the day, then the time.
  int32_t lastDay = 0;
  double lastTime = 0;
  bool header = false;
  size_t from = 0;
  // Text that ends in a line break gives one last empty line, which is skipped; without a final
  // break, from becomes size + 1 and ends the loop.
  while (from <= text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Stripped(text.substr(from, end - from));
    from = end + 1;
    // Counted before blank lines are skipped, so messages name the line as an editor shows it.
    ++lineNo;
    if (line.empty()) continue;
    // Always throws, so the optionals tested before a call to it can be dereferenced after it.
    auto fail = [&](const std::string& what) {
      throw std::runtime_error("line " + std::to_string(lineNo) + ": " + what);
    };
    if (!header) {
      if (!EqualsNoCase(line, kHeader)) fail("the header must be \"" + std::string(kHeader) + "\"");
      header = true;
      continue;
    }
    const auto f = Fields(line);
    if (f.size() != 8) fail("8 fields expected");
    const auto date = ReadDate(Stripped(f[0]));
    if (!date) fail("the date is not M/d/yyyy");
    const auto time = ReadTime(Stripped(f[1]));
    if (!time) fail("the time is not hh:mm");
    float v[6];
    for (int i = 0; i < 6; ++i) {
      const auto n = ReadNumber(Stripped(f[size_t(i + 2)]));
      if (!n) fail("field " + std::to_string(i + 3) + " is not a number");
      v[i] = *n;
    }
    // One time other than 00:00 makes the whole chart intraday.
    if (*time != 0) intraday = true;
    auto bar = std::make_unique<TBar>();
    bar->Number = list.Count() + 1;
    const int32_t day = int32_t(*date);
    // Equal times on one day are refused too, so a daily file cannot hold the same date twice.
    if (list.Count() > 0 && (day < lastDay || (day == lastDay && *time <= lastTime)))
      fail("the bars must follow one another in time");
    lastDay = day;
    lastTime = *time;
    bar->Date = JoinDateTime(day, *time);
    bar->Open = v[0];
    bar->High = v[1];
    bar->Low = v[2];
    bar->Close = v[3];
    bar->Volume = v[4];
    bar->OpenInterest = v[5];
    list.AddBar(std::move(bar));
  }
  if (!header) throw std::runtime_error("the file is empty");
  if (list.Count() == 0) throw std::runtime_error("the file holds no bars");
  list.Periodicity = intraday ? 'I' : 'D';
  list.RealCount = list.TotalCount = list.Count();
  return chart;
}

std::string FormulaValueText(double value) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  // to_chars writes no terminating zero; the end of the text is r.ptr.
  return std::string(buf, r.ptr);
}

int RunFormulaTexts(TChart& chart, const std::vector<std::string>& texts,
                    const TFormulaRunOptions& options, std::ostream& out,
                    const IFormulaStudies& studies) {
  // Declared before the table, so it is still installed while the table is destroyed.
  TPrintingPrompt prompt(out);
  TVariables table(studies);
  table.SetChart(&chart);
  TSeriesManager& sm = *table.SeriesManager();
  try {
    for (size_t i = 0; i < texts.size(); ++i) {
      const std::string& text = texts[i];
      const bool last = i + 1 == texts.size();
      const bool definition = IsDefinitionText(table, text);
      TFormula* f = definition ? table.DefineFormula(text)
                               : table.SetFormula("formula" + std::to_string(i + 1), text);
      // A definition before the last text prints nothing; its formula is evaluated when a later
      // text uses it.
      if (definition && !last) continue;
      if (last && options.AllBars) {
        for (int32_t b = 0; b <= sm.LastBar; ++b) {
          // Setting the bar also clears the NoValue mark left by the bar before.
          sm.SetCurrentBar(b);
          const TBar& bar = chart.GetBar(b + 1);
          const TDateParts p = DecodeDateTime(bar.Date);
          char when[40];
          std::snprintf(when, sizeof when, "%d %d/%d/%d %02d:%02d ", b + 1, p.Month, p.Day,
                        p.Year, p.Hour % 24, p.Minute);
          // Written before the evaluation, so a value or an error message follows on the same
          // line.
          out << when;
          // A read outside the chart leaves a bar before the last without a value, as a run over
          // the chart marks none there: said as no value where it reads before the first bar, else
          // with what the call needs. Any other error, or one at the last bar, is the formula's
          // and ends the run as it does without AllBars.
          try {
            out << ValueText(f->Evaluate(), sm) << '\n';
          } catch (const std::runtime_error& e) {
            // For "HH(4)" at bar 2 the call sets NoValue and throws a plain runtime_error, so its
            // message is printed and the loop goes on. The same error at the last bar is rethrown
            // and gives 1. A wrong number of arguments is rethrown at whichever bar it occurs,
            // since no other bar could cure it.
            if (!sm.NoValue || b == sm.LastBar || dynamic_cast<const EReportedError*>(&e) ||
                dynamic_cast<const EParamsIncorrect*>(&e))
              throw;
            const auto* outside = dynamic_cast<const EBarOutOfRange*>(&e);
            out << (outside && outside->Bar < sm.FirstBar ? kNoValueText : e.what()) << '\n';
          }
        }
        continue;
      }
      sm.SetCurrentBar(sm.LastBar);
      out << ValueText(f->Evaluate(), sm) << '\n';
    }
  } catch (const EParseError&) {
    return 1;  // its message was shown, as the last line
  } catch (const std::exception& e) {
    out << e.what() << '\n';
    return 1;
  }
  return 0;
}

int RunFormulaFile(const std::string& path, const std::vector<std::string>& texts,
                   const TFormulaRunOptions& options, std::ostream& out,
                   const IFormulaStudies& studies, std::string& error) {
  // Binary mode leaves CR LF as it is; ReadChartCsv strips the CR.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return 2;
  }
  std::stringstream content;
  content << in.rdbuf();
  try {
    const std::unique_ptr<TChart> chart = ReadChartCsv(content.str());
    // The run's own 0 or 1 is passed on, with its messages already in out; error is set only for
    // what is caught here.
    return RunFormulaTexts(*chart, texts, options, out, studies);
  } catch (const std::exception& e) {
    error = path + ": " + e.what();
    return 2;
  }
}

}  // namespace vx
