// The colours of chart drawing kept in VX.INI: background and bars, period colours, swing lines,
// colour bars, candlesticks ([Colors]) and the end-of-wave price bands ([WaveBand]). Colours are
// Windows colour integers (0x00BBGGRR).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vx {

struct TChartColorSetting {
  const char* Control;   // the drop-down's name
  const char* Label;     // its label ("Background", "2 or B", ...)
  const char* Group;     // the box it sits in
  const char* Section;   // "Colors" or "WaveBand"
  const char* ReadKey;
  const char* WriteKey;  // the same key in another case for "SwingUp"
  int32_t Default;       // when the key is missing
  int32_t Reset;         // what "Defaults" puts in
};

constexpr int kChartColorCount = 23;
using TChartColors = std::array<int32_t, kChartColorCount>;

// The 23 settings (twelve of [Colors], eleven of [WaveBand]) in the dialog's order.
const std::array<TChartColorSetting, kChartColorCount>& ChartColorSettings();

// Every key with its default from the settings file (keys match without regard to case).
TChartColors ReadChartColors(const std::string& iniPath);
// Writes every key; throws std::runtime_error when the file cannot be written.
void WriteChartColors(const std::string& iniPath, const TChartColors& colors);
// The "Defaults" column.
TChartColors ResetChartColors();

// The colours the drop-downs list by name.
struct TNamedColor {
  const char* Name;
  int32_t Color;
};
const std::vector<TNamedColor>& NamedColors();
// The named colour's place in the list; nothing for another colour.
std::optional<int> NamedColorIndex(int32_t color);
// The colour's name, or for another colour its red, green and blue: "Custom (86, 52, 18)".
std::string ColorCaption(int32_t color);

}  // namespace vx
