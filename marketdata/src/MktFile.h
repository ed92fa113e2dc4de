// The reader base: one reader per vendor format derives from it.
#pragma once

#include <cstdint>
#include <string>

#include "marketdata/src/DataTypes.h"
#include "marketdata/src/DiskItem.h"
#include "marketdata/include/ostrel4.h"

namespace vx::mkt {

class MktFile : public File {
 public:
  explicit MktFile(const TMktDataTypeRow& row);
  ~MktFile() override = default;

  // Opens the item, fills Info and returns the bar count or a negative result. It counts the
  // bars and returns to the first one, so ReadBar starts at the first bar.
  virtual int32_t Open(const std::string& dir, const std::string& name) = 0;
  // Opens the item with only a part of it to deliver (MktFileOpenPart): the part's bar count or
  // a negative result. This one opens the whole item and reads over the bars before the part.
  virtual int32_t OpenPart(const std::string& dir, const std::string& name, int32_t part,
                           int32_t count, double fromDate);
  // The next bar of the item, or of the part it was opened with.
  bool Next(TMktBarRec* bar);
  virtual int32_t Reserved() { return 0; }
  // Hands every item of the folder to ItemProc: 0 at the end, -15 when the callback stopped.
  virtual int32_t ItemList(const std::string& dir);
  virtual bool AcceptItem(const std::string& /*entryName*/) { return true; }
  virtual bool ReadBar(TMktBarRec* /*bar*/) { return false; }
  virtual int32_t PriceDecimals() { return 0; }
  virtual double ScalePrice(double value) { return value; }
  virtual void RestorePosition();

  // The text lines the open left out for one reason (TMktLeftOut): lines whose fields do not
  // all read (a file cut in the middle of its last line, a line of rubbish), lines dated before
  // the line kept before them, lines dated as it. first holds the 1-based line numbers of the
  // first of them (0 past the count), last that of the last one.
  static constexpr int32_t kNamedLines = 3;
  struct LeftOut {
    int32_t count = 0;
    int64_t first[kNamedLines] = {};
    int64_t last = 0;
  };
  virtual LeftOut LeftOutLines(int32_t /*reason*/) { return {}; }

  void SetInfo(TMktInfoRec* info) { Info = info ? info : &ownInfo_; }
  void SetItemProc(TMktItemListProc proc) { ItemProc = proc; }
  void SetListBySymbol(bool on) { ListBySymbol = on; }
  const TMktDataTypeRow& Row() const { return *DataType; }

  // The folder walk shared by the readers that list plain files.
  int32_t ScanItemList(const std::string& dir, bool stripForDisplay, bool stripForKey);
  // Copies both texts (at most 255 characters each) and calls ItemProc: false when it said stop.
  bool OfferItem(const std::string& display, const std::string& key);
  // Fills a bar: the date-time is date + time (each widened to double), the values as given.
  static void EmitBar(TMktBarRec* bar, float date, float time, float open, float high, float low,
                      float close, float volume, float openInterest);

 protected:
  void SavePosition() { DataStart = Tell(); }
  // The part holds count bars from here on: Next stops after them.
  void LimitToPart(int32_t count) { partLeft_ = count; }

  const TMktDataTypeRow* DataType;
  TMktInfoRec* Info;
  TMktItemListProc ItemProc = nullptr;
  bool ListBySymbol = false;
  char DisplayBuf[256] = {};
  char KeyBuf[256] = {};
  std::string Mask;
  int32_t RecordSize = 0;
  int32_t VendorFormat = 0;
  double PriceScale = 1.0;
  int32_t BarCount = 0;
  int64_t DataStart = 0;

 private:
  TMktInfoRec ownInfo_{};  // stands in for Info while no caller record is given
  int32_t partLeft_ = -1;  // bars the part still holds; -1 without a part
  bool pending_ = false;   // bar_ was read ahead and is the next one
  TMktBarRec bar_{};
};

}  // namespace mkt
