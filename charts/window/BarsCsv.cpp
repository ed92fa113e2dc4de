#include "charts/window/BarsCsv.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <filesystem>

#include "charts/window/BarListModel.h"
#include "core/chart/Charts.h"
#include "core/text/FileValues.h"
#include "core/settings/Folders.h"
#include "core/services/MessagePrompt.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/fs/AtomicFile.h"

namespace vx {

const char* const kErrorSavingMessage = "An error occurred saving: ";

namespace {

constexpr const char* kLineEnd = "\r\n";

void AppendInt(std::string& out, int v) {
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// The decimal a single stands for (SingleAsDecimal): a price of 1234.56 is kept as 1234.5600586
// in a single, and differences of such prices are taken between the decimals, or a change of
// 0.06 would be written 0.06006.
double DecimalOf(float value) { return SingleAsDecimal(value); }

// Writes the value rounded to five decimals; returns the decimal it stands for (DecimalOf).
template <class Real>
double AppendPrice(std::string& out, Real value) {
  if (!std::isfinite(value) || value == 0) {
    out += '0';
    return value;
  }
  char buf[400];
  // The shortest decimal that reads back as the value.
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  std::string s(buf, r.ptr);
  double decimal = value;
  std::from_chars(buf, r.ptr, decimal);
  const size_t dot = s.find('.');
  if (dot != std::string::npos && s.size() - dot - 1 > 5) {
    // Rounded at the fifth decimal of that decimal, half away from zero, carrying leftwards.
    const bool up = s[dot + 6] >= '5';
    s.resize(dot + 6);
    for (size_t i = s.size(); up && i-- > 0;) {
      if (s[i] == '.') continue;
      if (s[i] == '-') {
        s.insert(i + 1, 1, '1');
        break;
      }
      if (s[i] != '9') {
        ++s[i];
        break;
      }
      s[i] = '0';
      if (i == 0) s.insert(0, 1, '1');
    }
  }
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  out += s;
  return decimal;
}

// Volume and open interest as the bar list shows them, a whole number rounded the same way,
// without its thousands separators: a forming live bar's volume of 241.75 is "242" in both, and
// a volume of 7,402,180,000 is "7402180000", not its single's 7402180096.
void AppendWhole(std::string& out, float value) {
  out += GroupedWholeNumber(DecimalOf(value), "");
}

void AppendDate(std::string& out, double date) {
  int y = 0, m = 0, d = 0;
  DecodeDate(date, y, m, d);
  AppendInt(out, m);
  out += '/';
  AppendInt(out, d);
  out += '/';
  AppendInt(out, y);
}

void AppendTime(std::string& out, double date) {
  int h = 0, n = 0, s = 0, ms = 0;
  DecodeTime(date, h, n, s, ms);
  AppendInt(out, h);
  out += ':';
  if (n < 10) out += '0';
  AppendInt(out, n);
}

// Returns the close's decimal: the next bar's change mostly counts from it.
double AppendBarLine(std::string& out, const TBar& b, double reference, bool intraday) {
  AppendDate(out, b.Date);
  if (intraday) {
    out += ',';
    AppendTime(out, b.Date);
  }
  double decimals[4];
  int k = 0;
  for (float v : {b.Open, b.High, b.Low, b.Close}) {
    out += ',';
    decimals[k++] = AppendPrice(out, v);
  }
  const double high = decimals[1], low = decimals[2], close = decimals[3];
  for (double v : {close - reference, high - low}) {
    out += ',';
    AppendPrice(out, v);
  }
  out += ',';
  AppendWhole(out, b.Volume);
  out += ',';
  AppendWhole(out, b.OpenInterest);
  out += kLineEnd;
  return close;
}

// The price each bar's net change counts from, as the chart's net change takes it: the first
// bar's open, the close before, or for an intraday bar the close of the last bar of an earlier
// day, which only moves when a day begins (walked once).
class TNetChanges {
 public:
  explicit TNetChanges(const TChart& chart) : chart_(chart), intraday_(chart.GetPeriodicity() == 'I') {}
  float ReferenceOf(int i) {
    if (i == 1) return chart_.GetOpen(1);
    if (!intraday_) return chart_.GetClose(i - 1);
    const TBar& bar = chart_.GetBar(i);
    const double day = std::floor(bar.Date);
    if (!known_ || i != next_) {
      reference_ = chart_.GetClose(1);
      for (int k = i - 1; k >= 1; --k)
        if (std::floor(chart_.GetBar(k).Date) < day) {
          reference_ = chart_.GetClose(k);
          break;
        }
      known_ = true;
    } else if (std::floor(chart_.GetBar(i - 1).Date) < day) {
      reference_ = chart_.GetClose(i - 1);
    }
    next_ = i + 1;
    return reference_;
  }

 private:
  const TChart& chart_;
  bool intraday_;
  bool known_ = false;
  int next_ = 0;
  float reference_ = 0;
};

}  // namespace

std::string BarsCsvHeader(bool intraday) {
  return std::string(intraday ? "Date,Time" : "Date") +
         ",Open,High,Low,Close,Change,Range,Volume,Op Int";
}

std::string CsvPriceText(float value) {
  std::string s;
  AppendPrice(s, value);
  return s;
}

std::string CsvDateText(double date) {
  std::string s;
  AppendDate(s, date);
  return s;
}

std::string CsvTimeText(double date) {
  std::string s;
  AppendTime(s, date);
  return s;
}

std::string BarsCsvText(const TChart& chart, int first, int last) {
  if (first == -1) first = 1;
  if (last == -1) last = chart.GetRealBarCount();
  const bool intraday = chart.GetPeriodicity() == 'I';
  std::string out = BarsCsvHeader(intraday) + kLineEnd;
  if (last >= first) out.reserve(out.size() + static_cast<size_t>(last - first + 1) * 80);
  TNetChanges changes(chart);
  float lastClose = 0;
  double lastCloseDecimal = 0;
  for (int i = first; i <= last; ++i) {
    const float reference = changes.ReferenceOf(i);
    const double referenceDecimal =
        i > first && reference == lastClose ? lastCloseDecimal : DecimalOf(reference);
    const TBar& bar = chart.GetBar(i);
    lastCloseDecimal = AppendBarLine(out, bar, referenceDecimal, intraday);
    lastClose = bar.Close;
  }
  return out;
}

bool SaveBarsCsv(const TChart& chart, int first, int last, const std::string& path,
                 std::string* error) {
  try {
    WriteFileAtomically(path, BarsCsvText(chart, first, last));
    return true;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}

bool ExportBarsCsv(const TChart* chart, int first, int last) {
  if (!chart) return false;
  TFileChoice choice;
  choice.Save = true;
  choice.InitialDir = GetExportFolder();
  choice.Filter = "csv files (*.csv)|*.csv";
  choice.DefaultExt = "csv";
  const std::string path = CurrentMessagePrompt().ChooseFile(choice);
  if (path.empty()) return false;
  std::string why;
  if (SaveBarsCsv(*chart, first, last, path, &why)) return true;
  ShowMessageBox(kErrorSavingMessage + path + MessageLineBreak + why);
  return false;
}

}  // namespace vx
