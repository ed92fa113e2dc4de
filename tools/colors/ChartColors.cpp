/*
 * One constant table drives reading, saving and resetting the chart colours: each row holds its
 * section, its keys, the colour for a missing key and the colour for a reset. The values
 * themselves travel as a plain array in which position i belongs to row i, so the table's order is
 * the only link between a value and its key. A second constant list pairs colours with names and
 * serves both the lookup and the captions. Nothing is cached between calls: each read or write
 * opens the settings file by its path.
 */
#include "tools/colors/ChartColors.h"

#include "platform/ini/IniFile.h"

namespace vx {

namespace {
// Red sits in the lowest byte and blue in the third, the reverse of web notation: 0xFF0000 is
// blue, and olive is 0x80 of red plus 0x80 of green, 0x008080.
constexpr int32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kOlive = 0x008080, kBlue = 0xFF0000,
                  kGreen = 0x008000, kRed = 0x0000FF, kGray = 0x808080, kSilver = 0xC0C0C0,
                  kAqua = 0xFFFF00, kYellow = 0x00FFFF, kFuchsia = 0xFF00FF;
}  // namespace

const std::array<TChartColorSetting, kChartColorCount>& ChartColorSettings() {
  // Rows of one Group must stay adjacent, because the dialog opens a new box whenever the group
  // changes; the same goes for wave rows sharing a label. A row too many fails to compile, but a
  // row too few leaves null strings at the end, so change kChartColorCount together with the
  // table.
  static const std::array<TChartColorSetting, kChartColorCount> kSettings = {{
      {"BackgroundCombobox", "Background", "Chart", "Colors", "ChartBackground", "ChartBackground",
       kWhite, kWhite},
      {"BarsCombobox", "Bars", "Chart", "Colors", "Foreground", "Foreground", kBlack, kBlack},
      {"Period1ColorCombo", "Period 1", "Color by Period", "Colors", "period1", "period1", kOlive,
       kOlive},
      {"Period2ColorCombo", "Period 2", "Color by Period", "Colors", "period2", "period2", kBlue,
       kBlue},
      {"SwingUpColorCombo", "Swing up", "Swings", "Colors", "SwingUp", "swingUp", kGreen, kGreen},
      {"SwingDownColorCombo", "swing down", "Swings", "Colors", "SwingDown", "SwingDown", kRed,
       kRed},
      {"ReferenceColorCombo", "reference", "Swings", "Colors", "ReferenceSwing", "ReferenceSwing",
       kGray, kGray},
      {"ColorBarIncreasingCombo", "Increasing", "Color Bars", "Colors", "ColorBarIncreasing",
       "ColorBarIncreasing", kOlive, kOlive},
      {"ColorBarDecreasingCombo", "Decreasing", "Color Bars", "Colors", "ColorBarDecreasing",
       "ColorBarDecreasing", kBlue, kBlue},
      {"ColorBarBackgroundCombo", "Background", "Color Bars", "Colors", "ColorBarBackground",
       "ColorBarBackground", kSilver, kSilver},
      {"CandleUpCombo", "Up", "Candlesticks", "Colors", "CandleUp", "CandleUp", kSilver, kSilver},
      {"CandleDownCombo", "Down", "Candlesticks", "Colors", "CandleDown", "CandleDown", kBlack,
       kBlack},
      // "2 or B" reads aqua when unset but "Defaults" makes it yellow.
      {"W2_1_ColorCombo", "2 or B", "Wave Bands", "WaveBand", "w2color1", "w2color1", kAqua,
       kYellow},
      {"W3_1_ColorCombo", "3", "Wave Bands", "WaveBand", "w3color1", "w3color1", kYellow, kYellow},
      {"W3_2_ColorCombo", "3", "Wave Bands", "WaveBand", "w3color2", "w3color2", kAqua, kAqua},
      {"W3_3_ColorCombo", "3", "Wave Bands", "WaveBand", "w3color3", "w3color3", kFuchsia,
       kFuchsia},
      {"W4_1_ColorCombo", "4", "Wave Bands", "WaveBand", "w4color1", "w4color1", kAqua, kAqua},
      {"W5_1_ColorCombo", "5", "Wave Bands", "WaveBand", "w5color1", "w5color1", kYellow, kYellow},
      {"W5_2_ColorCombo", "5", "Wave Bands", "WaveBand", "w5color2", "w5color2", kAqua, kAqua},
      {"W5_3_ColorCombo", "5", "Wave Bands", "WaveBand", "w5color3", "w5color3", kFuchsia,
       kFuchsia},
      {"WC_1_ColorCombo", "C", "Wave Bands", "WaveBand", "wCcolor1", "wCcolor1", kYellow, kYellow},
      {"WC_2_ColorCombo", "C", "Wave Bands", "WaveBand", "wCcolor2", "wCcolor2", kAqua, kAqua},
      {"WC_3_ColorCombo", "C", "Wave Bands", "WaveBand", "wCcolor3", "wCcolor3", kFuchsia,
       kFuchsia},
  }};
  return kSettings;
}

TChartColors ReadChartColors(const std::string& iniPath) {
  IniFile ini(iniPath);
  TChartColors colors{};
  const auto& settings = ChartColorSettings();
  for (int i = 0; i < kChartColorCount; ++i)
    colors[i] = ini.ReadInteger(settings[i].Section, settings[i].ReadKey, settings[i].Default);
  return colors;
}

// Colours equal to their defaults are written too, so after one save a changed Default in the
// table no longer affects that file.
void WriteChartColors(const std::string& iniPath, const TChartColors& colors) {
  IniFile ini(iniPath);
  const auto& settings = ChartColorSettings();
  for (int i = 0; i < kChartColorCount; ++i)
    ini.WriteInteger(settings[i].Section, settings[i].WriteKey, colors[i]);
  // Called once, after all rows have been set.
  ini.UpdateFile();
}

TChartColors ResetChartColors() {
  TChartColors colors{};
  const auto& settings = ChartColorSettings();
  // Differs from the missing-key colours in one row only: "2 or B" gets yellow here, not aqua.
  for (int i = 0; i < kChartColorCount; ++i) colors[i] = settings[i].Reset;
  return colors;
}

const std::vector<TNamedColor>& NamedColors() {
  static const std::vector<TNamedColor> kColors = {
      {"Black", 0x000000},  {"Maroon", 0x000080}, {"Green", 0x008000}, {"Olive", 0x008080},
      {"Navy", 0x800000},   {"Purple", 0x800080}, {"Teal", 0x808000},  {"Gray", 0x808080},
      {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},    {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
      {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00}, {"White", 0xFFFFFF},
  };
  return kColors;
}

// The match is on the whole integer, top byte included. Black is found at index 0, so test whether
// the result holds a value, not whether it is nonzero.
std::optional<int> NamedColorIndex(int32_t color) {
  const auto& list = NamedColors();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].Color == color) return static_cast<int>(i);
  return std::nullopt;
}

std::string ColorCaption(int32_t color) {
  if (const auto i = NamedColorIndex(color)) return NamedColors()[static_cast<size_t>(*i)].Name;
  // Unsigned, so that the shifts also work on a negative value. For 1193046 (0x123456) the bytes
  // from the lowest up are 0x56, 0x34 and 0x12, giving "Custom (86, 52, 18)"; a top byte would not
  // show.
  const uint32_t c = static_cast<uint32_t>(color);
  return "Custom (" + std::to_string(c & 0xFF) + ", " + std::to_string((c >> 8) & 0xFF) + ", " +
         std::to_string((c >> 16) & 0xFF) + ")";
}

}  // namespace vx
