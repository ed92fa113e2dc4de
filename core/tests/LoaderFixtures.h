// A scripted stand-in for the market data library and a plain bar list, for the loader's tests.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/chart/Bars.h"
#include "core/chart/MktLibrary.h"
#include "core/chart/Mktdata.h"
#include "platform/testsupport/TempDir.h"

namespace vx::loadertest {

// What the stand-in reports and what it was asked.
struct FakeLibrary {
  int32_t openResult = 0;          // MktFileOpen's result; the bar count when positive
  TMktInfoRec reported{};          // copied into the caller's record field by field (see Open)
  bool leaveOutputsAlone = false;  // a reader that fills nothing but the count
  std::vector<TMktBarRec> records;
  std::function<void()> onRead;  // runs at every MktReadBar

  int opens = 0, reads = 0, closes = 0;
  bool open = false;
  std::string type, dir, name;
  TMktInfoRec seen{};  // the caller's record as the open found it
};

FakeLibrary& Fake();
void ResetFake();
const TMktLibraryCalls& FakeCalls();

// n daily records from day firstDay at 16:00, close 10 + index (index 0..n-1), volume 1000 + index.
std::vector<TMktBarRec> DailyRecords(int n, double firstDay);

class VectorBarList : public TBarLoadTarget {
 public:
  TTickBarOptions options;
  std::vector<std::unique_ptr<TBar>> bars;
  char periodicity = 0;
  int32_t priceFormat = -99;
  int32_t capacity = -1;
  int drops = 0;
  int throwAt = 0;  // throws when this many bars are held and one more comes (0: never)

  TTickBarOptions TickBarOptions() const override { return options; }
  void DropBars() override;
  void SetPeriodicity(char letter, int32_t format) override;
  void SetCapacity(int32_t count) override { capacity = count; }
  void AddLoadedBar(const TBar& bar) override;
};

// Another program writing a file: a child process that holds a write lock on it (a record
// lock of its process) until Stop or the end of the object.
class WriterProcess {
 public:
  explicit WriterProcess(const std::string& path);
  ~WriterProcess() { Stop(); }
  WriterProcess(const WriterProcess&) = delete;
  WriterProcess& operator=(const WriterProcess&) = delete;
  bool Locked() const { return locked_; }
  void Stop();

 private:
  int pid_ = -1;
  int done_ = -1;
  bool locked_ = false;
};

}  // namespace loadertest
