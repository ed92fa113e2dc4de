// vxrender: loads a chart of a root folder through the chart table and the data library and
// writes its price pane, with the price axis right of it and the time axis below, as a PNG
// picture with the automatic swings of its price pane in their degrees (a developer's and the
// tests' outside look at the panes).
//   vxrender ROOT CHARTNO OUT.png [--size WxH] [--bars N] [--bartype 0-4] [--grid] [--dpi N]
//            [--no-axes] [--window] [--objects FILE] [--future N] [--wave-bands]
//            [--time-study] [--panes N] [--top-panel] [--dialog bars|whatif|autoupdate|gentick]
//            [--indicators] [--formula TEXT] [--zones PRIMARY,REFERENCE]
// --size is the price pane's size; --no-axes writes the price pane alone (a print always does).
// --window writes the whole chart window as it opens the chart (its client area; --size then
// gives the window's size, 1000x640 when absent); an OUT ending in ".pdf" prints the window on a
// Letter page with margins of 0.7 inch, one ending in ".gif" captures it as the capture command
// does (with --panes N it shows N indicator panes first, --top-panel its last-bar panel);
// --dialog bars|whatif|autoupdate|gentick writes the window's dialog of that name instead.
// --bars shows the last N bars (all when absent); --bartype is the bar type of the display state;
// --dpi renders as a print at that resolution (the pane keeps its proportions).
// --objects reads the chart objects of the first "lineSet" element of an XML file into the
// pane (the price-label column then stands beside the pane); --future shows N future bars too.
// --wave-bands shows the five wave bands of the primary swings (the second automatic degree is
// made the primary when there is none); --time-study adds an RSI pane below the time axis with a
// time band counted from the last two primary pivots.
// --indicators (with --window) adds what the option dialogs make with their default settings:
// the moving-average lines 34, 21, 13 and 5, the first set of Bollinger bands, and RSI and MACD
// panes, stacked.
// --formula marks the bars where the formula (in the formula language) is true, as the formula
// study of the "Setups" menu marks them, and says how many it marked.
// --zones (with --window) loads the chart's swing files of those names as primary and reference
// swings, puts the marker on the primary pivot before the last and opens the price rhythm zones
// (their column) and the time rhythm zones (a pane) from there.
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "analysis/render/ui/ChartRender.h"
#include "charts/panes/ui/ChartBoxCursors.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "core/chart/Charts.h"
#include "platform/cli/FileSizeLimit.h"
#include "platform/cli/NumberArgument.h"
#include "platform/cli/ProgramHelp.h"
#include "studies/setups/SetupFormulaStudies.h"
#include "studies/swinganalysis/WaveScan.h"
#include "studies/swinganalysis/ui/SwingStudyWindows.h"

namespace {

vx::TSwingStudyWindows& SwingStudies() {
  static vx::TSwingStudyWindows windows;
  return windows;
}

// "PRIMARY,REFERENCE": the chart's two swing files, the marker and both rhythm zones.
std::function<bool(vx::TChartChildWindow&)> Zones(const std::string& names) {
  const std::size_t comma = names.find(',');
  const std::string primary = names.substr(0, comma);
  const std::string reference = comma == std::string::npos ? "" : names.substr(comma + 1);
  return [primary, reference](vx::TChartChildWindow& win) {
    const vx::TSwingFileIndex files = vx::ReadSwingFileIndex();
    const int p = vx::FindScanSwingFile(files, win.ChartNumber, primary);
    const int r = vx::FindScanSwingFile(files, win.ChartNumber, reference);
    if (p <= 0 || r <= 0) {
      std::fprintf(stderr, "vxrender: chart %d has no swing file \"%s\"\n", win.ChartNumber,
                   (p <= 0 ? primary : reference).c_str());
      return false;
    }
    vx::TVxChartBox& box = *win.ChartBox;
    box.UseManualSwings();
    box.OpenPrimarySwings(p);
    box.OpenReferenceSwings(r);
    const std::vector<int> pivots = box.PrimaryPivotBars();
    if (pivots.size() < 2) {
      std::fprintf(stderr, "vxrender: too few primary pivots\n");
      return false;
    }
    box.MarkerBar = pivots[pivots.size() - 2];
    win.Cursors->Marker.Show();
    win.Cursors->Marker.MoveToPivot(box.MarkerBar);
    win.ShowPriceRhythmZones();
    win.ShowTimeRhythmZones(0);
    box.Refresh();
    return true;
  };
}

const char* const kUsage =
    "usage: vxrender ROOT CHARTNO OUT.png [--size WxH] [--bars N] [--bartype 0-4] [--grid]\n"
    "                [--dpi N] [--no-axes] [--window] [--objects FILE] [--future N]\n"
    "                [--wave-bands] [--time-study] [--panes N] [--top-panel] [--indicators]\n"
    "                [--dialog bars|whatif|autoupdate|gentick] [--formula TEXT]\n"
    "                [--zones PRIMARY,REFERENCE]\n"
    "Writes the price pane of chart CHARTNO of the root folder ROOT as a picture.\n"
    "  --size WxH          the pane's size (with --window the window's), 1 to 10000 each\n"
    "  --bars N            the last N bars (all when absent), 1 or more\n"
    "  --bartype 0-4       the bar type\n"
    "  --grid              the grid lines\n"
    "  --dpi N             as a print at N dots per inch, 1 to 1200\n"
    "  --no-axes           the price pane alone\n"
    "  --window            the whole chart window (OUT.pdf prints it, OUT.gif captures it)\n"
    "  --objects FILE      the chart objects of the first lineSet of an XML file\n"
    "  --future N          N future bars, 0 to 300\n"
    "  --wave-bands        the wave bands of the primary swings\n"
    "  --time-study        an RSI pane with a time band from the last two primary pivots\n"
    "  --panes N           N indicator panes first (with --window), 0 to 9\n"
    "  --top-panel         the last-bar panel (with --window)\n"
    "  --indicators        the default averages, bands, RSI and MACD (with --window)\n"
    "  --dialog NAME       the window's dialog of that name instead\n"
    "  --formula TEXT      marks the bars where the formula is true; one that cannot be read\n"
    "                      ends the program with status 1\n"
    "  --zones P,R         the rhythm zones of the swing files P and R (with --window)\n"
    "  --help              print this text and end\n";

// The ranges of the numbers: a side of the picture or window in pixels, and a print's
// resolution, within what one picture of memory holds.
constexpr long long kMostInt = 2147483647;
constexpr long long kMostSide = 10000;
constexpr long long kMostDpi = 1200;

// The options, or why the command line is refused (empty: read).
struct TCommandLine {
  vx::TChartRenderOptions Options;
  std::string Refused;
};

const std::set<std::string> kWithValue = {"--size",    "--bars",   "--bartype", "--dpi",
                                          "--objects", "--future", "--panes",   "--dialog",
                                          "--formula", "--zones"};

TCommandLine ReadOptions(int argc, char** argv) {
  TCommandLine c;
  static const std::set<std::string> kFlags = {"--grid",       "--no-axes",    "--window",
                                               "--wave-bands", "--time-study", "--top-panel",
                                               "--indicators"};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (kWithValue.count(a)) {
      ++i;
    } else if (vx::IsLongOption(a) && !kFlags.count(a)) {
      c.Refused = vx::UnknownOption(a);
      return c;
    }
  }
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    if (vx::IsLongOption(argv[i])) break;
    positional.emplace_back(argv[i]);
  }
  if (positional.size() != 3) {
    c.Refused = "ROOT, CHARTNO and OUT.png come first";
    return c;
  }
  vx::TChartRenderOptions& o = c.Options;
  o.Root = argv[1];
  o.Out = QString::fromLocal8Bit(argv[3]);
  // A number that is none, or past its range, is refused with its name.
  auto number = [&](const std::string& name, const char* text, long long least, long long most,
                    int& into) {
    if (const auto n = vx::ReadWholeArgument(name, text, least, most, c.Refused)) into = int(*n);
  };
  number("CHARTNO", argv[2], 1, kMostInt, o.ChartNo);
  for (int i = 4; i < argc && c.Refused.empty(); ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--size" && hasValue) {
      const std::string size = argv[++i];
      const std::size_t x = size.find('x');
      if (x == std::string::npos) {
        c.Refused = "--size " + size + " is no WxH";
      } else {
        number("--size width", size.substr(0, x).c_str(), 1, kMostSide, o.Width);
        if (c.Refused.empty())
          number("--size height", size.substr(x + 1).c_str(), 1, kMostSide, o.Height);
      }
      o.Sized = true;
    } else if (a == "--bars" && hasValue) {
      number(a, argv[++i], 1, kMostInt, o.Bars);
    } else if (a == "--bartype" && hasValue) {
      number(a, argv[++i], 0, 4, o.BarType);
    } else if (a == "--dpi" && hasValue) {
      number(a, argv[++i], 1, kMostDpi, o.Dpi);
    } else if (a == "--grid") {
      o.Grid = true;
    } else if (a == "--no-axes") {
      o.Axes = false;
    } else if (a == "--window") {
      o.Window = true;
    } else if (a == "--objects" && hasValue) {
      o.Objects = argv[++i];
    } else if (a == "--future" && hasValue) {
      number(a, argv[++i], 0, vx::kMaxFutureBars, o.Future);
    } else if (a == "--wave-bands") {
      o.WaveBands = true;
    } else if (a == "--time-study") {
      o.TimeStudy = true;
    } else if (a == "--panes" && hasValue) {
      number(a, argv[++i], 0, 9, o.Panes);
    } else if (a == "--top-panel") {
      o.TopPanel = true;
    } else if (a == "--indicators") {
      o.Indicators = true;
    } else if (a == "--dialog" && hasValue) {
      o.Dialog = argv[++i];
    } else if (a == "--formula" && hasValue) {
      o.Formula = argv[++i];
    } else if (a == "--zones" && hasValue) {
      o.SwingStudies = &SwingStudies();
      o.Prepare = Zones(argv[++i]);
    } else if (kWithValue.count(a)) {
      c.Refused = vx::OptionWithoutValue(a);
    } else if (vx::IsLongOption(a)) {
      c.Refused = vx::UnknownOption(a);
    } else {
      c.Refused = "unexpected argument " + a;
    }
  }
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  vx::LetWritesPastTheFileSizeLimitFail();
  for (int i = 1; i < argc; ++i)
    if (vx::IsHelpOption(argv[i])) return vx::PrintHelp(kUsage);
  const TCommandLine line = ReadOptions(argc, argv);
  if (!line.Refused.empty()) return vx::RefuseCommandLine("vxrender", line.Refused, kUsage);
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  return vx::RenderChart(line.Options, vx::SetupFormulaStudies());
}
