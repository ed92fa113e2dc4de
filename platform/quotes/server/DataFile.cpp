/*
 * Loads a quote book and the server's settings from a text file with one setting a line, and
 * splits a bar into trades. The order of lines counts: a folder holds for the intervals after it,
 * and most settings belong to the latest symbol. Once all lines are read, the bars to be replayed
 * are cut from the histories, and only then are calendar series and quotes derived.
 */
#include "platform/quotes/server/DataFile.h"

#include <charconv>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/quotes/Wire.h"

namespace vx::quotes {

namespace {

// The blanks are those that part words, so a trimmed line that is not empty has a first word.
constexpr const char* kBlanks = " \t\r\n\v\f";

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(kBlanks);
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(kBlanks) - b + 1);
}

std::string Lower(std::string s) {
  // tolower is undefined for negative values other than EOF, hence the cast for bytes from 0x80
  // up.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> w;
  for (std::string x; in >> x;) w.push_back(x);
  return w;
}

// Both bounds are included, and V is left alone on failure.
bool ToInt(const std::string& s, int& v, int low, int high) {
  long long x;
  if (!ParseIntToken(s, x) || x < low || x > high) return false;
  v = int(x);
  return true;
}

const char* const kFieldNames[] = {"Open", "High", "Low", "Close", "Volume", "OpenInt"};

bool KnownField(const std::string& name) { return BarFieldIndex(name) >= 0; }

}  // namespace

int BarFieldIndex(const std::string& name) {
  for (int i = 0; i < 6; ++i)
    if (Lower(kFieldNames[i]) == Lower(name)) return i;
  return -1;
}

// On failure the error names the file and, for a bad line, its number; the book and the settings
// keep what was read up to there, so the caller should not go on with them.
bool LoadDataFile(const std::string& path, const THistoryReader& readHistory, TQuoteBook& book,
                  TServerSettings& settings, std::string& error) {
  std::ifstream in(path);
  if (!in) return error = "cannot open " + path, false;
  namespace fs = std::filesystem;
  const fs::path base = fs::path(path).parent_path();
  std::string folder = base.string();
  // Points into the book and is set anew by each symbol line, so it is not used across an
  // AddSymbol that might move the symbols.
  TBookSymbol* symbol = nullptr;
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    error = path + ":" + std::to_string(lineNo) + ": " + what;
    return false;
  };
  for (std::string raw; std::getline(in, raw);) {
    ++lineNo;
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    const auto w = Words(line);
    if (w.empty()) continue;
    const std::string key = Lower(w[0]);
    // Keeps the blanks between words, so titles, server names and folders may have several. The
    // line is trimmed, so its first word starts at 0 and the cut falls right behind it.
    const std::string rest = Trim(line.substr(w[0].size()));
    if (key == "server") {
      settings.Name = rest;
    } else if (key == "pace") {
      if (w.size() != 2 || !ToInt(w[1], settings.PaceMs, 0, 3600000)) return fail("pace MS");
    } else if (key == "folder") {
      if (rest.empty()) return fail("folder PATH");
      const fs::path p(rest);
      // A relative folder counts from the place of the data file, not from the working directory.
      folder = (p.is_absolute() ? p : base / p).string();
    } else if (key == "symbol") {
      if (w.size() != 2) return fail("symbol NAME");
      if (book.FindSymbol(w[1])) return fail("symbol " + w[1] + " twice");
      symbol =
          &book.AddSymbol(w[1], w[1] + ":" + w[1], {"Open", "High", "Low", "Close", "Volume"}, 12);
    } else if (!symbol) {
      // Takes every symbol setting that comes too early, so the branches below can use the symbol
      // without a check.
      return fail("\"" + w[0] + "\" before the first symbol");
    } else if (key == "name") {
      if (w.size() != 2 || w[1].find(':') == std::string::npos) return fail("name EXCHANGE:ROOT");
      symbol->NameText = w[1];
    } else if (key == "title") {
      symbol->Title = rest;
    } else if (key == "fields") {
      // The histories are read by this list of fields, so changing it after an interval would
      // leave records whose values no longer match it.
      if (w.size() < 2 || !symbol->Series.empty()) return fail("fields before the intervals");
      symbol->Fields.clear();
      for (std::size_t i = 1; i < w.size(); ++i) {
        if (!KnownField(w[i])) return fail("unknown field " + w[i]);
        symbol->Fields.push_back(w[i]);
      }
      // Runs parallel to Fields, one type each; Volume and OpenInt get 0, and a pricetype line
      // leaves those two alone.
      symbol->PriceTypes.assign(symbol->Fields.size(), symbol->PriceType());
      for (std::size_t i = 0; i < symbol->Fields.size(); ++i)
        if (Lower(symbol->Fields[i]) == "volume" || Lower(symbol->Fields[i]) == "openint")
          symbol->PriceTypes[i] = 0;
    } else if (key == "pricetype") {
      int type;
      if (w.size() != 2 || !ToInt(w[1], type, 0, 255)) return fail("pricetype N");
      for (std::size_t i = 0; i < symbol->Fields.size(); ++i) {
        const std::string f = Lower(symbol->Fields[i]);
        if (f != "volume" && f != "openint") symbol->PriceTypes[i] = type;
      }
    } else if (key == "delay") {
      if (w.size() != 2 || !ToInt(w[1], symbol->LoadDelayMs, 0, 600000)) return fail("delay MS");
    } else if (key == "interval") {
      char kind;
      int minutes;
      if (w.size() != 3 || !ParseInterval(w[1], kind, minutes)) return fail("interval NAME ITEM");
      if (symbol->FindSeries(w[1])) return fail("interval " + w[1] + " twice");
      if (w[2].find('/') != std::string::npos || w[2] == ".." || w[2] == ".")
        return fail("the item " + w[2] + " is not a name in the folder");
      TBookSeries series;
      series.Interval = w[1];
      series.Kind = kind;
      series.Minutes = minutes;
      std::string why;
      if (!readHistory(folder, w[2], symbol->Fields, series.Records, why)) return fail(why);
      // A stable sort keeps records of equal time in the order they were read.
      std::stable_sort(series.Records.begin(), series.Records.end(),
                       [](const TBookRecord& a, const TBookRecord& b) { return a.Time < b.Time; });
      symbol->Series.push_back(std::move(series));
    } else if (key == "replay") {
      TReplay r;
      r.Symbol = symbol->Symbol;
      // Without a fourth word, Ticks keeps the default of TReplay.
      if (w.size() < 3 || w.size() > 4 || !ToInt(w[2], r.Bars, 1, 10000000) ||
          (w.size() == 4 && !ToInt(w[3], r.Ticks, 1, 1000)))
        return fail("replay INTERVAL BARS [TICKS]");
      r.Interval = w[1];
      if (!symbol->FindSeries(w[1])) return fail("replay of an interval not given above");
      settings.Replays.push_back(std::move(r));
    } else {
      return fail("unknown setting \"" + w[0] + "\"");
    }
  }
  // Replayed bars leave the history; weekly and monthly series come from the daily one; every
  // symbol's quote comes from what is left.
  for (auto& r : settings.Replays) {
    // Looked up by name only now, because later interval lines may have moved the series in their
    // vector. Both lookups succeed, as a replay line is accepted only for a series that exists.
    TBookSeries* series = book.FindSymbol(r.Symbol)->FindSeries(r.Interval);
    // A replay of 500 bars over a history of 300 holds all 300 and leaves the series empty.
    const std::size_t n = std::min<std::size_t>(std::size_t(r.Bars), series->Records.size());
    r.Held.assign(series->Records.end() - std::ptrdiff_t(n), series->Records.end());
    series->Records.resize(series->Records.size() - n);
  }
  for (auto& s : book.Symbols()) {
    book.DeriveCalendarSeries(s);
    book.DeriveQuote(s);
  }
  return true;
}

// Walks the three legs from open over both extremes to close in even steps and shares the volume
// evenly. Open 10, high 14, low 8, close 12 and volume 100 in 4 ticks give 10, 8, 14, 12 with 25
// each; a single tick gives the close alone. Each trade carries the time of the bar.
std::vector<TTrade> TradesOfBar(const TBookSymbol& symbol, const TBookRecord& bar, int ticks) {
  auto get = [&](const char* name) {
    const int f = symbol.FieldIndex(name);
    return f >= 0 && std::size_t(f) < bar.Values.size() ? bar.Values[std::size_t(f)] : std::nan("");
  };
  double close = get("Close");
  double open = get("Open"), high = get("High"), low = get("Low"), volume = get("Volume");
  // The order matters: open and close stand in for each other first, so that a missing high or low
  // can be taken from the two.
  if (std::isnan(close)) close = open;
  if (std::isnan(open)) open = close;
  if (std::isnan(high)) high = std::fmax(open, close);
  if (std::isnan(low)) low = std::fmin(open, close);
  if (std::isnan(volume)) volume = 0;
  // A rising bar goes down to its low first, a falling one up to its high.
  const double path[4] = {open, close >= open ? low : high, close >= open ? high : low, close};
  std::vector<TTrade> trades;
  ticks = std::max(ticks, 1);
  for (int i = 0; i < ticks; ++i) {
    double price = close;
    if (ticks > 1) {
      const double at = 3.0 * i / (ticks - 1);
      // The last tick has at = 3, which would start a fourth leg and read past the path; held to
      // leg 2, it ends exactly on the close.
      const int k = std::min(int(at), 2);
      price = path[k] + (path[k + 1] - path[k]) * (at - k);
    }
    trades.push_back({bar.Time, price, volume / ticks});
  }
  return trades;
}

}  // namespace vx::quotes
