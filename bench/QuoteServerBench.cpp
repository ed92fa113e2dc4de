// The quote server under hostile peers, vxquoted run as its own process:
//   BM_FloodingClients/N: N clients (16, 64) each send 32 KB of requests for a whole daily
//     history (5,000 records) and read nothing, while a good client asks for 10 records again
//     and again until every flooder was dropped; reports the server's peak resident memory
//     (rss_peak_mib, aim under 300), its resident memory once the flooders are gone
//     (rss_after_mib, aim under 32), the good client's answer time (answer_median_ms,
//     answer_p95_ms, answer_max_ms; aim under 100), the flooders dropped (dropped, of N) and how
//     long that took (flood_s). A good client dropped, or not answered within two minutes, ends
//     the run with an error.
//   BM_ConnectAmongManySockets: the time from connect to the answer of a first line
//     (connect_ms, aim under 5 ms) with 16,000 other TCP sockets open on the machine, and for
//     comparison BM_ReadWholeTcpTable: one read of the kernel's TCP table text as it stands then.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/ScratchFolder.h"
#include "bench/ShortRun.h"
#include "platform/quotes/tests/QuoteFixtures.h"

namespace vx {

namespace {

using Clock = std::chrono::steady_clock;

struct TBenchFolder : bench::TScratchFolder {
  TBenchFolder() : TScratchFolder(bench::NewTempFolder("vxbench")) {
    ::setenv("VX_ROOT_DIR", VX_BUILD_ROOT_DIR, 0);
  }
};

// 5,000 daily records of "SPX" and the data file over them.
std::string WriteDailyDataFile(const std::string& folder) {
  std::vector<quotetest::TFixtureBar> bars;
  for (double d = vx::EncodeDate(2000, 1, 3); bars.size() < 5000; d += 1) {
    const int w = vx::DayOfWeek(d);
    if (w == 1 || w == 7) continue;
    bars.push_back(quotetest::MakeBar(vx::ToYyyymmdd(d), 0, int(bars.size())));
  }
  quotetest::WriteTxt(folder, "SPX", bars, false);
  quotetest::WriteText(folder + "/quotes.dat",
                       "pace 0\nsymbol SPX\nname CBOE:SPX\ninterval Daily SPX\n");
  return folder + "/quotes.dat";
}

// The peer of this end of a connection as the server's log names it: "127.0.0.1:PORT:".
std::string PeerName(int fd) {
  sockaddr_in a{};
  socklen_t length = sizeof a;
  if (fd < 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) != 0) return {};
  return "127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + ":";
}

// vxquoted on a data file; null when it does not start, the reason then the run's error (and the
// run's folder let go, as it would not be if the failure ended the program).
std::unique_ptr<quotetest::TQuoteServerProcess> StartServer(const std::string& dataFile,
                                                            benchmark::State& state) {
  try {
    return std::make_unique<quotetest::TQuoteServerProcess>(dataFile);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
}

// A connection to the server whose reads give up after the event ceiling, so a server that stops
// answering ends the run rather than holding it for ever; -1 when none is made.
int ConnectPatiently(int port) {
  const int fd = quotetest::ConnectLoopback(port);
  const timeval patience{kEventCeiling.count(), 0};
  if (fd >= 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
  return fd;
}

// The descriptors a process holds.
int OpenDescriptors(pid_t pid) {
  std::error_code ec;
  int n = 0;
  for (std::filesystem::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", ec), end;
       !ec && it != end; it.increment(ec))
    ++n;
  return n;
}

long long StatusField(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field + ":", 0) == 0) return std::stoll(line.substr(field.size() + 1));
  return -1;
}

bool SendAll(int fd, const std::string& data) {
  std::size_t at = 0;
  while (at < data.size()) {
    const ssize_t n = ::send(fd, data.data() + at, data.size() - at, MSG_NOSIGNAL);
    if (n <= 0) return false;
    at += std::size_t(n);
  }
  return true;
}

// Reads until a line that starts with Prefix has come; false when the connection ends first.
bool ReadUntil(int fd, std::string& buffer, const std::string& prefix) {
  for (;;) {
    std::size_t start = 0;
    for (std::size_t nl; (nl = buffer.find('\n', start)) != std::string::npos; start = nl + 1) {
      if (buffer.compare(start, prefix.size(), prefix) == 0) {
        buffer.erase(0, nl + 1);
        return true;
      }
    }
    buffer.erase(0, start);
    char chunk[65536];
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer.append(chunk, std::size_t(n));
  }
}

// The value below which a Share of the values lie (0.5: the median).
double Quantile(std::vector<double> v, double share) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(share * double(v.size())))];
}

void BM_FloodingClients(benchmark::State& state) {
  TBenchFolder folder;
  const std::string dataFile = WriteDailyDataFile(folder.path);
  std::string flood = "OPEN 1 SPX,Daily\n";
  while (flood.size() < (32u << 10)) flood += "REQ 1 99999 1 1\n";
  const int count = int(state.range(0));
  std::vector<double> answers;
  long long peak = 0, after = 0;
  for (auto _ : state) {
    const auto process = StartServer(dataFile, state);
    if (!process) break;
    quotetest::TQuoteServerProcess& server = *process;
    const int good = ConnectPatiently(server.Port());
    std::string buffer;
    if (good < 0 || !SendAll(good, "OPEN 1 SPX,Daily\n") || !ReadUntil(good, buffer, "OPENED")) {
      state.SkipWithError("no good client");
      if (good >= 0) ::close(good);
      break;
    }
    const int idle = OpenDescriptors(server.Pid());
    std::vector<int> flooders;
    std::vector<std::string> names;  // of the flooders, as the server's log names them
    std::vector<std::thread> sending;
    for (int i = 0; i < count; ++i) {
      const int fd = quotetest::ConnectLoopback(server.Port());
      flooders.push_back(fd);
      names.push_back(PeerName(fd));
      sending.emplace_back([fd, &flood] { SendAll(fd, flood); });
    }
    // The good client asks while the flood is handled, until every flooder was dropped (or for
    // 60 seconds at most). A drop of the good client is none of them.
    auto dropped = [&] {
      const std::string log = server.Log();
      int n = 0;
      for (const std::string& name : names)
        if (!name.empty() && log.find("vxquoted: dropped " + name) != std::string::npos) ++n;
      return n;
    };
    const auto started = Clock::now();
    const auto until = started + std::chrono::seconds(60);
    for (int k = 1; Clock::now() < until && dropped() < count; ++k) {
      const auto asked = Clock::now();
      const std::string req = std::to_string(k);
      if (!SendAll(good, "REQ 1 10 1 " + req + "\n") ||
          !ReadUntil(good, buffer, "DONE 1 " + req + " ")) {
        state.SkipWithError("the good client was not answered");
        break;
      }
      answers.push_back(std::chrono::duration<double, std::milli>(Clock::now() - asked).count());
      peak = std::max(peak, StatusField(server.Pid(), "VmHWM"));
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    peak = std::max(peak, StatusField(server.Pid(), "VmHWM"));
    state.counters["dropped"] = dropped();
    state.counters["flood_s"] = std::chrono::duration<double>(Clock::now() - started).count();
    for (const int fd : flooders) ::shutdown(fd, SHUT_RDWR);
    for (std::thread& t : sending) t.join();
    for (const int fd : flooders) ::close(fd);
    // Once the server has closed every flooder's connection (and answered the good client once
    // more, so a step of its loop ran after that), what it still holds.
    while (OpenDescriptors(server.Pid()) > idle && Clock::now() < until + std::chrono::seconds(30))
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!SendAll(good, "REQ 1 10 1 0\n") || !ReadUntil(good, buffer, "DONE 1 0 "))
      state.SkipWithError("the good client was not answered after the flood");
    // The server gives memory back at most once a second.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    after = StatusField(server.Pid(), "VmRSS");
    ::close(good);
  }
  state.counters["rss_peak_mib"] = double(peak) / 1024.0;
  state.counters["rss_after_mib"] = double(after) / 1024.0;
  state.counters["answer_median_ms"] = Quantile(answers, 0.5);
  state.counters["answer_p95_ms"] = Quantile(answers, 0.95);
  state.counters["answer_max_ms"] =
      answers.empty() ? 0 : *std::max_element(answers.begin(), answers.end());
  state.counters["answers"] = double(answers.size());
}
BENCHMARK(BM_FloodingClients)->Arg(16)->Arg(64)->Iterations(1)->Unit(benchmark::kSecond);

// 8,000 connected pairs on a listener of this process: 16,000 sockets in the kernel's table (a
// short run's 100 pairs, 200 sockets).
const int kPairs = bench::Sized(8000, 100);

struct TManySockets {
  std::vector<int> fds;
  TManySockets() {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    int port = 0;
    const int listener = quotetest::ListenLoopback(4096, port);
    for (int i = 0; i < kPairs && listener >= 0; ++i) {
      const int c = quotetest::ConnectLoopback(port);
      if (c < 0) break;
      const int s = ::accept(listener, nullptr, nullptr);
      if (s < 0) break;
      fds.push_back(c);
      fds.push_back(s);
    }
    if (listener >= 0) ::close(listener);
  }
  ~TManySockets() {
    for (const int fd : fds) ::close(fd);
  }
};

void BM_ConnectAmongManySockets(benchmark::State& state) {
  TBenchFolder folder;
  const auto server = StartServer(WriteDailyDataFile(folder.path), state);
  if (!server) return;
  TManySockets others;
  if (others.fds.size() < std::size_t(2 * kPairs))
    state.SkipWithError(("cannot open " + std::to_string(2 * kPairs) + " sockets").c_str());
  std::vector<double> times;
  for (auto _ : state) {
    const auto started = Clock::now();
    const int fd = ConnectPatiently(server->Port());
    std::string buffer;
    if (fd < 0 || !SendAll(fd, "PING 1\n") || !ReadUntil(fd, buffer, "PONG 1")) {
      state.SkipWithError("no answer");
      if (fd >= 0) ::close(fd);
      break;
    }
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
    ::close(fd);
  }
  state.counters["other_sockets"] = double(others.fds.size());
  state.counters["connect_ms"] = Quantile(times, 0.5);
  state.counters["connect_max_ms"] = Quantile(times, 1.0);
}
BENCHMARK(BM_ConnectAmongManySockets)->Iterations(bench::Runs(200))->Unit(benchmark::kMillisecond);

void BM_ReadWholeTcpTable(benchmark::State& state) {
  TManySockets others;
  for (auto _ : state) {
    std::ifstream in("/proc/net/tcp", std::ios::binary);
    const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    benchmark::DoNotOptimize(table.size());
  }
  state.counters["other_sockets"] = double(others.fds.size());
}
BENCHMARK(BM_ReadWholeTcpTable)->Iterations(bench::Runs(20))->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vx
