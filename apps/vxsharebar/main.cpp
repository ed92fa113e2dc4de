// vxsharebar: a feed program of the shared-memory bar feed, for trying and testing the main
// program's side. It writes one bar record into the current user's record array and tells the
// main program its kind and index.
//   vxsharebar [--kind N] [--no-notify] [--socket NAME] INDEX SYMBOL INTERVAL KEY yyyymmdd hhmm
//              OPEN HIGH LOW CLOSE [VOLUME [OPENINTEREST]]
// The packed date and time (kinds 0 to 2) and the date-time (kinds 3 and up) both come from
// yyyymmdd and hhmm. --socket names the main program's socket (the user's "VX_BAR_UPDATE-<uid>"
// when absent). Exit 0 when the main program was told, 3 when none listens, 2 on bad
// arguments, 1 when the array cannot be had.
#include <QCoreApplication>
#include <QLocalSocket>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sharebar/ShareBarData.h"
#include "platform/sharebar/SharedBarLayout.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/bytes/LittleEndian.h"

namespace vx {

namespace {

int Usage() {
  std::fprintf(
      stderr,
      "usage: vxsharebar [--kind N] [--no-notify] [--socket NAME] INDEX SYMBOL INTERVAL KEY "
      "yyyymmdd hhmm OPEN HIGH LOW CLOSE [VOLUME [OPENINTEREST]]\n");
  return 2;
}

template <class T>
bool Parse(const char* text, T& value) {
  const char* end = text + std::strlen(text);
  auto r = std::from_chars(text, end, value);
  return r.ec == std::errc() && r.ptr == end;
}

}  // namespace

}  // namespace vx

using namespace vx;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  uint32_t kind = 2;
  bool notify = true;
  std::string socketName = vx::sharebar::BarUpdateSocketName();
  std::vector<const char*> args;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--kind") == 0 && i + 1 < argc) {
      if (!Parse(argv[++i], kind)) return Usage();
    } else if (std::strcmp(argv[i], "--socket") == 0 && i + 1 < argc) {
      socketName = argv[++i];
    } else if (std::strcmp(argv[i], "--no-notify") == 0) {
      notify = false;
    } else {
      args.push_back(argv[i]);
    }
  }
  if (args.size() < 10 || args.size() > 12) return Usage();
  uint32_t index;
  int32_t ymd, hhmm;
  float v[6] = {0, 0, 0, 0, 0, 0};
  if (!Parse(args[0], index) || !Parse(args[4], ymd) || !Parse(args[5], hhmm)) return Usage();
  for (std::size_t i = 6; i < args.size(); ++i)
    if (!Parse(args[i], v[i - 6])) return Usage();

  vx::sharebar::TSharedBarFields f;
  f.Symbol = args[1];
  f.Interval = args[2];
  f.Key = args[3];
  f.Open = v[0], f.High = v[1], f.Low = v[2], f.Close = v[3], f.Volume = v[4];
  f.OpenInterest = v[5];
  f.Date = (ymd / 10000 - 1900) * 10000 + ymd % 10000;
  f.Time = hhmm;
  const auto day = vx::TryEncodeDate(ymd / 10000, ymd / 100 % 100, ymd % 100);
  const auto time = vx::TryEncodeTime(hhmm / 100, hhmm % 100);
  f.DateTime = day && time ? *day + *time : 0;

  void* array = nullptr;
  GetDLLData(&array);
  if (!array || index >= uint32_t(GetDLLDataCount())) {
    std::fprintf(stderr, "vxsharebar: no record %u in the shared array\n", index);
    return 1;
  }
  vx::sharebar::WriteSharedBar(
      static_cast<unsigned char*>(array) + std::size_t(index) * vx::sharebar::kRecordSize, f);
  if (!notify) return 0;

  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(socketName));
  if (!socket.waitForConnected(2000)) {
    std::fprintf(stderr, "vxsharebar: no program listens on %s\n", socketName.c_str());
    return 3;
  }
  unsigned char message[8];
  vx::le::Put32(message, kind);
  vx::le::Put32(message + 4, index);
  socket.write(reinterpret_cast<const char*>(message), sizeof message);
  socket.waitForBytesWritten(2000);
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(2000);
  return 0;
}
