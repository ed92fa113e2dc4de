// The tools' option sets: any desk file read by a section's constructor, and the list or record
// saved and read again. The lists keep their row counts, a saved row reads back ticked or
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

  // One set or record an input, picked by the input's length: read by its constructor, saved
  // and read again. Each input costs one section's work, and across the corpus every section is
  // read and saved (the sections share nothing, so none needs another's reading beside it).
  switch (size % 16) {
    case 0: {
      TRatioList time2 = TRatioList::CreateTime2();
      Check(time2.Count() == 18);
      Check(TRatioList::CreateTime3().Count() == 18);
      time2.SaveTime2();
      SameTicks(time2, TRatioList::CreateTime2());
      break;
    }
    case 1: {
      TRatioList fib = TRatioList::CreateFibPrice("FibPriceRetRatios");
      Check(fib.Count() == 16);
      Check(TRatioList::CreateFibPriceFrom0236("FibWave4RetW1_3").Count() == 16);
      fib.SaveToSection("FibPriceRetRatios");
      SameTicks(fib, TRatioList::CreateFibPrice("FibPriceRetRatios"));
      break;
    }
    case 2: {
      TCountsList cd = TCountsList::CreateCDTimeCounts();
      Check(cd.Count() == 36);
      cd.SaveCDTimeCounts();
      SameTicks(cd, TCountsList::CreateCDTimeCounts());
      break;
    }
    case 3: {
      TCountsList prices = TCountsList::CreatePriceCounts();
      Check(prices.Count() == 36);
      prices.SavePriceCounts();
      SameTicks(prices, TCountsList::CreatePriceCounts());
      break;
    }
    case 4: {
      Check(TRatioList::CreateFibTimeAutoHHLL().Count() == 5);
      TRatioList pct = TRatioList::CreatePricePct();
      pct.SavePricePct();
      break;
    }
    case 5: {
      Check(TRatioList::CreatePTSquareAngles().Count() == 12);
      TRatioList angles = TRatioList::CreateRetAngle();
      angles.SaveRetAngle();
      break;
    }
    case 6: {
      Check(TRatioList::CreateCT2().Count() == 18);
      TRatioList gann = TRatioList::CreateGann();
      Check(gann.Count() == 18);
      for (int i = 0; i < gann.Count(); ++i) Check(gann.Items(i).Value == gann.Items(i).Value);
      gann.SaveGann();
      break;
    }
    case 7: {
      TRatioList square = TRatioList::CreatePTSquare();
      Check(square.Count() == 0);
      square.SavePTSquare();
      break;
    }
    case 8: {
      TAndrewsOptions andrews;
      Check(andrews.UpperLineCount >= 0 && andrews.LowerLineCount >= 0);
      andrews.Save();
      Check(TAndrewsOptions().AutoSchiff == andrews.AutoSchiff);
      break;
    }
    case 9: {
      TBabsonOptions babson;
      Check(babson.DivisionLineCount >= 0);
      babson.Save();
      break;
    }
    case 10: {
      ReadDeskFloat("CPP", "BinSize", 0.25);
      TRegressionOptions regression;
      regression.Save();
      break;
    }
    case 11: {
      TTrendOptions trend;
      trend.Save();
      // What the save did not change reads back as it read, whatever it holds (a carriage
      // return at an end of the value, blanks inside quotes).
      Check(TTrendOptions().Extension == trend.Extension);
      break;
    }
    case 12: {
      TParallelOptions parallel;
      parallel.Save();
      Check(TParallelOptions().NewLine == parallel.NewLine);
      break;
    }
    case 13: {
      TDateFileOptions dates;
      dates.Save();
      break;
    }
    case 14: {
      TBarLabelOptions labels;
      labels.Save();
      break;
    }
    default: {
      TCycleAccordionOptions accordion;
      accordion.Save();
      break;
    }
  }
  // The next input's file is another: nothing of this one is kept (nor taken for a leak).
  inistore::Forget(desk);
  SetMessagePrompt(nullptr);
  return 0;
}
