// The quote server: a data file with its TXT history (the input's first three parts: the data
// file, "A.txt" and "A.inf"), then the lines of a client and a control program (the fourth
// part) answered by a server running in this process. Its bounds are small, so that answers
// and pushes that pass them (and the drop that follows) are reached by small inputs.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "core/live/QuoteHistory.h"
#include "platform/quotes/server/DataFile.h"
#include "fuzz/FuzzSupport.h"
#include "platform/quotes/server/QuoteServer.h"

using namespace vx;

namespace {

// The peer of every input's server, made once for the whole run: its thread sends an input's
// lines, reads the answers to their end and then tells the server to quit, while the server runs
// on the fuzzer's thread. A thread an input would cost more than the server's work.
class LinePeer {
 public:
  LinePeer() : thread_([this] { Loop(); }) {}

  // Runs Server (listening already) until it ends, Lines sent to it by one connection.
  void Run(vx::quotes::TQuoteServer& server, std::string lines) {
    {
      std::lock_guard lock(mutex_);
      server_ = &server;
      lines_ = std::move(lines);
    }
    changed_.notify_all();
    server.Run();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return server_ == nullptr; });
  }

 private:
  void Loop() {
    for (;;) {
      vx::quotes::TQuoteServer* server;
      std::string lines;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return server_ != nullptr; });
        server = server_;
        lines = std::move(lines_);
      }
      Talk(server->Port(), lines);
      // Whatever ended the connection, the server ends too.
      server->Quit();
      {
        std::lock_guard lock(mutex_);
        server_ = nullptr;
      }
      changed_.notify_all();
    }
  }

  static void Talk(int port, const std::string& lines) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
      ::send(fd, lines.data(), lines.size(), MSG_NOSIGNAL);
      char buf[65536];
      while (::recv(fd, buf, sizeof buf, 0) > 0) {}
    }
    ::close(fd);
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  vx::quotes::TQuoteServer* server_ = nullptr;  // the server of the input in hand
  std::string lines_;
  std::thread thread_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // Serves every input until the process ends (never destroyed: its thread waits on it).
  static LinePeer* const peer = new LinePeer;
  const vxfuzz::Input in = vxfuzz::Split(data, size);
  vxfuzz::RunFolder folder;
  folder.WriteParts({"quotes.dat", "A.txt", "A.inf"}, in.parts);
  vx::quotes::TQuoteBook book;
  vx::quotes::TServerSettings settings;
  std::string error;
  if (!vx::quotes::LoadDataFile(folder.Path() + "/quotes.dat", vx::quotes::ReadTxtHistory, book,
                                settings, error))
    return 0;
  settings.PaceMs = 0;
  vx::quotes::TServerLimits limits;
  limits.ConnectionQueue = 16u << 10;
  limits.TotalQueue = 24u << 10;
  limits.OutputBlock = 1u << 10;
  limits.RecordSets = 8;
  limits.Waiting = 4;
  vx::quotes::TQuoteServer server(std::move(book), std::move(settings), limits);
  server.SetLog({});
  // One port for the whole run: a free port picked anew for every input gets slower to find as
  // the closed connections of earlier inputs hold theirs for a while.
  static int port = 0;
  if (!server.Listen(port, error)) {
    port = 0;  // taken meanwhile: the next input picks another
    return 0;
  }
  port = server.Port();
  std::string lines = in.parts.size() >= 4 ? std::string(in.parts[3]) : std::string();
  // The replay takes some steps too; the last line ends the server.
  lines += "\nCTL replay step 3\nCTL quit\n";
  peer->Run(server, std::move(lines));
  return 0;
}
