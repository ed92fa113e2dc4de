// Series of single-precision values copied from a run of a chart's bars: the buffers handed to
// the indicator library. Elements are 1-based.
#pragma once

#include <cstdint>
#include <vector>

namespace vx {

class TChart;

// 0 open, 1 high, 2 low, 3 close, 4 open interest, 5 volume, 6 (high+low)/2, 7 (high+low+close)/3;
// any other value reads the open.
using TPriceType = uint8_t;
enum : TPriceType {
  ptOpen = 0,
  ptHigh = 1,
  ptLow = 2,
  ptClose = 3,
  ptOpenInterest = 4,
  ptVolume = 5,
  ptMidpoint = 6,
  ptTypical = 7
};

// The value of one price type of a bar of the chart (clamped bar index).
float PriceOfBar(const TChart& chart, int32_t barIndex, TPriceType type);

class TVxArray {
 public:
  explicit TVxArray(int32_t count);
  virtual ~TVxArray() = default;

  // At most Count + 1 (no valid element).
  virtual void SetFirstValid(int32_t index);
  bool NoValidData() const { return Count == 0 || FirstValid == Count + 1; }

  int32_t Capacity = 0;
  int32_t AllocatedBytes = 0;
  int32_t Count = 0;
  int32_t FirstValid = 1;
  int32_t StartBar = 1;
};

class TPriceArray : public TVxArray {
 public:
  explicit TPriceArray(int32_t count);
  TPriceArray(const TChart& chart, int32_t count, int32_t startBar, TPriceType type);

  // Element i := the type's value of bar StartBar + i - 1 (bars past either end repeat the end).
  void Fill(const TChart& chart, int32_t startBar, TPriceType type);
  float GetValue(int32_t index) const { return Data[std::size_t(index - 1)]; }
  void SetValue(int32_t index, float value) { Data[std::size_t(index - 1)] = value; }
  float* ValuePtr(int32_t index) { return Data.data() + (index - 1); }
  // Largest or smallest element of From..To clamped to FirstValid..Count; 0 for an empty range.
  float MaxValue(int32_t from, int32_t to);
  float MinValue(int32_t from, int32_t to);

  std::vector<float> Data;
  float Max = 0, Min = 0;

 private:
  bool ClampRange(int32_t& from, int32_t& to) const;
};

// Price series of one run of bars, one for each price type from First to Last; a type outside
// that range reads the nearest series of the group.
class TPriceArrayGroup {
 public:
  TPriceArrayGroup(TPriceType first, TPriceType last, int32_t count);
  void Fill(const TChart& chart, int32_t startBar);
  float* ValuePtr(TPriceType type, int32_t index) { return Series(type).ValuePtr(index); }
  TPriceArray& Series(TPriceType type);

 private:
  TPriceType first_, last_;
  std::vector<TPriceArray> arrays_;
};

// Open, high, low and close (types 0 to 3).
class TOHLCArray : public TPriceArrayGroup {
 public:
  explicit TOHLCArray(int32_t count) : TPriceArrayGroup(ptOpen, ptClose, count) {}
  TOHLCArray(const TChart& chart, int32_t count, int32_t startBar) : TOHLCArray(count) {
    Fill(chart, startBar);
  }
};

// High, low and close (types 1 to 3).
class THLCArray : public TPriceArrayGroup {
 public:
  explicit THLCArray(int32_t count) : TPriceArrayGroup(ptHigh, ptClose, count) {}
  THLCArray(const TChart& chart, int32_t count, int32_t startBar) : THLCArray(count) {
    Fill(chart, startBar);
  }
};

// High and low (types 1 and 2).
class THLArray {
 public:
  explicit THLArray(int32_t count);
  THLArray(const TChart& chart, int32_t count, int32_t startBar);
  void Fill(const TChart& chart, int32_t startBar);
  float GetValue(TPriceType type, int32_t index) const;
  float GetHigh(int32_t index) const { return high_.GetValue(index); }
  float GetLow(int32_t index) const { return low_.GetValue(index); }

 private:
  TPriceArray high_, low_;
};

// One byte per element, the values its users give.
class TTrendArray : public TVxArray {
 public:
  explicit TTrendArray(int32_t count);
  uint8_t GetTrend(int32_t index) const { return Data[std::size_t(index - 1)]; }
  void SetTrend(int32_t index, uint8_t value) { Data[std::size_t(index - 1)] = value; }

  std::vector<uint8_t> Data;
};

}  // namespace vx
