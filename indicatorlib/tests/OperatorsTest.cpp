/*
 * Checks the element-wise operators of MktOperatorA, the reductions of MktOperatorB and the
 * ownership rules of the array types beneath the library. Outputs begin as Untouched, so a test
 * can tell an entry that was written from one left alone. Refused calls must return -1 and leave
 * the value as it was.
 */
#include "indicatorlib/include/Pennix4.h"
#include "indicatorlib/src/Series.h"
#include "indicatorlib/tests/TestSupport.h"

#include <vector>

namespace vx {

using namespace pennix_test;

TEST(OperatorA, EachKindFromStart) {
  // Every case starts at entry 1 with a = 1, 2, 3. The scale kind takes its factor from b[0]
  // although the start is 1, so b = 2, 20, 30 gives 4 and 6. The copy kind writes into b and
  // leaves out alone.
  struct Case {
    int kind;
    std::vector<float> b;
    std::initializer_list<double> out;
    std::initializer_list<double> bAfter;
  } cases[] = {
      {MKT_OPA_ADD, {10, 20, 30}, {U, 22, 33}, {10, 20, 30}},
      {MKT_OPA_SCALE, {2, 20, 30}, {U, 4, 6}, {2, 20, 30}},
      {MKT_OPA_SCALE, {0, 20, 30}, {U, 0, 0}, {0, 20, 30}},
      {MKT_OPA_COPY, {10, 20, 30}, {U, U, U}, {10, 2, 3}},
      {MKT_OPA_SUBTRACT, {10, 20, 30}, {U, -18, -27}, {10, 20, 30}},
      {MKT_OPA_RATIO, {10, 0, 4}, {U, 0, 0.75}, {10, 0, 4}},
      {MKT_OPA_SUBTRACT_CHECKED, {10, 20, 30}, {U, -18, -27}, {10, 20, 30}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::vector<float> a{1, 2, 3};
    auto out = filled(3);
    EXPECT_EQ(MktOperatorA(a.data(), c.b.data(), out.data(), 3, c.kind, 1), 0);
    expectSeries(out, c.out);
    // Guards the second array as well: a kind other than copy must not change it.
    expectSeries(c.b, c.bAfter);
  }
}

TEST(OperatorA, RatioWritesZeroForZeroDivisor) {
  const std::vector<float> a{1, 2, 3};
  std::vector<float> b{10, 0, 4};
  auto out = filled(3);
  EXPECT_EQ(MktOperatorA(a.data(), b.data(), out.data(), 3, MKT_OPA_RATIO, 0), 0);
  expectSeries(out, {0.1, 0, 0.75});
}

TEST(OperatorB, ExtremesSumAndDeviation) {
  const std::vector<float> peaks{3, 7, 7, 2}, dips{5, 2, 2};
  float value = 0;
  int index = -1;
  // Equal extremes report the first one, and the index counts from the beginning of the array, not
  // from the start: starting at 2 gives 2, not 0.
  EXPECT_EQ(MktOperatorB(peaks.data(), 4, MKT_OPB_MAX, 0, &value, &index), 0);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(MktOperatorB(peaks.data(), 4, MKT_OPB_MAX, 2, &value, &index), 0);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(MktOperatorB(dips.data(), 3, MKT_OPB_MIN, 0, &value, &index), 0);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(index, 1);
  // The sum has no index to report, so the last pointer may be null.
  EXPECT_EQ(MktOperatorB(peaks.data(), 4, MKT_OPB_SUM, 1, &value, nullptr), 0);
  EXPECT_EQ(value, 16);

  const std::vector<float> d{2, 4, 4, 4, 5, 5, 7, 9};
  // For the deviation the last pointer is an input: 0 divides by n, 1 by n - 1. The mean is 5 and
  // the squared differences add up to 32, giving 32 / 8 and 32 / 7 under the root.
  int sample = 0;
  EXPECT_EQ(MktOperatorB(d.data(), 8, MKT_OPB_STDDEV, 0, &value, &sample), 0);
  EXPECT_NEAR(value, 2.0, 1e-6);
  sample = 1;
  EXPECT_EQ(MktOperatorB(d.data(), 8, MKT_OPB_STDDEV, 0, &value, &sample), 0);
  EXPECT_NEAR(value, std::sqrt(32.0 / 7.0), 1e-6);
  // A sample of one entry has no deviation rather than a division by zero.
  EXPECT_EQ(MktOperatorB(d.data(), 8, MKT_OPB_STDDEV, 7, &value, &sample), 0);
  EXPECT_EQ(value, 0);
}

TEST(OperatorB, RejectsStartOutsideAndUnknownKind) {
  const std::vector<float> in{3, 7, 7, 2};
  for (int kind : {0, 1, 2, 3}) {
    // With four entries, start 4 is the first position past the end.
    for (int start : {-1, 4}) {
      float value = Untouched;
      int index = 0;
      EXPECT_EQ(MktOperatorB(in.data(), 4, kind, start, &value, &index), -1);
      EXPECT_EQ(value, Untouched);
    }
  }
  float value = Untouched;
  int index = 0;
  EXPECT_EQ(MktOperatorB(in.data(), 4, 4, 0, &value, &index), -1);
  EXPECT_EQ(MktOperatorB(in.data(), 4, -1, 0, &value, &index), -1);
  EXPECT_EQ(value, Untouched);
}

TEST(SeriesView, BorrowsCallerArraysAndOwnsOnlyWhatItAllocates) {
  float caller[3] = {1, 2, 3};
  {
    pennix::MktArray view(caller, 3);
    EXPECT_EQ(view.owned, 0);
    EXPECT_EQ(view.length, 3u);
    // Writes through to the caller's array, which is checked again once the view is gone.
    view.set(1, 5);
    EXPECT_EQ(view.get(1), 5);
  }  // leaving the scope must not free the caller's array
  EXPECT_EQ(caller[1], 5);

  pennix::MArray work;
  EXPECT_EQ(work.allocate(4), 0);
  EXPECT_EQ(work.owned, 1);
  work.zero(0, 4);
  EXPECT_EQ(work.get(3), 0);
  // Accepting a second allocation would lose the block already held; release() has to come first.
  EXPECT_EQ(work.allocate(4), -4);  // already owns data
  work.release();
  EXPECT_EQ(work.data, nullptr);
  EXPECT_EQ(work.length, 0u);
}

}  // namespace vx
