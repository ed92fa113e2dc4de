/*
 * Makes the grids of the starting sets from small tables of values and writes those that the sets
 * folder lacks. DefaultSetGrid picks a builder by kind; the builders start from Empty, put in the
 * values with their distribution and work out weights from 0 to 3 with Weight. Row 0 holds
 * captions, column 0 row numbers, column 1 the value, column 2 the distribution and the columns
 * from 3 on the weights. EnsureDefaultSets turns the grids into files one by one, so that a
 * failure with one does not stop the others.
 */
#include "tools/reports/DefaultSets.h"

#include <cstdio>
#include <filesystem>

#include "core/settings/Folders.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/PathCase.h"
#include "tools/reports/Setscomn.h"

namespace vx {

namespace {

// Importance of a ratio or count: 3 the main Fibonacci numbers, 2 the common ones, 1 the rest.
struct TValue {
  // Goes into the cell as written, so its zeros are kept ("0.500").
  const char* Text;
  int Rank;
};

// The order fixes the rows: entry 0 goes to row 1, and the 18 ratios fill rows 1 to 18.
const TValue kRatios[] = {{"0.382", 2}, {"0.500", 2}, {"0.618", 3}, {"0.707", 1}, {"0.786", 1},
                          {"0.886", 1}, {"1.000", 3}, {"1.128", 1}, {"1.272", 2}, {"1.382", 2},
                          {"1.500", 1}, {"1.618", 3}, {"2.000", 2}, {"2.236", 1}, {"2.618", 2},
                          {"3.000", 1}, {"3.618", 1}, {"4.236", 1}};
// Internal ratios of the Time2 tool: rows 13 to 18 of a CT2 set.
const TValue kInternal[] = {{"0.236", 1}, {"0.382", 2}, {"0.500", 2},
                            {"0.618", 3}, {"0.786", 1}, {"0.886", 1}};
const TValue kCalendarCounts[] = {{"7", 1},   {"13", 2},  {"14", 1},  {"21", 2},  {"28", 1},
                                  {"30", 2},  {"34", 2},  {"45", 2},  {"55", 2},  {"60", 2},
                                  {"89", 3},  {"90", 3},  {"120", 2}, {"144", 3}, {"180", 3},
                                  {"233", 2}, {"270", 2}, {"360", 3}, {"377", 2}};
const TValue kBarCounts[] = {{"5", 1},  {"8", 2},   {"13", 3},  {"20", 1},  {"21", 3},
                             {"26", 1}, {"34", 3},  {"40", 1},  {"55", 3},  {"60", 1},
                             {"89", 3}, {"120", 1}, {"144", 2}, {"233", 2}};

// The combinations a wave's time usually relates to (TCR columns 3..11, by their order), with
// the ratios that matter most for it; "Default" weighs every combination.
struct TGroupStyle {
  const char* Group;
  int Combinations[9];  // weight factor 0..2 per column
  double Low, High;     // the ratios in favour
};
// "Default" must stay first, because StyleOf falls back to entry 0 for a group it does not know.
const TGroupStyle kGroups[] = {
    {"Default", {2, 1, 1, 2, 1, 1, 1, 1, 1}, 0.382, 2.618},
    {"End Of Wave 1", {2, 1, 0, 1, 0, 1, 1, 0, 0}, 1.000, 2.618},
    {"End Of Wave 2", {2, 0, 0, 1, 0, 1, 0, 0, 0}, 0.382, 1.000},
    {"End Of Wave 3", {1, 1, 0, 2, 1, 1, 1, 0, 0}, 1.000, 2.618},
    {"End Of Wave 4", {2, 1, 0, 1, 0, 2, 1, 0, 0}, 0.382, 1.000},
    {"End Of Wave 5", {1, 2, 1, 2, 2, 1, 1, 1, 1}, 0.618, 1.618},
    {"End Of Wave C", {2, 1, 1, 2, 1, 1, 2, 2, 2}, 0.618, 1.618},
};

const TGroupStyle& StyleOf(const std::string& group) {
  for (const TGroupStyle& s : kGroups)
    if (SameTextAscii(s.Group, group)) return s;
  return kGroups[0];
}

// A factor of 0 switches the column off whatever the rank. Otherwise rank gives 0 to 2, and favour
// and factor 2 add one each, held to 3: a main ratio in favour with factor 2 makes 2 + 1 + 1 = 4,
// so 3.
int Weight(int rank, int factor, bool favoured) {
  if (factor == 0) return 0;
  int w = rank >= 3 ? 2 : rank == 2 ? 1 : 0;
  if (favoured) ++w;
  if (factor == 2) ++w;
  return std::min(w, 3);
}

int Distribution(int rank) { return rank >= 3 ? 4 : rank == 2 ? 3 : 2; }

// The kind must have at least one row and three columns for the captions. Cells that no builder
// fills stay "0", so the grid is always full.
TGridRows Empty(int kind) {
  const TSetKindInfo& k = SetKindInfo(kind);
  TGridRows rows(static_cast<size_t>(k.Rows), TGridRow(static_cast<size_t>(k.Columns), "0"));
  rows[0][0] = k.Caption;
  rows[0][1] = k.Ratios ? "Ratio" : "Count";
  rows[0][2] = "Dist";
  for (size_t r = 1; r < rows.size(); ++r) rows[r][0] = std::to_string(r);
  return rows;
}

template <size_t N>
void FillValues(TGridRows& rows, const TValue (&values)[N], size_t firstRow = 1) {
  // Values beyond the kind's last row are dropped, and rows beyond the last value keep their
  // zeros.
  for (size_t i = 0; i < N && firstRow + i < rows.size(); ++i) {
    rows[firstRow + i][1] = values[i].Text;
    rows[firstRow + i][2] = std::to_string(Distribution(values[i].Rank));
  }
}

// Count columns 3.. stand for pivots Pivots, Pivots - 1, ... 1: the recent pivots weigh more.
template <size_t N>
TGridRows CountSet(int kind, const TValue (&values)[N], int pivots) {
  TGridRows rows = Empty(kind);
  // With 7 pivots column 3 is 7 + 3 - 3 = P7 and column 9 is P1; with 12, column 3 is P12 and
  // column 14 is P1.
  for (int c = 3; c < 3 + pivots; ++c) rows[0][static_cast<size_t>(c)] = "P" + std::to_string(pivots + 3 - c);
  FillValues(rows, values);
  for (size_t i = 0; i < N && i + 1 < rows.size(); ++i)
    for (int c = 3; c < 3 + pivots; ++c) {
      const int pivot = pivots + 3 - c;
      rows[i + 1][static_cast<size_t>(c)] =
          std::to_string(Weight(values[i].Rank, pivot <= 3 ? 2 : 1, false));
    }
  return rows;
}

TGridRows RatioSet(int kind, const TGroupStyle& style) {
  TGridRows rows = Empty(kind);
  const auto& combos = TcrCombinations();
  for (size_t i = 0; i < std::size(kRatios); ++i) {
    const double r = std::atof(kRatios[i].Text);
    // Both ends count as in favour; the small margin keeps rounding from shutting out a ratio
    // equal to a limit.
    const bool favoured = r >= style.Low - 1e-9 && r <= style.High + 1e-9;
    rows[i + 1][1] = kRatios[i].Text;
    rows[i + 1][2] = std::to_string(Distribution(kRatios[i].Rank));
    // For "End Of Wave 2" the first column has factor 2, so 0.500 (rank 2, in favour) gets 1 + 1 +
    // 1 = 3 and 2.000 (rank 2, above 1.000) gets 2. The second column has factor 0, so both get 0.
    if (kind == skTCR) {
      for (size_t c = 0; c < combos.size(); ++c)
        rows[i + 1][c + 3] = std::to_string(Weight(kRatios[i].Rank, style.Combinations[c], favoured));
    } else {
      // Fib time blitz: every pair (column 3) only for the main ratios, the two alternates.
      rows[i + 1][3] = kRatios[i].Rank >= 3 ? "1" : "0";
      rows[i + 1][4] = std::to_string(Weight(kRatios[i].Rank, 1, favoured));
      rows[i + 1][5] = std::to_string(Weight(kRatios[i].Rank, 2, favoured));
    }
  }
  if (kind == skTCR) {
    // The captions the engine lays off in calendar days on daily charts.
    const char* types[] = {"TR.1", "TR.3", "TR.5", "ATP1", "ATP2", "C:C", "C", "C:DC", "DC:C"};
    // The captions must keep the order of TcrCombinations and of the style's nine factors, as all
    // three are matched by column.
    for (size_t c = 0; c < std::size(types); ++c) rows[0][c + 3] = types[c];
  } else {
    rows[0][3] = "BL Pairs";
    rows[0][4] = "BL Alt2";
    rows[0][5] = "BL Alt1";
  }
  return rows;
}

template <size_t N>
TGridRows CustomSet(int kind, const TValue (&values)[N]) {
  TGridRows rows = Empty(kind);
  rows[0][3] = "Weight";
  FillValues(rows, values);
  // With factor 1 and favour on, the weight comes out equal to the rank: 1, 2 or 3.
  for (size_t i = 0; i < N && i + 1 < rows.size(); ++i)
    rows[i + 1][3] = std::to_string(Weight(values[i].Rank, 1, true));
  return rows;
}

}  // namespace

// The group changes only the skTCR and skBLR grids; the other kinds come out the same for any
// group.
TGridRows DefaultSetGrid(int kind, const std::string& group) {
  const TGroupStyle& style = StyleOf(group);
  switch (kind) {
    case skTCR:
    case skBLR:
      return RatioSet(kind, style);
    case skCD:
      return CountSet(kind, kCalendarCounts, 7);
    case skTD:
      return CountSet(kind, kBarCounts, 7);
    case skBLC:
      return CountSet(kind, kCalendarCounts, 12);
    case skBLT:
      return CountSet(kind, kBarCounts, 12);
    case skCT2: {
      TGridRows rows = CustomSet(kind, kRatios);
      // Rows 13 to 18 hold the Time2 tool's internal ratios.
      TGridRows internal = CustomSet(kind, kInternal);
      // The internal ratios overwrite the last six of kRatios: 0.236 replaces 2.000 in row 13, and
      // 0.886 replaces 4.236 in row 18. The copied rows bring their own numbers 1 to 6, so the
      // loop below numbers them again.
      for (size_t i = 0; i < std::size(kInternal); ++i) rows[13 + i] = internal[1 + i];
      for (size_t r = 13; r < rows.size(); ++r) rows[r][0] = std::to_string(r);
      return rows;
    }
    case skCT3:
      return CustomSet(kind, kRatios);
    case skCTC:
      return CustomSet(kind, kCalendarCounts);
    default:
      return CustomSet(kind, kBarCounts);
  }
}

std::vector<std::string> EnsureDefaultSets() {
  std::vector<std::string> written;
  const std::string folder = GetSetsFolder();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  auto ensure = [&](const std::string& name, int kind, const std::string& group) {
    const std::string path = ResolvePathCase(folder, name);
    if (std::filesystem::exists(path, ec)) return;
    try {
      AtomicSave save(path);
      save.Write(FormatGridCsv(DefaultSetGrid(kind, group)));
      // Commits only if no file of that name has appeared since the test above, so somebody else's
      // set is not overwritten; only files really written are listed.
      if (save.CommitIfAbsent()) written.push_back(path);
    } catch (const std::exception&) {
    }
  };
  for (const TSetKindInfo& k : SetKindTable())
    ensure(std::string("default.") + k.Extension, k.Kind, "Default");
  for (const std::string& group : SetGroupNames()) {
    // The loop above has already written the default sets under their "default." names.
    if (group == "Default") continue;
    for (int kind : {skTCR, skTD, skCD})
      ensure(group + "." + SetKindInfo(kind).Extension, kind, group);
  }
  return written;
}

}  // namespace vx
