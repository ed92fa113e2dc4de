/*
 * Plans the labels of the time axis and paints them, and also paints the date tag. The planner
 * turns the plot width into pixels per bar, measures sample texts against that, and takes the
 * first rule with enough room, from a label on each bar down to ticks at year or decade changes.
 * The periodicity D, I, W or M selects the set of rules; another value gives an empty plan.
 * TimeAxisPlan returns the ticks as bar numbers, and PaintTimeAxis places them with the column
 * function it is given.
 */
#include "charts/panes/TimeAxis.h"

#include <algorithm>
#include <cctype>

#include "core/text/ComUtils.h"
#include "platform/datetime/VxDateTime.h"

namespace vx {

namespace {

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

struct Parts {
  int year, month, day, hour, minute, dow;
};

Parts Split(double date) {
  Parts p{};
  DecodeDate(date, p.year, p.month, p.day);
  int s = 0, ms = 0;
  DecodeTime(date, p.hour, p.minute, s, ms);
  p.dow = DayOfWeek(date);
  return p;
}

// Keeps the last two digits with a leading zero: 1997 gives "97", 2005 and 5 both give "05".
std::string Two(int n) {
  std::string s = std::to_string(n % 100);
  return s.size() < 2 ? "0" + s : s;
}

}  // namespace

// Replaces the tokens it knows and copies other characters as they are. On March 14 at 8:45,
// "h:nnmmmd" gives "8:45Mar14".
std::string AxisDateText(double date, const std::string& format) {
  const Parts p = Split(date);
  std::string out;
  bool afterHour = false;  // "mm" right after an hour means minutes
  for (std::size_t i = 0; i < format.size();) {
    auto starts = [&](const char* t) {
      return format.compare(i, std::char_traits<char>::length(t), t) == 0;
    };
    // Tested before "mm", which would otherwise match the first two letters of a month name token
    // after an hour.
    if (starts("mmm")) {
      out += kMonths[p.month - 1];
      i += 3;
      afterHour = false;
    } else if (starts("mm") && afterHour) {
      out += Two(p.minute);
      i += 2;
      afterHour = false;
    } else if (starts("nn")) {
      out += Two(p.minute);
      i += 2;
      afterHour = false;
    } else if (starts("yy")) {
      out += Two(p.year);
      i += 2;
    } else if (starts("h")) {
      out += std::to_string(p.hour);
      i += 1;
      afterHour = true;
    } else if (starts("d")) {
      out += std::to_string(p.day);
      i += 1;
    } else {
      // Leaves afterHour set, so the colon in "h:mm" does not stop "mm" from meaning minutes.
      out += format[i++];
    }
  }
  return out;
}

std::string MonthInitial(double date) { return std::string(1, kMonths[Split(date).month - 1][0]); }

// The weekday counts from 1 for Sunday, hence the - 1. Tuesday and Thursday both give "t". The
// cast to unsigned char is there because tolower is undefined for negative values other than EOF.
std::string WeekdayLetter(double date) {
  return std::string(
      1,
      static_cast<char>(std::tolower(static_cast<unsigned char>(kDays[Split(date).dow - 1][0]))));
}

namespace {

// Serves for one run: it keeps references to the caller's input and metrics, and Run moves the
// finished list out.
class Planner {
 public:
  Planner(const TTimeAxisInput& in, const ITextMetrics& m) : in_(in), m_(m) {}

  std::vector<TTimeAxisTick> Run() {
    // Bars 401 to 500 give 101 places, so a plot 808 pixels wide has 8 pixels a bar.
    const int denom = in_.LastBar - in_.FirstBar + 2;
    if (denom == 0 || !in_.DateOfBar || in_.PlotWidth <= 0) return {};
    s_ = static_cast<double>(in_.PlotWidth) / denom;
    // The rules compare a bar with the one before it, so bar 1 is left out.
    first_ = in_.FirstBar <= 1 ? 2 : in_.FirstBar;
    // The last bar of the list has no successor; a view scrolled past it (the marker's Right key
    // can show one empty place) examines no bar beyond the list either.
    last_ = std::min(in_.LastBar, in_.TotalBarCount - 1);
    switch (in_.Periodicity) {
      case 'D':
        Daily();
        break;
      case 'I':
        Intraday();
        break;
      case 'W':
        Weekly();
        break;
      case 'M':
        Monthly();
        break;
      default:
        break;
    }
    // The move is needed because a member, unlike a local variable, would be copied on return.
    return std::move(out_);
  }

 private:
  double D(int bar) const { return in_.DateOfBar(bar); }
  Parts P(int bar) const { return Split(D(bar)); }
  int W(const char* sample) const { return m_.TextWidth(sample); }
  // n bars fit a sample: n x s is greater than its width.
  bool Bars(double n, const char* sample) const { return n * s_ > W(sample); }
  // A sample fits a bar: its width is less than s.
  bool Fits(const char* sample) const { return W(sample) < s_; }
  void Tick(int bar, std::string label, bool wide = false) {
    out_.push_back({bar, std::move(label), wide});
  }
  std::string F(int bar, const char* fmt) const { return AxisDateText(D(bar), fmt); }

  bool MonthChange(int n) const {
    const auto a = P(n - 1), b = P(n);
    // The year is compared too, so a gap from one January to the next still counts as a change.
    return a.month != b.month || a.year != b.year;
  }
  bool YearChange(int n) const { return P(n - 1).year != P(n).year; }
  // Integer division groups the years: 1999 / 10 is 199 and 2000 / 10 is 200.
  bool DecadeChange(int n) const { return P(n - 1).year / 10 != P(n).year / 10; }

  // Month change: "yy" in January, else "mmm".
  void MonthRule() {
    for (int n = first_; n <= last_; ++n)
      if (MonthChange(n)) Tick(n, P(n).month == 1 ? F(n, "yy") : F(n, "mmm"));
  }
  void YearRule() {
    for (int n = first_; n <= last_; ++n)
      if (YearChange(n)) Tick(n, F(n, "yy"));
  }
  void DecadeRule(bool wide = false) {
    for (int n = first_; n <= last_; ++n)
      if (DecadeChange(n)) Tick(n, F(n, "yy"), wide);
  }
  // Month text when the month starts: "mmmyy", "mmm" or its initial as room allows.
  std::string MonthStartText(int n) const {
    if (Fits("Oct97 ")) return F(n, "mmmyy");
    if (W("Oct ") <= s_) return F(n, "mmm");
    return MonthInitial(D(n));
  }

  // At 8 pixels a bar and a "00m " 24 pixels wide, one bar has no room, but five bars have 40
  // pixels, so the axis gets one label a week.
  void Daily() {
    if (Fits("00m ")) {
      for (int n = first_; n <= last_; ++n)
        Tick(n, MonthChange(n) ? MonthStartText(n) : F(n, "d") + WeekdayLetter(D(n)));
    } else if (Bars(5, "00m ")) {
      for (int n = first_; n <= last_; ++n) {
        // The weekday falls when a new week begins: Friday is 6 and the Monday after it 2. This
        // looks at bar n + 1, which is why last_ stops short of the final bar of the list.
        if (!(P(n + 1).dow < P(n).dow)) continue;  // the last bar of its week
        const Parts p = P(n);
        // A week ending on day 1 to 7 is the first to end in its month, so it carries the month
        // instead of the day.
        if (p.day > 7)
          Tick(n, F(n, "d"));
        else
          Tick(n, 5 * s_ < W("Oct ") ? MonthInitial(D(n)) : F(n, "mmm"));
      }
    } else if (Bars(20, "Oct ")) {
      MonthRule();
    } else if (Bars(200, "97 ")) {
      YearRule();
    } else {
      DecadeRule();
    }
  }

  void Intraday() {
    const int b = in_.BarsPerDay;
    // count is the number of bars in the running day, q the longest day met so far (at least 5),
    // and w four such days. They measure the room for a label from the bars themselves.
    int q = 5, w = 20, count = 0;
    auto dayChange = [&](int n) { return P(n - 1).dow != P(n).dow; };
    auto newDay = [&](int n) {
      const auto a = P(n - 1), c = P(n);
      return a.day != c.day || a.month != c.month || a.year != c.year;
    };
    if (Fits("Mar14t ")) {
      // When time and date do not fit together, the first bar of a day shows the date alone.
      const bool narrow = W("8:45Mar14t ") >= s_;
      for (int n = first_; n <= last_; ++n) {
        if (!newDay(n))
          Tick(n, F(n, "h:mm"));
        else
          Tick(n, F(n, narrow ? "mmmd" : "h:nnmmmd") + WeekdayLetter(D(n)));
      }
    } else if (Bars(b, "23m ")) {
      for (int n = first_; n <= last_; ++n) {
        if (dayChange(n)) {
          // Taking the maximum keeps a first day cut off by the left edge from shrinking the room
          // assumed for the later ones.
          q = std::max(q, count);
          count = 0;
          // A rising weekday, such as Monday 2 to Tuesday 3, stays in the week. A fall, such as
          // Friday 6 to Monday 2, starts a new one, whose label names the month.
          const bool sameWeek = P(n).dow > P(n - 1).dow;
          if (sameWeek)
            Tick(n, F(n, "d") + WeekdayLetter(D(n)));
          else if (Bars(q, "Feb20f "))
            Tick(n, F(n, "mmmd") + WeekdayLetter(D(n)));
          else
            Tick(n, F(n, "mmm"));
        }
        ++count;
      }
    } else if (Bars(w, "27 ")) {
      for (int n = first_; n <= last_; ++n) {
        if (dayChange(n)) {
          q = std::max(q, count);
          // Updated at each day change, so the month texts below are chosen by the day lengths
          // seen up to that bar.
          w = 4 * q;
          count = 0;
          if (P(n).dow == 6) {  // Friday
            // The first Friday of a month falls on day 1 to 7 and carries the month.
            if (P(n).day <= 7) {
              if (Bars(w, "Oct20 "))
                Tick(n, F(n, "mmmd"));
              else if (Bars(w, "Oct "))
                Tick(n, F(n, "mmm"));
              else
                Tick(n, MonthInitial(D(n)));
            } else {
              Tick(n, F(n, "d"));
            }
          }
        }
        ++count;
      }
    } else if (Bars(20.0 * b, "Oct ")) {
      MonthRule();
    } else if (Bars(200.0 * b, "97 ")) {
      YearRule();
    }
  }

  void Weekly() {
    if (Fits("30 ")) {
      // The first weekly bar of a month has a day of 7 or less and shows the month; the others
      // show their day.
      for (int n = first_; n <= last_; ++n) Tick(n, P(n).day > 7 ? F(n, "d") : MonthStartText(n));
    } else if (Bars(4, "Oct ")) {
      MonthRule();
    } else if (Bars(52, "97 ")) {
      YearRule();
    } else if (Bars(520, "97 ")) {
      DecadeRule();
    }
  }

  void Monthly() {
    if (Fits("Oct ")) {
      for (int n = first_; n <= last_; ++n) {
        // January stands for the year, with its month name in front only when both fit one bar.
        if (P(n).month == 1)
          Tick(n, Fits("Oct97 ") ? F(n, "mmmyy") : F(n, "yy"));
        else
          Tick(n, F(n, "mmm"));
      }
    } else if (Fits("97 ")) {
      for (int n = first_; n <= last_; ++n)
        Tick(n, P(n).month == 1 ? F(n, "yy") : MonthInitial(D(n)));
    } else if (Bars(12, "97 ")) {
      YearRule();
    } else if (Bars(120, "97 ")) {
      // The one rule that asks for wide ticks, which PaintTimeAxis draws with the wider pen.
      DecadeRule(true);
    }
  }

  const TTimeAxisInput& in_;
  const ITextMetrics& m_;
  double s_ = 0;
  int first_ = 0, last_ = 0;
  std::vector<TTimeAxisTick> out_;
};

}  // namespace

std::vector<TTimeAxisTick> TimeAxisPlan(const TTimeAxisInput& input, const ITextMetrics& metrics) {
  return Planner(input, metrics).Run();
}

// Expects the pen set by the caller and leaves the font at size 7.
void PaintTimeAxis(TCanvas& canvas, const std::vector<TTimeAxisTick>& plan,
                   const std::function<int(int)>& columnOfBar, int plotLeft, int plotTop,
                   int plotWidth, int tickLength, int widePenWidth) {
  canvas.MoveTo(plotLeft, plotTop);
  canvas.LineTo(plotLeft + plotWidth, plotTop);
  canvas.Font.Size = 7;
  for (const auto& t : plan) {
    const int x = columnOfBar(t.Bar);
    const TPen saved = canvas.Pen;
    if (t.Wide) canvas.Pen.Width = widePenWidth;
    canvas.MoveTo(x, plotTop);
    canvas.LineTo(x, plotTop + tickLength);
    canvas.SetPixel(x, plotTop + tickLength, canvas.Pen.Color);
    // Restored after each tick, so a wide one does not thicken those that follow.
    canvas.Pen = saved;
    if (!t.Label.empty()) canvas.TextOut(x + 2, plotTop + tickLength, t.Label);
  }
}

std::string DateTagText(const std::string& longDateText) {
  return " " + CutText(longDateText, 21) + " ";
}

// Brush and font size are put back afterwards, but the font colour ends black whatever it was
// before.
void DrawDateTag(TCanvas& canvas, int column, const std::string& longDateText, TColor backColor) {
  const std::string text = DateTagText(longDateText);
  const TBrush savedBrush = canvas.Brush;
  const int savedSize = canvas.Font.Size;
  // Set before the text is measured, since the centring below needs the width at this size: 80
  // pixels at column 200 start at 160.
  canvas.Font.Size = 9;
  canvas.MoveTo(column, 2);
  canvas.Brush = {backColor, TBrushStyle::Solid};
  canvas.Font.Color = clWhite;
  canvas.TextOut(column - canvas.TextWidth(text) / 2, 2, text);
  canvas.Brush = savedBrush;
  canvas.Font.Color = clBlack;
  canvas.Font.Size = savedSize;
}

}  // namespace vx
