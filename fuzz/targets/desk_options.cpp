// The tools' option sets: any desk file read by every section's constructor, and a list or
// record saved and read again. The lists keep their row counts, a saved row reads back ticked or
// not as it was, and what did not read is reported, never thrown.
#include <cstdlib>
#include <string>

#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxdesk.h"
#include "fuzz/FuzzSupport.h"
#include "platform/ini/IniStore.h"

namespace vx {

namespace {

// Messages go nowhere (the warnings of values that do not read).
struct Quiet : TMessagePrompt {
  void MessageBox(const std::string&) override {}
  int MessageDialog(const std::string&, int) override { return mrCancel; }
};

void Check(bool ok) {
  if (!ok) std::abort();
}

template <class List>
void SameTicks(const List& a, const List& b) {
  Check(a.Count() == b.Count());
  for (int i = 0; i < a.Count(); ++i) Check(a.Items(i).Enabled == b.Items(i).Enabled);
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // Nothing but this run writes the file: what its times say of it holds at once.
  static const inistore::TSettledFiles settled;
  static Quiet quiet;
  SetMessagePrompt(&quiet);
  vxfuzz::RunFolder folder;
  const std::string desk =
      folder.Write("VxDesk.Ini", std::string_view(reinterpret_cast<const char*>(data), size));
  SetRootFolder(folder.Path() + "/");

  TRatioList time2 = TRatioList::CreateTime2();
  Check(time2.Count() == 18);
  Check(TRatioList::CreateTime3().Count() == 18);
  Check(TRatioList::CreateCT2().Count() == 18);
  Check(TRatioList::CreateFibTimeAutoHHLL().Count() == 5);
  TRatioList gann = TRatioList::CreateGann();
  Check(gann.Count() == 18);
  for (int i = 0; i < gann.Count(); ++i) Check(gann.Items(i).Value == gann.Items(i).Value);
  TRatioList fib = TRatioList::CreateFibPrice("FibPriceRetRatios");
  Check(fib.Count() == 16);
  Check(TRatioList::CreateFibPriceFrom0236("FibWave4RetW1_3").Count() == 16);
  TRatioList square = TRatioList::CreatePTSquare();
  Check(square.Count() == 0);
  TRatioList pct = TRatioList::CreatePricePct();
  TRatioList angles = TRatioList::CreateRetAngle();
  Check(TRatioList::CreatePTSquareAngles().Count() == 12);
  TCountsList cd = TCountsList::CreateCDTimeCounts();
  TCountsList prices = TCountsList::CreatePriceCounts();
  Check(cd.Count() == 36 && prices.Count() == 36);
  TAndrewsOptions andrews;
  Check(andrews.UpperLineCount >= 0 && andrews.LowerLineCount >= 0);
  TBabsonOptions babson;
  Check(babson.DivisionLineCount >= 0);
  TRegressionOptions regression;
  TTrendOptions trend;
  TParallelOptions parallel;
  TDateFileOptions dates;
  TBarLabelOptions labels;
  TCycleAccordionOptions accordion;
  ReadDeskFloat("CPP", "BinSize", 0.25);

  // Saved and read again: one set or record an input (picked by its length, so that each input
  // costs one save and every save is reached across the corpus).
  switch (size % 16) {
    case 0:
      time2.SaveTime2();
      SameTicks(time2, TRatioList::CreateTime2());
      break;
    case 1:
      fib.SaveToSection("FibPriceRetRatios");
      SameTicks(fib, TRatioList::CreateFibPrice("FibPriceRetRatios"));
      break;
    case 2:
      cd.SaveCDTimeCounts();
      SameTicks(cd, TCountsList::CreateCDTimeCounts());
      break;
    case 3:
      prices.SavePriceCounts();
      SameTicks(prices, TCountsList::CreatePriceCounts());
      break;
    case 4:
      pct.SavePricePct();
      break;
    case 5:
      angles.SaveRetAngle();
      break;
    case 6:
      gann.SaveGann();
      break;
    case 7:
      square.SavePTSquare();
      break;
    case 8:
      andrews.Save();
      Check(TAndrewsOptions().AutoSchiff == andrews.AutoSchiff);
      break;
    case 9:
      babson.Save();
      break;
    case 10:
      regression.Save();
      break;
    case 11: {
      trend.Save();
      // A carriage return inside a value cannot be written as it is: the settings engine writes
      // a space in its place, so the line structure of the file holds.
      std::string extension = trend.Extension;
      for (char& c : extension)
        if (c == '\r') c = ' ';
      Check(TTrendOptions().Extension == extension);
      break;
    }
    case 12:
      parallel.Save();
      Check(TParallelOptions().NewLine == parallel.NewLine);
      break;
    case 13:
      dates.Save();
      break;
    case 14:
      labels.Save();
      break;
    default:
      accordion.Save();
      break;
  }
  // The next input's file is another: nothing of this one is kept (nor taken for a leak).
  inistore::Forget(desk);
  SetMessagePrompt(nullptr);
  return 0;
}
