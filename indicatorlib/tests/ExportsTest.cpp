/*
 * Calls the exported indicator functions and checks the contract around their numbers: the return
 * code, which arrays get written, and how much memory is asked for. Output arrays start out filled
 * with Untouched, so a refused call that wrote something gives itself away. The global operator
 * new is replaced here, and two variables beside it let a test force allocations to fail (expected
 * answer -4) or read the largest request made. Both are shared by the whole program, so a test
 * sets them just before the call it watches and reads or clears them right after. Bad arguments
 * are expected to answer -1.
 */
#include "indicatorlib/include/Pennix4.h"
#include "indicatorlib/tests/TestSupport.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace vx {

using namespace pennix_test;

}  // namespace vx

// C linkage keeps the name unmangled, so the linker can match it with a function compiled as C.
// The export test expects it to answer 1.
extern "C" int pennix_call_from_c(void);

// The address sanitizer replaces operator new itself: the tests that make it fail are skipped
// under it (GCC and clang say so in their own ways).
#if defined(__SANITIZE_ADDRESS__)
#define VX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature query has an #if of its own because a preprocessor that lacks __has_feature could
// not parse the query in the same condition as the defined() test.
#define VX_ADDRESS_SANITIZER 1
#endif
#endif

// The replaced operator new below pairs with the replaced deletes; GCC cannot see that.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace vx {

namespace {

// Lets one test make every allocation fail, to see the library answer -4.
bool failAllocations = false;
// The largest single allocation asked for since a test last set it to 0.
std::size_t largestAllocation = 0;

}  // namespace

}  // namespace vx

// Replaces the global operator new for the whole program, so vectors, strings and the test
// framework pass through it as well. The failure flag is looked at first: a request refused that
// way leaves largestAllocation as it was. Array new ends up here too, since its default form calls
// this one.
void* operator new(std::size_t size) {
  if (vx::failAllocations) throw std::bad_alloc();
  vx::largestAllocation = std::max(vx::largestAllocation, size);
  // malloc(0) may return null, which would look like exhausted memory, while operator new has to
  // return a usable pointer even for size 0. Asking for 1 byte settles that.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc and so must go back through free. The sized
// form is replaced as well because compilers may call it wherever the size is known.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace vx {

TEST(Exports, SharedLibraryExportsTheTwelveNames) {
  // The variable must name the directory that holds bin/. Without it the test stops here, since
  // building a std::string from a null pointer is undefined.
  const char* root = std::getenv("VX_ROOT_DIR");
  ASSERT_NE(root, nullptr);
  const std::string path = std::string(root) + "/bin/libPennix4.so";
  // RTLD_NOW resolves the library's function references at load time, so a missing symbol fails
  // here with a dlerror text instead of at a later call. RTLD_LOCAL keeps its names out of the
  // lookups of other libraries.
  void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  for (const char* name : {"MktBollinger", "MktHVR", "MktRegression", "MktOperatorA",
                           "MktOperatorB", "MktFormFill", "MktIndicatorA", "MktIndicatorB",
                           "MktIndicatorC", "MktIndicatorD", "MktIndicatorE", "MktIndicatorG"})
    EXPECT_NE(dlsym(lib, name), nullptr) << name;
  // The kernels stay inside the library.
  EXPECT_EQ(dlsym(lib, "_ZN6pennix3smaEPfPKfiii"), nullptr);
  // These strings are the mangled forms of pennix::sma and pennix::ema taking (float*, const
  // float*, int, int, int). They have to follow the signatures, because dlsym also answers null
  // for a name that exists nowhere.
  EXPECT_EQ(dlsym(lib, "_ZN6pennix3emaEPfPKfiii"), nullptr);

  using OperatorB = int (*)(const float*, int, int, int, float*, int*);
  // dlsym returns an untyped address, so the compiler cannot compare this function type with the
  // real one. It must be changed by hand together with the exported signature.
  auto call = reinterpret_cast<OperatorB>(dlsym(lib, "MktOperatorB"));
  ASSERT_NE(call, nullptr);
  // The maximum 7 stands at entries 1 and 2, and index 1 is expected, so a tie goes to the earlier
  // entry. The starting values 0 and -1 differ from the expected answers, so a call that stored
  // nothing would fail the checks.
  const float in[4] = {3, 7, 7, 2};
  float value = 0;
  int index = -1;
  EXPECT_EQ(call(in, 4, MKT_OPB_MAX, 0, &value, &index), 0);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(index, 1);
  // The pointer in call is not to be used after this, as the library may be unmapped.
  dlclose(lib);

  EXPECT_EQ(pennix_call_from_c(), 1);
}

namespace {

// Five input-output series of n entries, all Untouched, and a call over them.
struct Arrays {
  std::vector<float> a, b, c, d, e, f;
  explicit Arrays(int n)
      : a(filled(n)), b(filled(n)), c(filled(n)), d(filled(n)), e(filled(n)), f(filled(n)) {}
  // Compares by value, which requires Untouched to be equal to itself; a NaN would make every
  // array look written. The loop goes over addresses because an initializer list of the vectors
  // themselves would copy them.
  bool untouched() const {
    for (const auto* v : {&a, &b, &c, &d, &e, &f})
      for (float x : *v)
        if (x != Untouched) return false;
    return true;
  }
};

using Call = std::function<int(Arrays&, int count, int start)>;

// Pairs a call with the name that SCOPED_TRACE prints, so that a failure inside the shared loop
// tells which export it belongs to.
struct Export {
  const char* name;
  Call call;
};

// One representative kind of each export with valid lengths; count and start vary.
std::vector<Export> representativeCalls() {
  // Each lambda fixes the kind and the lengths, so a refusal in the test below can only come from
  // count or start. The array a serves as the input series, repeated where an export wants
  // several, and the outputs go to other members so that they do not overwrite it.
  return {
      {"MktBollinger",
       [](Arrays& x, int n, int s) {
         return MktBollinger(x.a.data(), x.a.data(), x.a.data(), x.b.data(), x.c.data(), x.d.data(),
                             x.e.data(), x.f.data(), n, 0, 2, 2, 2, 2, 2, s);
       }},
      {"MktOperatorA",
       [](Arrays& x, int n, int s) {
         return MktOperatorA(x.a.data(), x.b.data(), x.c.data(), n, 0, s);
       }},
      {"MktFormFill",
       [](Arrays& x, int n, int s) {
         // Kind 2 is expected to accept a null third series, so this entry also guards against a
         // null check that covers more kinds than it should.
         return MktFormFill(x.a.data(), x.b.data(), nullptr, x.c.data(), n, 2, 2, s);
       }},
      {"MktIndicatorA",
       [](Arrays& x, int n, int s) {
         return MktIndicatorA(x.a.data(), x.b.data(), n, MKT_IA_RSI, 2, 0, 0, s);
       }},
      {"MktIndicatorB",
       [](Arrays& x, int n, int s) {
         return MktIndicatorB(x.a.data(), x.b.data(), x.c.data(), n, MKT_IB_MACD, 0, 2, 3, 2, s);
       }},
      {"MktIndicatorC",
       [](Arrays& x, int n, int s) {
         return MktIndicatorC(x.a.data(), x.a.data(), x.a.data(), x.b.data(), n, MKT_IC_CCI, 2, 0,
                              0, s);
       }},
      {"MktIndicatorD",
       [](Arrays& x, int n, int s) {
         return MktIndicatorD(x.a.data(), x.a.data(), x.a.data(), x.b.data(), x.c.data(), n,
                              MKT_ID_SLOW_STOCH, 2, 2, 2, 0, s);
       }},
      {"MktIndicatorE",
       [](Arrays& x, int n, int s) {
         return MktIndicatorE(x.a.data(), x.a.data(), x.a.data(), x.a.data(), x.b.data(),
                              x.c.data(), n, MKT_IE_COMPOSITE, 2, 2, 2, s);
       }},
      {"MktIndicatorG",
       [](Arrays& x, int n, int s) {
         // The two values are passed by address, so they need to be variables; as locals they live
         // until the call has returned.
         const float up = 0.1f, down = 0.1f;
         return MktIndicatorG(x.a.data(), x.a.data(), x.a.data(), x.b.data(), x.c.data(),
                              x.d.data(), &up, &down, n, 0, 2, 0, 2, s);
       }},
  };
}

}  // namespace

TEST(Exports, BadCountOrStartAnswersMinusOneAndWritesNothing) {
  for (const auto& e : representativeCalls()) {
    SCOPED_TRACE(e.name);
    // One case for each bound: a negative count, a negative start, and a start equal to the count.
    // With 6 entries the valid starts are 0 to 5, so 6 is the first one refused.
    for (auto [count, start] : {std::pair{-1, 0}, std::pair{6, -1}, std::pair{6, 6}}) {
      Arrays x(6);
      EXPECT_EQ(e.call(x, count, start), -1) << count << " " << start;
      EXPECT_TRUE(x.untouched());
    }
    Arrays x(6);
    // An empty series is no error: count 0 with start 0 answers 0 although start is not below
    // count, and nothing may be written. A start check that ran before the test for count 0 would
    // turn this into -1.
    EXPECT_EQ(e.call(x, 0, 0), 0);
    EXPECT_TRUE(x.untouched());
    // A valid call over the same arrays does write.
    for (auto& v : x.a) v = 1.0f;
    EXPECT_GE(e.call(x, 6, 1), 0);
  }
}

// Nulls an input in some calls and an output in others while the count stays valid. The shared out
// array is checked once at the end, so a write by one of the calls that receive it shows up there.
TEST(Exports, NullArraysAnswerMinusOne) {
  std::vector<float> a(5, 1.0f), out = filled(5);
  float* none = nullptr;
  EXPECT_EQ(MktIndicatorA(none, out.data(), 5, MKT_IA_RSI, 2, 0, 0, 0), -1);
  EXPECT_EQ(MktIndicatorA(a.data(), none, 5, MKT_IA_RSI, 2, 0, 0, 0), -1);
  EXPECT_EQ(MktIndicatorC(a.data(), none, a.data(), out.data(), 5, MKT_IC_ADX, 2, 2, 0, 0), -1);
  EXPECT_EQ(MktOperatorA(a.data(), none, out.data(), 5, MKT_OPA_ADD, 0), -1);
  EXPECT_EQ(MktOperatorB(a.data(), 5, MKT_OPB_MAX, 0, nullptr, nullptr), -1);
  EXPECT_EQ(MktHVR(none, out.data(), 5, 2, 3, 0), -1);
  EXPECT_EQ(MktIndicatorD(a.data(), a.data(), a.data(), a.data(), none, 5, MKT_ID_CANDLES, 0, 200,
                          75, 1, 0),
            -1);
  // One variable can stand in for the three results because the call is expected to be refused,
  // and its value is not read afterwards.
  float v;
  EXPECT_EQ(MktRegression(none, 3, 0, &v, &v, &v), -1);
  expectSeries(out, {U, U, U, U, U});
}

TEST(Exports, LengthsBelowTheMinimumAnswerMinusOne) {
  const std::vector<float> in{1, 2, 3, 4, 5, 6};
  struct Case {
    // The last three numbers go into the slots after kind, and their meaning depends on the kind.
    // For kinds 8 and 9 the length slot holds the type of average and p2 and p3 hold the lengths,
    // so {9, 2, 2, 0} is type 2 with a good first length and a second one of 0. Kind 18 is one
    // past the last valid kind and is refused despite good lengths. The lengths 2^29 and 2^30 in
    // the last two rows lie above 2^28, the longest that the memory test further down passes
    // successfully.
    int kind, length, p2, p3;
  } aCases[] = {{0, 1, 0, 0},
                {1, 2, 0, 1},
                {2, 0, 0, 0},
                {3, 0, 0, 0},
                {4, 0, 0, 0},
                {5, 0, 0, 0},
                {6, 0, 0, 0},
                {7, 1, 0, 0},
                {8, 2, 0, 0},
                {9, 2, 2, 0},
                {10, 0, 0, 0},
                {11, -3, 0, 0},
                {12, 0, 0, 0},
                {13, 0, 0, 0},
                {14, 0, 0, 0},
                {15, 0, 0, 0},
                {16, 0, 0, 0},
                {17, 0, 0, 0},
                {18, 2, 2, 2},
                // lengths so long that start + 3 x length would leave the int range
                {13, 1 << 29, 0, 0},
                {8, MKT_MA_SIMPLE, 1 << 30, 0}};
  for (auto& c : aCases) {
    auto out = filled(6);
    EXPECT_EQ(MktIndicatorA(in.data(), out.data(), 6, c.kind, c.length, c.p2, c.p3, 0), -1)
        << "kind " << c.kind;
    EXPECT_EQ(out, filled(6));
  }
  // Kinds -1 and 10 lie just outside the range 0 to 9 and carry parameters of 1, so it is the kind
  // that gets them refused.
  struct CCase {
    int kind, p1, p2, p3;
  } cCases[] = {{0, 0, 2, 0}, {0, 2, 0, 0}, {1, 2, 0, 0}, {2, 0, 0, 0},  {3, 2, 2, 0},
                {6, 0, 2, 0}, {7, 0, 0, 0}, {9, 1, 0, 1}, {10, 1, 1, 1}, {-1, 1, 1, 1}};
  for (auto& c : cCases) {
    auto out = filled(6);
    EXPECT_EQ(
        MktIndicatorC(in.data(), in.data(), in.data(), out.data(), 6, c.kind, c.p1, c.p2, c.p3, 0),
        -1)
        << "kind " << c.kind;
    EXPECT_EQ(out, filled(6));
  }
  // These outputs are shared by the calls of a loop and compared only after the last loop. A stray
  // write is caught, but the failure will not say which call made it.
  std::vector<float> b = filled(6), c = filled(6);
  for (auto [kind, p1, p2, p3, p4] : {std::tuple{0, 0, 0, 0, 0}, std::tuple{2, 2, 0, 3, 2},
                                      std::tuple{3, 2, 0, 0, 0}, std::tuple{4, 1, 1, 1, 1}}) {
    EXPECT_EQ(MktIndicatorB(in.data(), b.data(), c.data(), 6, kind, p1, p2, p3, p4, 0), -1);
  }
  // MktIndicatorD is handed a writable copy of the input, because its array parameters serve as
  // inputs for some kinds and as outputs for others.
  std::vector<float> d = filled(6), e = filled(6), x(in);
  for (auto [kind, p1, p2, p3] : {std::tuple{2, 0, 0, 0}, std::tuple{3, 2, 0, 2},
                                  std::tuple{4, 2, 2, 0}, std::tuple{5, 1, 1, 1}}) {
    EXPECT_EQ(
        MktIndicatorD(x.data(), x.data(), x.data(), d.data(), e.data(), 6, kind, p1, p2, p3, 0, 0),
        -1);
  }
  for (auto [kind, p1, p2, p3] : {std::tuple{0, 0, 1, 1}, std::tuple{1, 0, 2, 2},
                                  std::tuple{1, 2, 1, 2}, std::tuple{2, 1, 1, 1}}) {
    EXPECT_EQ(MktIndicatorE(in.data(), in.data(), in.data(), in.data(), d.data(), e.data(), 6, kind,
                            p1, p2, p3, 0),
              -1);
  }
  EXPECT_EQ(b, filled(6));
  EXPECT_EQ(c, filled(6));
  EXPECT_EQ(d, filled(6));
  EXPECT_EQ(e, filled(6));
  auto out = filled(6);
  EXPECT_EQ(MktFormFill(in.data(), in.data(), nullptr, out.data(), 6, MKT_FF_NARROW_RANGE, 0, 0),
            -1);
  // A count beyond any series that fits in memory is refused before anything is read.
  EXPECT_EQ(MktIndicatorA(in.data(), out.data(), 1 << 30, MKT_IA_SIMPLE, 2, 0, 0, 0), -1);
  EXPECT_EQ(out, filled(6));
}

TEST(Exports, FailedWorkArrayAnswersMinusFourAndWritesNothing) {
#if defined(VX_ADDRESS_SANITIZER)
  GTEST_SKIP() << "the address sanitizer provides its own operator new";
#endif
  // The bars and the output have to exist before the flag goes up; otherwise the test's own
  // vectors would be the ones to throw.
  const Bars b = sampleBars(50);
  auto out = filled(50);
  failAllocations = true;
  const int difference =
      MktIndicatorA(b.close.data(), out.data(), 50, MKT_IA_MA_DIFFERENCE, MKT_MA_SIMPLE, 5, 9, 0);
  const int cci = MktIndicatorC(b.high.data(), b.low.data(), b.close.data(), out.data(), 50,
                                MKT_IC_CCI, 14, 0, 0, 0);
  // The flag comes down before the first EXPECT, since the test framework may allocate while it
  // reports. That is why the two answers are kept in variables and compared afterwards.
  failAllocations = false;
  EXPECT_EQ(difference, -4);
  EXPECT_EQ(cci, -4);
  EXPECT_EQ(out, filled(50));
}

// Whatever kind fails for want of a work array has written nothing yet.
TEST(Exports, NoKindWritesBeforeItsWorkArraysAreObtained) {
#if defined(VX_ADDRESS_SANITIZER)
  GTEST_SKIP() << "the address sanitizer provides its own operator new";
#endif
  const Bars b = sampleBars(60);
  const float* h = b.high.data();
  const float* l = b.low.data();
  const float* c = b.close.data();
  int failures = 0;
  // Runs one call with allocations failing. Turning the lambda into a std::function may allocate,
  // but that happens while the arguments are built, before the flag is set, and so does the
  // creation of the arrays. A kind that needs no work array simply succeeds, so an answer of zero
  // or more is accepted too.
  auto check = [&](const char* what, int code, const std::function<int(Arrays&)>& call) {
    Arrays x(60);
    failAllocations = true;
    const int result = call(x);
    failAllocations = false;
    if (result == -4) {
      ++failures;
      EXPECT_TRUE(x.untouched()) << what << " " << code;
    } else {
      EXPECT_GE(result, 0) << what << " " << code;
    }
  };
  for (int kind = 0; kind <= 17; ++kind)
    check("A", kind, [&](Arrays& x) {
      // Kinds 8 and 9 take a type of average in this slot, with 4 and 6 as their lengths.
      const int length = kind == 8 || kind == 9 ? MKT_MA_SIMPLE : 5;
      // Starting at c + 1 leaves one close readable in front of the series, and 59 entries from
      // there end on the last of the 60 bars. Kind 7 is called with a count equal to its length,
      // 5.
      return MktIndicatorA(c + 1, x.a.data(), kind == 7 ? 5 : 59, kind, length, 4, 6, 0);
    });
  for (int kind = 0; kind <= 9; ++kind)
    check("C", kind, [&](Arrays& x) {
      return MktIndicatorC(h, l, c, x.a.data(), 60, kind, kind == 6 ? 1 : 2, 3, 4, 0);
    });
  // The fourth array is an input for kind 1 (the closes) and an output for kinds 2 to 4, so the
  // series are copied into vectors that may be written.
  std::vector<float> o(b.open), hv(b.high), lv(b.low), cv(b.close);
  for (int kind = 1; kind <= 4; ++kind)
    check("D", kind, [&](Arrays& x) {
      return kind == 1 ? MktIndicatorD(o.data(), hv.data(), lv.data(), cv.data(), x.a.data(), 60,
                                       kind, 0, 200, 75, 1, 0)
                       : MktIndicatorD(hv.data(), lv.data(), cv.data(), x.a.data(), x.b.data(), 60,
                                       kind, 3, 3, 3, 0, 0);
    });
  for (int kind = 0; kind <= 1; ++kind)
    check("E", kind, [&](Arrays& x) {
      return MktIndicatorE(c, h, l, c, x.a.data(), x.b.data(), 60, kind, 3, 3, 4, 0);
    });
  std::vector<float> factor(60, 0.5f);
  for (int kind = 0; kind <= 3; ++kind)
    check("B", kind, [&](Arrays& x) {
      // For kind 0 the third array is an input that supplies the factor; for the other kinds it is
      // a second output and must therefore be one of the watched arrays.
      float* third = kind == 0 ? factor.data() : x.b.data();
      return MktIndicatorB(c, x.a.data(), third, 60, kind, kind == 2 ? 2 : 3, 4, 6, 3, 0);
    });
  for (int kind = 0; kind <= 2; ++kind)
    check("FormFill", kind,
          [&](Arrays& x) { return MktFormFill(h, l, c, x.a.data(), 60, kind, 4, 0); });
  check("Bollinger", 1, [&](Arrays& x) {
    return MktBollinger(h, l, c, x.a.data(), x.b.data(), x.c.data(), x.d.data(), x.e.data(), 60, 1,
                        MKT_MA_SIMPLE, 5, 2, 2, 5, 0);
  });
  check("HVR", 0, [&](Arrays& x) { return MktHVR(c, x.a.data(), 60, 3, 8, 0); });
  check("G", 1, [&](Arrays& x) {
    const float pct = 0.1f;
    return MktIndicatorG(h, l, c, x.a.data(), x.b.data(), x.c.data(), &pct, &pct, 60, 0, 5, 1,
                         MKT_MA_SIMPLE, 0);
  });
  // Guards the test itself: if the flag did not reach the library's allocations, the 44 calls
  // above would succeed and nothing would have been tested.
  EXPECT_GT(failures, 20);
}

// Every function code of every table over bars with flat stretches, zeros and negative
// values: whatever a call writes is finite.
TEST(Exports, EveryCodeWritesOnlyFiniteValues) {
  Bars b = sampleBars(300);
  for (int i = 200; i < 230; ++i) {  // a stretch through zero and below
    // Runs from -7.5 at bar 200 through 0 at bar 215 to 7 at bar 229. High equals close at
    // multiples of 3 and low equals close at multiples of 4, so bars 204, 216 and 228 have no
    // range at all, which gives a division by the range a zero to deal with.
    b.close[i] = b.open[i] = static_cast<float>(i - 215) * 0.5f;
    b.high[i] = b.close[i] + (i % 3 == 0 ? 0.0f : 1.0f);
    b.low[i] = b.close[i] - (i % 4 == 0 ? 0.0f : 1.0f);
  }
  const int n = b.count();
  // Filled with zeros here, so that entries a call leaves alone, such as those before start, pass
  // the check on finite values as well.
  std::vector<float> o(n, 0.0f), p(n, 0.0f), q(n, 0.0f), r(n, 0.0f), t(n, 0.0f), u(n, 0.0f);
  // ASSERT_TRUE returns from the function it stands in, here only the lambda: a bad value ends the
  // scan of the arrays, but the test goes on with the next call.
  auto allFinite = [&](const char* what, int code) {
    for (const auto* v : {&o, &p, &q, &r, &t, &u})
      for (int i = 0; i < n; ++i)
        ASSERT_TRUE(std::isfinite((*v)[i])) << what << " " << code << " at " << i;
  };
  const float* h = b.high.data();
  const float* l = b.low.data();
  const float* c = b.close.data();
  for (int start : {0, 17}) {
    for (int kind = 0; kind <= 17; ++kind) {
      const int length = kind == 8 || kind == 9 ? MKT_MA_WILDER : (kind == 7 ? 20 : 5);
      const float* in = kind == 7 ? c + 1 : c;
      const int count = kind == 7 ? 20 : n;
      // Kind 7 is held to start 0 because its series has only 20 entries, exactly its length.
      ASSERT_EQ(MktIndicatorA(in, o.data(), count, kind, length, 7, 3, kind == 7 ? 0 : start), 0)
          << kind;
      allFinite("A", kind);
    }
    for (int type = 0; type <= 4; ++type) {
      ASSERT_EQ(MktIndicatorA(c, o.data(), n, MKT_IA_MOVING_AVERAGE, type, 9, 0, start), 0);
      allFinite("MA", type);
    }
    // Kind 0 of MktIndicatorB reads its factor from the third array, so q needs a sensible first
    // value before the loop begins.
    q[0] = 0.3f;
    for (int kind = 0; kind <= 3; ++kind) {
      // Kind 2 takes 0 in its first slot, a value for which kind 0 is refused.
      ASSERT_EQ(MktIndicatorB(c, p.data(), q.data(), n, kind, kind == 2 ? 0 : 4, 5, 9, 4, start),
                0);
      q[0] = 0.3f;
      allFinite("B", kind);
    }
    for (int kind = 0; kind <= 9; ++kind) {
      const int p1 = kind == 1 ? 2 : (kind == 6 ? 1 : 5);
      ASSERT_EQ(MktIndicatorC(h, l, c, o.data(), n, kind, p1, kind == 6 ? 3 : 4, 6, start), 0)
          << kind;
      allFinite("C", kind);
    }
    std::vector<float> hv(b.high), lv(b.low), cv(b.close), ov(b.open);
    // Earlier calls have written over p and q, so their first entries get fixed values before both
    // are handed to kind 0 of MktIndicatorD.
    p[0] = 1.1f;
    q[0] = 0.9f;
    ASSERT_EQ(
        MktIndicatorD(cv.data(), r.data(), t.data(), p.data(), q.data(), n, 0, 0, 0, 0, 0, start),
        0);
    // The pattern calls are held to zero or more, not to exactly zero like their neighbours.
    for (int pattern = 0; pattern <= 5; ++pattern)
      ASSERT_GE(MktIndicatorD(ov.data(), hv.data(), lv.data(), cv.data(), o.data(), n, 1, pattern,
                              200, 75, 1, start),
                0);
    for (int kind = 2; kind <= 4; ++kind)
      ASSERT_EQ(MktIndicatorD(hv.data(), lv.data(), cv.data(), r.data(), t.data(), n, kind, 5, 3, 3,
                              0, start),
                0);
    allFinite("D", 0);
    for (int kind = 0; kind <= 1; ++kind)
      ASSERT_EQ(MktIndicatorE(c, h, l, c, t.data(), u.data(), n, kind, 4, 3, 5, start), 0);
    allFinite("E", 0);
    ASSERT_EQ(MktBollinger(h, l, c, o.data(), p.data(), q.data(), r.data(), t.data(), n, 1, 0, 20,
                           2, 2, 20, start),
              0);
    ASSERT_EQ(MktHVR(c, u.data(), n, 5, 20, start), 0);
    allFinite("bands", 0);
    const float up = 0.05f, down = 0.05f;
    ASSERT_EQ(
        MktIndicatorG(h, l, c, o.data(), p.data(), q.data(), &up, &down, n, 0, 10, 1, 3, start), 0);
    for (int kind = 0; kind <= 2; ++kind)
      ASSERT_EQ(MktFormFill(h, l, c, r.data(), n, kind, 4, start), 0);
    for (int kind = 0; kind <= 5; ++kind)
      ASSERT_EQ(MktOperatorA(c, p.data(), t.data(), n, kind, start), 0);
    allFinite("others", 0);
    float slope, intercept, stdError;
    // The length shrinks as start grows so that the two add up to the 300 bars: 300 from 0, then
    // 283 from 17. The three results are single values outside the arrays that allFinite scans,
    // hence the check of their own.
    ASSERT_EQ(MktRegression(c, n - start, start, &slope, &intercept, &stdError), 0);
    EXPECT_TRUE(std::isfinite(slope) && std::isfinite(intercept) && std::isfinite(stdError));
  }
}

// A length asks for no memory past what the bars need: every kind called with each of its
// lengths at the longest the library takes (2^28), on 40 bars, answers within a few work arrays
// of 40 entries, where a window or a ring sized by the length would ask for gigabytes.
TEST(Exports, LongestLengthsOnAShortSeriesTakeTheMemoryOfTheBarsAlone) {
#if defined(VX_ADDRESS_SANITIZER)
  GTEST_SKIP() << "the address sanitizer provides its own operator new";
#endif
  constexpr int n = 40, longest = 1 << 28;
  // The widest work array holds an 80-bit value a bar (16 bytes), a ring of extremes two floats
  // a bar, a queue of extremes its power of two of (value, index) pairs: 64 bytes a bar is room
  // for any of them and for nothing sized by the length.
  constexpr std::size_t bound = 64 * n;
  const Bars b = sampleBars(n);
  const float* h = b.high.data();
  const float* l = b.low.data();
  const float* c = b.close.data();
  const float* o = b.open.data();
  const float pct = 0.1f;
  struct Case {
    std::string name;
    std::function<int(Arrays&)> call;
  };
  // The calls are collected first and run later, so the lambdas capture by value: the loop
  // variables kind and type are gone by then. The captured series pointers refer to b, which has
  // to outlive the list.
  std::vector<Case> cases;
  const int L = longest;
  for (int kind = 0; kind <= MKT_IA_SUM_UP; ++kind) {
    if (kind == MKT_IA_HIST_VOLATILITY) continue;  // its length is bounded by the count
    if (kind == MKT_IA_MOVING_AVERAGE || kind == MKT_IA_MA_DIFFERENCE) {
      for (int type = MKT_MA_EXPONENTIAL; type <= MKT_MA_WILDER; ++type)
        cases.push_back({"A" + std::to_string(kind) + " type " + std::to_string(type),
                         [=](Arrays& x) {
                           return MktIndicatorA(c, x.a.data(), n, kind, type, L, L, 0);
                         }});
      continue;
    }
    cases.push_back({"A" + std::to_string(kind),
                     [=](Arrays& x) { return MktIndicatorA(c, x.a.data(), n, kind, L, L, L, 0); }});
  }
  for (int kind = 0; kind <= MKT_IC_ULTIMATE; ++kind) {
    if (kind == MKT_IC_ATR || kind == MKT_IC_PRICE_AVERAGE) {
      for (int type = MKT_MA_EXPONENTIAL; type <= MKT_MA_WILDER; ++type)
        cases.push_back({"C" + std::to_string(kind) + " type " + std::to_string(type),
                         [=](Arrays& x) {
                           // The type of average sits in the first slot for MKT_IC_ATR but in the
                           // second for MKT_IC_PRICE_AVERAGE, which takes a code of its own before
                           // it.
                           return kind == MKT_IC_ATR
                                      ? MktIndicatorC(h, l, c, x.a.data(), n, kind, type, L, 0, 0)
                                      : MktIndicatorC(h, l, c, x.a.data(), n, kind, 1, type, L, 0);
                         }});
      continue;
    }
    cases.push_back({"C" + std::to_string(kind), [=](Arrays& x) {
                       return MktIndicatorC(h, l, c, x.a.data(), n, kind, L, L, L, 0);
                     }});
  }
  for (int kind : {MKT_ID_DIRECTIONAL, MKT_ID_MIDPOINT_STOCH, MKT_ID_SLOW_STOCH})
    cases.push_back({"D" + std::to_string(kind), [=](Arrays& x) {
                       // The inputs are copied into members of x because MktIndicatorD wants
                       // writable arrays. The copies go into existing storage, so they ask for no
                       // memory and do not disturb the measurement.
                       std::copy(h, h + n, x.c.begin());
                       std::copy(l, l + n, x.d.begin());
                       std::copy(c, c + n, x.e.begin());
                       return MktIndicatorD(x.c.data(), x.d.data(), x.e.data(), x.a.data(),
                                            x.b.data(), n, kind, L, L, L, 0, 0);
                     }});
  for (int kind : {MKT_IE_COMPOSITE, MKT_IE_VOLATILITY_FLAGS})
    cases.push_back({"E" + std::to_string(kind), [=](Arrays& x) {
                       return MktIndicatorE(c, h, l, o, x.a.data(), x.b.data(), n, kind, L, L, L, 0);
                     }});
  cases.push_back({"B adaptive", [=](Arrays& x) {
                     // The adaptive kind reads its factor from this array, which would otherwise
                     // still hold Untouched.
                     x.b[0] = 0.5f;
                     return MktIndicatorB(c, x.a.data(), x.b.data(), n, MKT_IB_ADAPTIVE, L, 0, 0,
                                          0, 0);
                   }});
  cases.push_back({"B RSI average", [=](Arrays& x) {
                     return MktIndicatorB(c, x.a.data(), x.b.data(), n, MKT_IB_RSI_AVERAGE, L, L,
                                          0, 0, 0);
                   }});
  for (int type = MKT_MA_EXPONENTIAL; type <= MKT_MA_WILDER; ++type) {
    const std::string t = " type " + std::to_string(type);
    cases.push_back({"B MACD" + t, [=](Arrays& x) {
                       return MktIndicatorB(c, x.a.data(), x.b.data(), n, MKT_IB_MACD, type, L, L,
                                            L, 0);
                     }});
    cases.push_back({"Bollinger" + t, [=](Arrays& x) {
                       return MktBollinger(h, l, c, x.a.data(), x.b.data(), x.c.data(), x.d.data(),
                                           x.e.data(), n, 1, type, L, 2, 2, L, 0);
                     }});
    cases.push_back({"G" + t, [=](Arrays& x) {
                       // The captured pct is a copy inside the lambda, so the address passed stays
                       // valid for as long as the case is kept in the list.
                       return MktIndicatorG(h, l, c, x.a.data(), x.b.data(), x.c.data(), &pct,
                                            &pct, n, 0, L, 1, type, 0);
                     }});
  }
  for (int kind : {MKT_FF_NARROW_RANGE, MKT_FF_BOTH})
    cases.push_back({"FormFill" + std::to_string(kind), [=](Arrays& x) {
                       return MktFormFill(h, l, c, x.a.data(), n, kind, L, 0);
                     }});
  cases.push_back({"HVR", [=](Arrays& x) { return MktHVR(c, x.a.data(), n, L, L, 0); }});
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Arrays x(n);
    // Reset only after the trace and the arrays have been set up, so that their memory, and that
    // of the growing list of cases, is not counted against the library.
    largestAllocation = 0;
    // Having far fewer bars than the length is no error: the call answers 0, unlike a length below
    // the minimum or above the longest one.
    EXPECT_EQ(k.call(x), 0);
    EXPECT_LE(largestAllocation, bound);
  }
}

// The codes are mostly the first value past each valid range, such as 6 for MktOperatorA, whose
// codes 0 to 5 succeed in the test on finite values. The inputs come from x as well, so the check
// at the end covers them along with the outputs.
TEST(Exports, UnknownCodesLeaveEveryArrayAsItWas) {
  Arrays x(5);
  const float pct = 0.1f;
  // Starts as Untouched so that the single result of MktOperatorB can be checked in the same way
  // as the arrays.
  float value = Untouched;
  int index = 0;
  EXPECT_EQ(MktOperatorA(x.a.data(), x.b.data(), x.c.data(), 5, 6, 0), -1);
  EXPECT_EQ(MktOperatorB(x.a.data(), 5, 4, 0, &value, &index), -1);
  EXPECT_EQ(MktFormFill(x.a.data(), x.b.data(), x.c.data(), x.d.data(), 5, 3, 2, 0), -1);
  EXPECT_EQ(MktIndicatorA(x.a.data(), x.b.data(), 5, 18, 2, 2, 2, 0), -1);
  EXPECT_EQ(MktIndicatorA(x.a.data(), x.b.data(), 5, -1, 2, 2, 2, 0), -1);
  EXPECT_EQ(MktIndicatorB(x.a.data(), x.b.data(), x.c.data(), 5, 4, 2, 2, 2, 2, 0), -1);
  EXPECT_EQ(MktIndicatorC(x.a.data(), x.b.data(), x.c.data(), x.d.data(), 5, 10, 2, 2, 2, 0), -1);
  EXPECT_EQ(MktIndicatorD(x.a.data(), x.b.data(), x.c.data(), x.d.data(), x.e.data(), 5, 5, 2, 2, 2,
                          2, 0),
            -1);
  EXPECT_EQ(MktIndicatorE(x.a.data(), x.b.data(), x.c.data(), x.d.data(), x.e.data(), x.f.data(), 5,
                          2, 2, 2, 2, 0),
            -1);
  EXPECT_EQ(MktIndicatorG(x.a.data(), x.b.data(), x.c.data(), x.d.data(), x.e.data(), x.f.data(),
                          &pct, &pct, 5, 1, 2, 0, 2, 0),
            -1);
  EXPECT_EQ(MktBollinger(x.a.data(), x.a.data(), x.a.data(), x.b.data(), x.c.data(), x.d.data(),
                         x.e.data(), x.f.data(), 5, 0, 9, 2, 2, 2, 2, 0),
            -1);
  EXPECT_TRUE(x.untouched());
  EXPECT_EQ(value, Untouched);
}

}  // namespace vx
