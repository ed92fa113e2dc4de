/*
 * Plays the market data library from a script, makes daily records, collects loaded bars in a
 * vector and locks a file from a child process. The three library calls share g_fake and the read
 * position g_next: an open rewinds, reads walk through the records, and a close ends them.
 * ResetFake puts both back to their starting state.
 */
#include "core/tests/LoaderFixtures.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace vx::loadertest {

namespace {
FakeLibrary g_fake;
size_t g_next = 0;

int32_t FakeOpen(const char* type, const char* dir, const char* name, TMktInfoRec* info) {
  ++g_fake.opens;
  g_fake.type = type;
  g_fake.dir = dir;
  g_fake.name = name;
  // Copied before anything is written to info, so it shows what the caller passed in.
  g_fake.seen = *info;
  g_next = 0;
  // Set whatever the result is, so the first FakeClose after a failed open still returns true.
  g_fake.open = true;
  if (g_fake.openResult > 0) {
    info->BarCount = g_fake.openResult;
    if (!g_fake.leaveOutputsAlone) {
      info->PriceFormat = g_fake.reported.PriceFormat;
      info->Periodicity = g_fake.reported.Periodicity;
      std::memcpy(info->Fields, g_fake.reported.Fields, sizeof info->Fields);
    }
  } else if (!g_fake.leaveOutputsAlone) {
    info->Periodicity = 'D';  // a failed open may leave anything behind
  }
  return g_fake.openResult;
}

int32_t FakeRead(TMktBarRec* bar) {
  ++g_fake.reads;
  // Runs ahead of the end check, so it is also called for the read that returns 0.
  if (g_fake.onRead) g_fake.onRead();
  if (!g_fake.open || g_next >= g_fake.records.size()) return 0;
  *bar = g_fake.records[g_next++];
  return 1;
}

bool FakeClose() {
  ++g_fake.closes;
  const bool was = g_fake.open;
  g_fake.open = false;
  return was;
}

const TMktLibraryCalls kFakeCalls{&FakeOpen, &FakeRead, &FakeClose};
}  // namespace

FakeLibrary& Fake() { return g_fake; }
void ResetFake() {
  g_fake = FakeLibrary{};
  g_next = 0;
}
const TMktLibraryCalls& FakeCalls() { return kFakeCalls; }

std::vector<TMktBarRec> DailyRecords(int n, double firstDay) {
  std::vector<TMktBarRec> out;
  for (int i = 0; i < n; ++i) {
    TMktBarRec r{};
    r.DateTime = firstDay + i + 16.0 / 24.0;
    r.Open = r.Low = 9.0f + i;
    r.High = 11.0f + i;
    r.Close = 10.0f + i;
    r.Volume = 1000.0f + i;
    r.OpenInterest = 7.0f;
    out.push_back(r);
  }
  return out;
}

void VectorBarList::DropBars() {
  ++drops;
  bars.clear();
}

void VectorBarList::SetPeriodicity(char letter, int32_t format) {
  periodicity = letter;
  priceFormat = format;
}

void VectorBarList::AddLoadedBar(const TBar& bar) {
  // Thrown before the bar is stored: with throwAt 3 the fourth bar throws and three stay held.
  if (throwAt > 0 && static_cast<int>(bars.size()) == throwAt)
    throw std::runtime_error("list full");
  bars.push_back(std::make_unique<TBar>(bar));
}

// The child reports through ready whether it got the lock, then blocks on done until the parent
// closes its end. A separate process is needed because record locks never conflict within one
// process.
WriterProcess::WriterProcess(const std::string& path) {
  int ready[2], done[2];
  if (::pipe(ready) != 0) return;
  if (::pipe(done) != 0) {
    ::close(ready[0]);
    ::close(ready[1]);
    return;
  }
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(ready[0]);
    ::close(done[1]);  // or the wait below never sees the end
    const int fd = ::open(path.c_str(), O_RDWR);
    // Start and length stay 0, which covers the whole file however long it grows.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const char ok = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
    (void)!::write(ready[1], &ok, 1);
    char c;
    (void)!::read(done[0], &c, 1);
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(done[0]);
  done_ = done[1];
  char ok = 'n';
  // Waits until the child has tried the lock. A failed fork, or a child that ends without a word,
  // leaves locked_ false.
  locked_ = pid_ > 0 && ::read(ready[0], &ok, 1) == 1 && ok == 'y';
  ::close(ready[0]);
}

// Closing the pipe ends the child's read, and waiting for its exit means the lock is gone on
// return. The cleared pid_ makes a second call, such as the destructor's, do nothing.
void WriterProcess::Stop() {
  if (pid_ <= 0) return;
  ::close(done_);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

}  // namespace loadertest
