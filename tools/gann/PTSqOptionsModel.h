// "Squaring Price and Time" without its window: how the box is sized (user defined price and
// time, drawn by the mouse, or a price per bar) with the controls each choice enables, the
// switches of [PTSquareOptions], and the horizontal, vertical and angle ratios of three 12-row
// panels, kept together as a set of three files (.pth, .ptv, .pta).
#pragma once

#include <optional>
#include <string>

#include "core/services/Refusal.h"
#include "core/settings/Vxdesk.h"
#include "tools/ratiosets/RatiosPanelModel.h"

namespace vx {

class TPTSqOptionsModel {
 public:
  static constexpr int kHelpContext = 6050;
  static constexpr int kMinNumber = 1, kMaxNumber = 9999;
  enum class TBox { UserDefined, DrawBox, PricePerBar };
  // The controls the choices enable.
  struct TEnabling {
    bool PriceBy = true, Up = true, Down = true, Ticks = true, Whole = true, Price = true,
         Time = true, Reflect = true, PricePerBar = true;
  };

  TPTSqOptionsModel();  // reads the options and the three panels

  TRatioList Options;  // BoxOnly is written back as read
  TRatiosPanelModel Horizontal, Vertical, Angles;
  TBox Box = TBox::DrawBox;
  std::string SetName;  // the set last loaded or saved; any row change empties it

  void SetBox(TBox box) { Box = box; }
  TEnabling Enabling() const;
  void SetAll(bool checked);
  // The set's three files beside Path (its extension replaced); Save throws
  // std::runtime_error. Loading leaves a panel whose file is missing or unreadable as it is,
  // names the missing files in one message and takes the set's name only when all three read
  // (false otherwise).
  void SaveSet(const std::string& path);
  bool LoadSet(const std::string& path);
  // Refused with a message for a number outside 1 to 9999 (else written).
  [[nodiscard]] std::optional<TRefusal> Accept();

  static const char* SetFilter() { return "Price Time Square Options|*.pth"; }
};

// The message of a set whose files are missing: The set "box" has no box.pta: ...
std::string MissingSetFilesText(const std::string& set, const std::string& files);

}  // namespace vx
