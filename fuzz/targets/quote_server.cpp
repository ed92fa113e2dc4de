// The quote server: a data file with its TXT history (the input's first three parts: the data
// file, "A.txt" and "A.inf"), then the lines of a client and a control program (the fourth
// part) answered by a server running in this process. Its bounds are small, so that answers
// and pushes that pass them (and the drop that follows) are reached by small inputs.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "core/live/QuoteHistory.h"
#include "platform/quotes/server/DataFile.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/RunWorker.h"
#include "platform/quotes/server/QuoteServer.h"

using namespace vx;

namespace {

// The peer of an input's server: sends the input's lines by one connection and reads the
// answers to their end. Whatever ended the connection, the server ends too.
void Talk(vx::quotes::TQuoteServer& server, const std::string& lines) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(server.Port()));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    ::send(fd, lines.data(), lines.size(), MSG_NOSIGNAL);
    char buf[65536];
    while (::recv(fd, buf, sizeof buf, 0) > 0) {}
  }
  ::close(fd);
  server.Quit();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // The peer talks on its own thread while the server runs on the fuzzer's.
  static vxfuzz::RunWorker* const peer = new vxfuzz::RunWorker;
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
  peer->Start([&server, &lines] { Talk(server, lines); });
  server.Run();
  peer->Wait();
  return 0;
}
