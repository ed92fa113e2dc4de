/*
 * Moves the options of the price-time square between the stored settings, a dialog's choices and
 * set files. The constructor turns two stored flags into one Box value and loads the three ratio
 * panels; Accept turns Box back into flags, then checks and writes the options and panels under
 * one file lock. SetName follows the panels: saving or fully loading a set fills it, and a panel's
 * change report empties it.
 */
#include "tools/gann/PTSqOptionsModel.h"

#include <filesystem>

#include "core/services/MessagePrompt.h"
#include "core/text/ComUtils.h"
#include "tools/ratiosets/RatioSetFile.h"

namespace vx {

namespace {

TRatiosPanelOptions TwelveRatios(const char* section, bool colours) {
  TRatiosPanelOptions o;
  o.RatioCount = 12;
  o.EditCount = 1;
  o.ColumnCount = 1;
  o.HasWidthControl = true;
  // Off for the angle panel, as the square tool draws its angle lines in fixed red and green.
  o.HasColorControl = colours;
  o.DecimalDigits = 3;
  o.EditWidth = 50;
  o.IniSection = section;
  o.DefaultRows = StandardRatioRows(12);
  return o;
}

}  // namespace

TPTSqOptionsModel::TPTSqOptionsModel()
    : Options(TRatioList::CreatePTSquare()),
      Horizontal(TwelveRatios("PTSquareHorizontalRatios", true)),
      Vertical(TwelveRatios("PTSquareVerticalRatios", true)),
      Angles(TwelveRatios("PTSquareAngleRatios", false)),
      SetName(Options.CurrentSet) {
  // PricePerBar wins if both flags are stored; with neither, the mouse draws the box.
  Box = Options.PricePerBar     ? TBox::PricePerBar
        : Options.SpecifiedRatio ? TBox::UserDefined
                                 : TBox::DrawBox;
  for (TRatiosPanelModel* panel : {&Horizontal, &Vertical, &Angles}) {
    // Loading comes before the hook is set, so it cannot empty the name just taken from Options.
    // The hook holds this model's address, so the model must stay where it was built.
    panel->LoadFromIni();
    panel->OnChange = [this] { SetName.clear(); };
  }
}

TPTSqOptionsModel::TEnabling TPTSqOptionsModel::Enabling() const {
  TEnabling e;
  switch (Box) {
    case TBox::UserDefined:
      e.Reflect = e.PricePerBar = false;
      break;
    case TBox::DrawBox:
      e.Up = e.Down = e.Price = e.Time = e.PricePerBar = false;
      break;
    case TBox::PricePerBar:
      e.Price = e.Time = e.Reflect = false;
      break;
  }
  return e;
}

void TPTSqOptionsModel::SetAll(bool checked) {
  for (TRatiosPanelModel* panel : {&Horizontal, &Vertical, &Angles}) panel->SetAll(checked);
}

void TPTSqOptionsModel::SaveSet(const std::string& path) {
  Horizontal.WriteSetFile(SiblingSetFile(path, "pth"));
  Vertical.WriteSetFile(SiblingSetFile(path, "ptv"));
  Angles.WriteSetFile(SiblingSetFile(path, "pta"));
  SetName = FileNameWithoutExt(path);
}

bool TPTSqOptionsModel::LoadSet(const std::string& path) {
  const std::pair<TRatiosPanelModel*, const char*> parts[] = {
      {&Horizontal, "pth"}, {&Vertical, "ptv"}, {&Angles, "pta"}};
  bool whole = true;
  std::string missing;
  for (const auto& [panel, extension] : parts) {
    const std::string file = SiblingSetFile(path, extension);
    // A failed panel does not stop the others from loading. The message names only files that do
    // not exist; an unreadable one just makes the result false.
    if (panel->ReadSetFile(file)) continue;
    whole = false;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
      missing += (missing.empty() ? "" : ", ") + std::filesystem::path(file).filename().string();
  }
  if (!missing.empty())
    ShowMessageBox(MissingSetFilesText(FileNameWithoutExt(path), missing));
  // A set read in part is not that set: the name stays off the dialog.
  if (whole) SetName = FileNameWithoutExt(path);
  return whole;
}

std::string MissingSetFilesText(const std::string& set, const std::string& files) {
  return "The set \"" + set + "\" has no " + files + ": those ratios are left as they were.";
}

std::optional<TRefusal> TPTSqOptionsModel::Accept() {
  for (const int32_t n : {Options.Price, Options.Time, Options.PricePerTick})
    if (n < kMinNumber || n > kMaxNumber)
      return TRefusal{"Price, time and price per bar must be whole numbers from 1 to 9999."};
  Options.SpecifiedRatio = Box == TBox::UserDefined;
  Options.PricePerBar = Box == TBox::PricePerBar;
  // The stored name is cut to 31 characters: a 40-character name loses its last 9 here, while
  // SetName keeps them.
  Options.CurrentSet = SetName.substr(0, 31);
  // Nothing is written when a row changed here was changed by another program as well.
  TDeskFileLock lock;
  for (const TRatiosPanelModel* panel : {&Horizontal, &Vertical, &Angles})
    if (!panel->CheckAgainstStored()) return TRefusal{};
  if (!Options.SavePTSquare()) return TRefusal{};
  bool saved = true;
  // SaveToIni stands before && so that a panel is still written after an earlier one failed.
  for (TRatiosPanelModel* panel : {&Horizontal, &Vertical, &Angles})
    saved = panel->SaveToIni() && saved;
  if (!saved) return TRefusal{};
  return std::nullopt;
}

}  // namespace vx
