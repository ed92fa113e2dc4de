#include "platform/sharebar/FeedBar.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/datetime/VxDateTime.h"
#include "platform/sharebar/SharedBarCheck.h"

namespace vx::sharebar {

namespace {

bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// The text as a message line can show it: control characters written as \t, \n, \r or \xNN.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (!IsControl(c)) {
      out += c;
    } else if (c == '\t' || c == '\n' || c == '\r') {
      out += c == '\t' ? "\\t" : c == '\n' ? "\\n" : "\\r";
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", unsigned(static_cast<unsigned char>(c)));
      out += code;
    }
  }
  return out;
}

template <class T>
bool Whole(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, value);
  return r.ec == std::errc() && r.ptr == end;
}

}  // namespace

bool ReadFeedBar(const TFeedBarText& text, TFeedBar& out, std::string& error) {
  auto fail = [&](const std::string& why) {
    error = why;
    return false;
  };
  uint32_t index = 0;
  if (!AllDigits(text.Index) || !Whole(text.Index, index) || index >= uint32_t(kRecordCount))
    return fail("the record \"" + text.Index + "\" is not one of 0 to " +
                std::to_string(kRecordCount - 1));
  // Each text has a field of its own width in the record: a longer one would be cut there, and
  // the main program would hand the bar to another chart or alert than the one named.
  const struct {
    const char* What;
    const std::string& Text;
    std::size_t Room;
  } texts[] = {{"symbol", text.Symbol, kSymbolSize},
               {"interval", text.Interval, kIntervalSize},
               {"key", text.Key, kKeySize}};
  // The main program trims and matches the texts: a symbol of nothing names no chart, and a tab
  // or a line end inside one would be taken into the name.
  if (text.Symbol.find_first_not_of(' ') == std::string::npos) return fail("the symbol is empty");
  for (const auto& t : texts)
    if (std::any_of(t.Text.begin(), t.Text.end(), IsControl))
      return fail("the " + std::string(t.What) + " \"" + Escaped(t.Text) +
                  "\" holds a control character; a name takes none");
  for (const auto& t : texts)
    if (t.Text.size() > t.Room)
      return fail("the " + std::string(t.What) + " \"" + t.Text + "\" is " +
                  std::to_string(t.Text.size()) + " bytes long; a record holds " +
                  std::to_string(t.Room));
  int32_t ymd = 0, hhmm = 0;
  if (text.Date.size() != 8 || !AllDigits(text.Date) || !Whole(text.Date, ymd))
    return fail("the date \"" + text.Date + "\" is not yyyymmdd");
  const int year = ymd / 10000, month = ymd / 100 % 100, day = ymd % 100;
  const auto date = TryEncodeDate(year, month, day);
  // The packed date counts years from 1900.
  if (year < 1900 || !date) return fail("the date " + text.Date + " is no day from 1900 to 9999");
  if (text.Time.empty() || text.Time.size() > 4 || !AllDigits(text.Time) || !Whole(text.Time, hhmm))
    return fail("the time \"" + text.Time + "\" is not hhmm");
  const auto time = TryEncodeTime(hhmm / 100, hhmm % 100);
  if (!time) return fail("the time " + text.Time + " is no time of day");
  if (text.Values.size() < 4 || text.Values.size() > 6)
    return fail("a bar takes 4 to 6 values (open, high, low, close, volume, open interest)");
  float v[6] = {0, 0, 0, 0, 0, 0};
  for (std::size_t i = 0; i < text.Values.size(); ++i) {
    const std::string& t = text.Values[i];
    // Plain decimal numbers only: no "nan", "inf" or hexadecimal ones.
    if (t.empty() || t.find_first_not_of("0123456789.eE+-") != std::string::npos ||
        !Whole(t, v[i]))
      return fail("\"" + t + "\" is not a number" +
                  (t.find_first_not_of("0123456789.eE+-") == std::string::npos && !t.empty()
                       ? " a bar can hold"
                       : ""));
  }
  const std::string fault = BarValuesFault(v);
  if (!fault.empty()) return fail(fault);

  TSharedBarFields& f = out.Fields;
  f = TSharedBarFields();
  f.Symbol = text.Symbol;
  f.Interval = text.Interval;
  f.Key = text.Key;
  f.Open = v[0], f.High = v[1], f.Low = v[2], f.Close = v[3], f.Volume = v[4];
  f.OpenInterest = v[5];
  f.Date = (year - 1900) * 10000 + month * 100 + day;
  f.Time = hhmm;
  f.DateTime = *date + *time;
  out.Index = index;
  return true;
}

}  // namespace vx::sharebar
