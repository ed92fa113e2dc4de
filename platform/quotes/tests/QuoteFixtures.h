#pragma once
// Fixtures of the quote service tests: the ES history (5-minute bars of Thursday 14 and Friday
// 15 March 2024, the second day ending at 15:50, and 30 daily bars) as records and as TXT data
// files with their descriptors, a data file of vxquoted over them, and vxquoted itself started
// on a free port and stopped on every path.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/quotes/QuoteBook.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/quotes/Wire.h"
#include "platform/testsupport/EventWait.h"

namespace vx::quotetest {

// One fixture bar; prices rise by a quarter a bar so every bar differs.
struct TFixtureBar {
  int Date;  // yyyymmdd
  int Time;  // hhmm (0 for daily bars)
  double Open, High, Low, Close, Volume;
  double When() const {
    const double day = vx::EncodeDate(Date / 10000, Date / 100 % 100, Date % 100);
    return day + (Time / 100 * 60 + Time % 100) / 1440.0;
  }
};

inline TFixtureBar MakeBar(int date, int time, int i) {
  const double close = 5000 + 0.25 * i;
  return {date, time, close - 0.5, close + 1, close - 1.5, close, double(100 + i)};
}

// 09:30 to 15:55 on the 14th, 09:30 to 15:50 on the 15th.
inline std::vector<TFixtureBar> EsIntradayBars() {
  std::vector<TFixtureBar> bars;
  int i = 0;
  for (int date : {20240314, 20240315})
    for (int m = 9 * 60 + 30; m <= 15 * 60 + 55; m += 5) {
      if (date == 20240315 && m > 15 * 60 + 50) break;
      bars.push_back(MakeBar(date, m / 60 * 100 + m % 60, i++));
    }
  return bars;
}

// 30 weekdays up to Friday 15 March 2024.
inline std::vector<TFixtureBar> EsDailyBars() {
  std::vector<int> days;
  for (double d = vx::EncodeDate(2024, 3, 15); days.size() < 30; d -= 1) {
    const int w = vx::DayOfWeek(d);
    if (w == 1 || w == 7) continue;
    days.insert(days.begin(), vx::ToYyyymmdd(d));
  }
  std::vector<TFixtureBar> bars;
  for (std::size_t i = 0; i < days.size(); ++i) bars.push_back(MakeBar(days[i], 0, int(i) * 8));
  return bars;
}

inline std::vector<vx::quotes::TBookRecord> ToRecords(const std::vector<TFixtureBar>& bars) {
  std::vector<vx::quotes::TBookRecord> out;
  for (const auto& b : bars) out.push_back({b.When(), {b.Open, b.High, b.Low, b.Close, b.Volume}});
  return out;
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The TXT data file NAME.txt with its descriptor NAME.inf in Folder.
inline void WriteTxt(const std::string& folder, const std::string& name,
                     const std::vector<TFixtureBar>& bars, bool intraday) {
  std::ostringstream data;
  data.precision(10);
  for (const auto& b : bars) {
    data << b.Date << ',';
    if (intraday) data << (b.Time < 1000 ? "0" : "") << b.Time << ',';
    data << b.Open << ',' << b.High << ',' << b.Low << ',' << b.Close << ',' << b.Volume << "\n";
  }
  WriteText(folder + "/" + name + ".txt", data.str());
  const int k = intraday ? 1 : 0;
  WriteText(folder + "/" + name + ".inf",
            "delimit = ,\nskip = 0\ndt = 1\nti = " + std::to_string(intraday ? 2 : 0) +
                "\nop = " + std::to_string(2 + k) + "\nhi = " + std::to_string(3 + k) +
                "\nlo = " + std::to_string(4 + k) + "\ncl = " + std::to_string(5 + k) +
                "\nvol = " + std::to_string(6 + k) + "\noi = 0\ndtformat = CCYYMMDD\ntiformat = " +
                (intraday ? "HHMM" : "N/A") + "\next = txt\ncf = 2\n");
}

// ES (5 minutes and daily), SLOW (the 5-minute bars after a 2-second loading delay) and CENTS
// (price type 15, closes near 12.34) in Folder, and the data file "quotes.dat" over them.
inline std::string WriteEsDataFile(const std::string& folder, int paceMs = 0) {
  WriteTxt(folder, "ES5", EsIntradayBars(), true);
  WriteTxt(folder, "ESD", EsDailyBars(), false);
  std::vector<TFixtureBar> cents = EsDailyBars();
  for (auto& b : cents) {
    b.Open = 12.30, b.High = 12.40, b.Low = 12.20, b.Close = 12.34;
  }
  WriteTxt(folder, "CENTS", cents, false);
  const std::string path = folder + "/quotes.dat";
  WriteText(path,
            "# test quotes\n"
            "server Test quotes\n"
            "pace " +
                std::to_string(paceMs) +
                "\n"
                "symbol ES\n"
                "  name CME:ES\n"
                "  title E-mini S&P 500\n"
                "  fields Open High Low Close Volume\n"
                "  pricetype 12\n"
                "  interval 5 ES5\n"
                "  interval Daily ESD\n"
                "symbol SLOW\n"
                "  name CME:ES\n"
                "  delay 2000\n"
                "  interval 5 ES5\n"
                "symbol CENTS\n"
                "  name NYB:CT\n"
                "  fields Open Close Volume\n"
                "  pricetype 15\n"
                "  interval Daily CENTS\n");
  return path;
}

// vxquoted on a free port of 127.0.0.1 (or the given one, for a server started again), stopped
// when the fixture goes (and when the test process dies).
class TQuoteServerProcess {
 public:
  explicit TQuoteServerProcess(const std::string& dataFile, int port = 0) {
    const std::string portText = std::to_string(port);
    const char* root = std::getenv("VX_ROOT_DIR");
    const std::string program = std::string(root ? root : "build/root") + "/bin/vxquoted";
    portFile_ = dataFile + ".port";
    logFile_ = dataFile + ".log";
    std::remove(portFile_.c_str());
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(1);
      const int null = ::open("/dev/null", 1);
      if (null >= 0) dup2(null, 1);
      const int log = ::open(logFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (log >= 0) dup2(log, 2);
      execl(program.c_str(), program.c_str(), "--port", portText.c_str(), "--port-file",
            portFile_.c_str(), dataFile.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    const auto until = std::chrono::steady_clock::now() + kEventCeiling;
    while (std::chrono::steady_clock::now() < until) {
      std::ifstream in(portFile_);
      if (in >> port_ && port_ > 0) return;
      int status;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        throw std::runtime_error("vxquoted ended at start: " + program);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Stop();
    throw std::runtime_error("vxquoted did not start");
  }
  ~TQuoteServerProcess() { Stop(); }
  TQuoteServerProcess(const TQuoteServerProcess&) = delete;
  TQuoteServerProcess& operator=(const TQuoteServerProcess&) = delete;

  int Port() const { return port_; }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  pid_t Pid() const { return pid_; }
  // What the server wrote to its standard error.
  std::string Log() const {
    std::ifstream in(logFile_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Sends one control command; the server's answer, "CTLOK ..." or "CTLERR ...".
  std::string Control(const std::vector<std::string>& args) const {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port_));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) < 0) {
      ::close(fd);
      return "no server";
    }
    std::vector<std::string> tokens{"CTL"};
    tokens.insert(tokens.end(), args.begin(), args.end());
    const std::string line = vx::quotes::JoinTokens(tokens) + "\n";
    ::send(fd, line.data(), line.size(), MSG_NOSIGNAL);
    std::string buffer;
    std::vector<std::string> lines;
    char chunk[4096];
    while (lines.empty()) {
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      buffer.append(chunk, std::size_t(n));
      vx::quotes::TakeLines(buffer, lines);
    }
    ::close(fd);
    if (lines.empty()) return "no answer";
    const auto t = vx::quotes::SplitTokens(lines[0]);
    return t.size() >= 2 ? t[0] + " " + t[1] : t.empty() ? "" : t[0];
  }

  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    for (int i = 0; i < 500; ++i) {
      int status;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string portFile_, logFile_;
};

// Body run in a child process as the user "nobody" (65534), for peers of another user. Only a
// test run by root can make one: Started() tells.
class TOtherUserProcess {
 public:
  explicit TOtherUserProcess(const std::function<int()>& body) {
    if (::geteuid() != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(100);
      _exit(body());
    }
  }
  ~TOtherUserProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  TOtherUserProcess(const TOtherUserProcess&) = delete;
  TOtherUserProcess& operator=(const TOtherUserProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  // The child's exit code (-1 when it did not end normally).
  int Wait() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
};

// A socket bound to a free port of 127.0.0.1 (the port is its own while it is open), or -1.
inline int BindLoopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

// A socket listening on a free port of 127.0.0.1 (its port in Port), or -1.
inline int ListenLoopback(int backlog, int& port) {
  const int fd = BindLoopback(port);
  if (fd >= 0 && ::listen(fd, backlog) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// One line read byte by byte (without its end); what came when the connection ends first.
inline std::string ReadLine(int fd) {
  std::string line;
  char c;
  while (::recv(fd, &c, 1, 0) == 1 && c != '\n') line += c;
  return line;
}

// A connection to 127.0.0.1:Port, or -1.
inline int ConnectLoopback(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

// Waits until Done holds, running Step between looks (false only past the event ceiling).
template <class Done, class Step>
bool WaitFor(Done done, Step step) {
  return WaitUntil(done, step);
}

}  // namespace quotetest
