// The main window's outside feeds on their local sockets: vxsharebar's notices reaching the
// feed, and the registration with a quote collector.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "charts/live/ui/BarUpdateListener.h"
#include "charts/live/ui/LocalQuoteCollectorLink.h"
#include "core/tests/SavedGlobals.h"
#include "core/services/ScriptedPrompt.h"
#include "charts/live/SharedBarFeed.h"
#include "core/tests/TestRoot.h"
#include "platform/bytes/LittleEndian.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/testsupport/EventWait.h"

namespace vx {

using namespace vx;

namespace {

QString UniqueName(const char* what) {
  return QStringLiteral("vxtest-%1-%2").arg(what).arg(::getpid());
}

struct Route : IFeedBarRoute {
  std::string ChartName;
  std::vector<std::string> Charts, Alerts;
  std::vector<TBar> Bars;
  bool OfferToChartWindows(const std::string& key, const std::string&, const TBar& bar,
                           std::vector<TChartRefusal>&) override {
    if (key != ChartName) return false;
    Charts.push_back(key);
    Bars.push_back(bar);
    return true;
  }
  bool HasAlertList() const override { return true; }
  void CheckNewBar(const std::string& symbol, const std::string& interval,
                   const TBar& bar) override {
    Alerts.push_back(symbol + "|" + interval);
    Bars.push_back(bar);
  }
};

// Runs events until Done (false only past the event ceiling).
bool Pump(const std::function<bool()>& done) {
  return WaitUntil(done, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
}

// A read that carries the index of the record its notice named.
TFeedRead IndexRead(uint32_t index) {
  TFeedRead read;
  read.What = TFeedRead::TWhat::Message;
  read.Text = std::to_string(index);
  return read;
}
uint32_t IndexOf(const TFeedRead& read) { return uint32_t(std::stoul(read.Text)); }

// A message box standing, its own event loop running, until Dismiss holds (or the ceiling passes).
void StandBox(const std::function<bool()>& dismiss) {
  QEventLoop box;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, &box, [&] {
    if (dismiss()) box.quit();
  });
  look.start(1);
  QTimer ceiling;
  ceiling.setSingleShot(true);
  QObject::connect(&ceiling, &QTimer::timeout, &box, &QEventLoop::quit);
  ceiling.start(kEventCeilingMs);
  box.exec();
}

}  // namespace

TEST(BarFeedOverSockets, VxsharebarReachesTheChartOrTheAlertList) {
  TSavedGlobals saved;
  TestRoot root;
  TScriptedPrompt prompt;
  const QString bin = QString::fromLocal8Bit(std::getenv("VX_ROOT_DIR")) + "/bin";
  TSharedBarFeed feed;
  feed.LibraryFolder = bin.toStdString();
  Route route;
  route.ChartName = "ES-5 MIN";
  TBarUpdateListener listener([&](uint32_t kind, uint32_t index) { return feed.Read(kind, index); },
                              [&](const TFeedRead& read) { feed.Hand(read, route); },
                              UniqueName("bars"));
  ASSERT_TRUE(listener.Listening());

  // Records of this test's own (other test programs may use the array meanwhile).
  const int first = 500 + ::getpid() % 500;  // the other feed test takes 0 to 499
  const QString index = QString::number(first);
  auto send = [&](const QStringList& args) {
    QProcess p;
    p.start(bin + "/vxsharebar", QStringList{"--socket", listener.Name()} + args);
    if (!p.waitForStarted(kEventCeilingMs)) return -1;
    // The listener answers while the feed program waits for it.
    Pump([&] { return p.state() == QProcess::NotRunning; });
    return p.exitCode();
  };
  ASSERT_EQ(send({index, "es", "5", "es-5 min", "20240315", "0930", "5000", "5002", "4999",
                  "5001.5", "1200"}),
            0);
  ASSERT_TRUE(Pump([&] { return !route.Bars.empty(); }));
  EXPECT_EQ(route.Charts, std::vector<std::string>{"ES-5 MIN"});
  EXPECT_DOUBLE_EQ(route.Bars[0].Date, EncodeDate(2024, 3, 15) + 9.5 / 24);
  EXPECT_EQ(route.Bars[0].Close, 5001.5f);
  EXPECT_EQ(route.Bars[0].Volume, 1200.0f);

  // Another key, and a blank one: the alert list.
  ASSERT_EQ(send({"--kind", "3", QString::number(first + 1), "nq", "daily", "nq-d", "20240315",
                  "1600", "1", "2", "0.5", "1.5"}),
            0);
  ASSERT_EQ(send({QString::number(first + 2), "ym", "15", " ", "20240315", "1615", "1", "2", "0.5",
                  "1.5"}),
            0);
  ASSERT_TRUE(Pump([&] { return route.Alerts.size() == 2; }));
  EXPECT_EQ(route.Alerts, (std::vector<std::string>{"NQ|DAILY", "YM|15"}));
  EXPECT_DOUBLE_EQ(route.Bars[1].Date, EncodeDate(2024, 3, 15) + 16.0 / 24);
  EXPECT_TRUE(prompt.Messages.empty());

  // Nobody listening: the feed program says so.
  EXPECT_EQ(send({"--socket", UniqueName("nobody"), index, "es", "5", "k", "20240315", "0930", "1",
                  "1", "1", "1"}),
            3);
}

// Handling a notice may show a message, whose own event loop sees the feed program hang up and
// its socket go: the listener touches that socket no more, and hears the next notice.
TEST(BarFeedOverSockets, ANoticeHandledWhileTheFeedHangsUpLeavesNothingBehind) {
  TSavedGlobals saved;
  TestRoot root;
  const QString bin = QString::fromLocal8Bit(std::getenv("VX_ROOT_DIR")) + "/bin";
  std::vector<uint32_t> heard;
  QProcess* feeding = nullptr;
  TBarUpdateListener listener(
      [](uint32_t, uint32_t index) { return IndexRead(index); },
      [&](const TFeedRead& read) {
        heard.push_back(IndexOf(read));
        // As a message box would: events of its own until the feed program is gone and its
        // socket deleted.
        Pump([&] { return feeding->state() == QProcess::NotRunning; });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      },
      UniqueName("hangup"));
  ASSERT_TRUE(listener.Listening());
  const int first = 500 + ::getpid() % 500;
  for (int k = 0; k < 2; ++k) {
    QProcess p;
    feeding = &p;
    p.start(bin + "/vxsharebar",
            QStringList{"--socket", listener.Name(), QString::number(first + k), "es", "5", "es",
                        "20240315", "0930", "1", "2", "0.5", "1.5"});
    ASSERT_TRUE(p.waitForStarted(kEventCeilingMs));
    ASSERT_TRUE(Pump([&] { return heard.size() == std::size_t(k + 1); })) << k;
    Pump([&] { return p.state() == QProcess::NotRunning; });
    EXPECT_EQ(p.exitCode(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(heard, (std::vector<uint32_t>{uint32_t(first), uint32_t(first + 1)}));
}

// A notice handled in a message box's own event loop: the feed program that sent it hangs up and
// another sends the next notice meanwhile. The next one is handed on once the first is handled,
// never inside it, and the sockets of both programs go.
TEST(BarFeedOverSockets, ANoticeThatComesWhileOneIsHandledWaitsForIt) {
  TSavedGlobals saved;
  TestRoot root;
  const QString bin = QString::fromLocal8Bit(std::getenv("VX_ROOT_DIR")) + "/bin";
  const int first = 500 + ::getpid() % 500;
  TBarUpdateListener* listening = nullptr;
  auto start = [&](int index) {
    auto p = std::make_unique<QProcess>();
    p->start(bin + "/vxsharebar",
             QStringList{"--socket", listening->Name(), QString::number(index), "es", "5", "es",
                         "20240315", "0930", "1", "2", "0.5", "1.5"});
    return p;
  };
  auto socketsGone = [&] { return listening->findChildren<QLocalSocket*>().isEmpty(); };
  std::unique_ptr<QProcess> next;
  std::vector<std::string> heard;  // "+index" as a notice is handed on, "-index" as it returns
  TBarUpdateListener listener(
      [](uint32_t, uint32_t index) { return IndexRead(index); },
      [&](const TFeedRead& read) {
        const uint32_t index = IndexOf(read);
        heard.push_back("+" + std::to_string(index));
        if (!next) {
          next = start(first + 1);
          QEventLoop box;
          QTimer look;
          QObject::connect(&look, &QTimer::timeout, &box, [&] {
            if (next->state() == QProcess::NotRunning && socketsGone()) box.quit();
          });
          look.start(5);
          box.exec();
        }
        heard.push_back("-" + std::to_string(index));
      },
      UniqueName("waits"));
  listening = &listener;
  ASSERT_TRUE(listener.Listening());
  const std::unique_ptr<QProcess> p = start(first);
  ASSERT_TRUE(Pump([&] { return heard.size() == 4; }));
  const std::string a = std::to_string(first), b = std::to_string(first + 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"+" + a, "-" + a, "+" + b, "-" + b}));
  Pump([&] { return p->state() == QProcess::NotRunning && socketsGone(); });
  EXPECT_EQ(p->exitCode(), 0);
  EXPECT_EQ(next->exitCode(), 0);
  EXPECT_TRUE(socketsGone());
}

// A feed program floods the socket while a message box stands. Notices that name no record, and
// a record sent again unchanged, are kept once at most; bars past the room for them wait unread
// on the socket, the feed program with them. No bar read is lost: once the box is closed every
// one is handed on in the order its notice came, a few at each turn of the event loop.
TEST(BarFeedOverSockets, AFloodWhileABoxStandsIsBoundedAndLosesNoBarRead) {
  constexpr std::size_t kRoom = 64;
  constexpr uint32_t kBox = 0, kSame = 1, kEnd = 2, kFirstBar = 100, kNoRecord = 5000;
  constexpr int kBars = 1000;
  TBarUpdateListener* listening = nullptr;
  std::atomic<bool> boxStands{false};
  std::size_t peak = 0, waitingAtEnd = 0;
  bool endRead = false, boxClosed = false;
  std::vector<uint32_t> handed;
  std::vector<std::size_t> turns;  // reads handed on at each turn of the event loop after the box
  TBarUpdateListener listener(
      [&](uint32_t, uint32_t index) -> std::optional<TFeedRead> {
        peak = std::max(peak, listening->Waiting());
        if (index == kEnd) endRead = true, waitingAtEnd = listening->Waiting();
        if (index == kNoRecord) return std::nullopt;
        return IndexRead(index);
      },
      [&](const TFeedRead& read) {
        handed.push_back(IndexOf(read));
        if (handed.back() != kBox) return;
        // The box stands until the bars fill the room for them.
        boxStands = true;
        StandBox([&] { return listening->Waiting() >= kRoom; });
        boxClosed = true;
      },
      UniqueName("flood"), kRoom);
  listening = &listener;
  ASSERT_TRUE(listener.Listening());

  // The flood, from a feed program of its own that writes as fast as the socket takes it.
  const std::string path = listener.Name().toStdString();
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  std::thread flood([&] {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return;
    std::vector<unsigned char> bytes;
    auto notice = [&](uint32_t index, int times) {
      for (int i = 0; i < times; ++i) {
        unsigned char m[8];
        le::Put32(m, 2);
        le::Put32(m + 4, index);
        bytes.insert(bytes.end(), m, m + 8);
      }
    };
    auto send = [&] {
      for (size_t at = 0; at < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n <= 0) return;
        at += size_t(n);
      }
      bytes.clear();
    };
    notice(kBox, 1);
    send();
    const auto ceiling = std::chrono::steady_clock::now() + kEventCeiling;
    while (!boxStands && std::chrono::steady_clock::now() < ceiling) std::this_thread::yield();
    // Notices of no record and of one record unchanged, then a bar; then bars, each after the
    // unchanged record again.
    for (int i = 0; i < 2000; ++i) notice(kNoRecord, 50), notice(kSame, 50);
    notice(kEnd, 1);
    for (int k = 0; k < kBars; ++k) notice(kSame, 20), notice(kFirstBar + uint32_t(k), 1);
    send();
    ::shutdown(fd, SHUT_WR);
  });

  // The flood's program goes before the listener, whatever the test finds.
  struct Join {
    std::thread& t;
    int fd;
    ~Join() {
      ::shutdown(fd, SHUT_RDWR);
      t.join();
      ::close(fd);
    }
  } join{flood, fd};
  EXPECT_TRUE(Pump([&] { return boxClosed; }));
  EXPECT_TRUE(endRead);
  EXPECT_EQ(waitingAtEnd, 1u) << "201,000 notices of no record or of one unchanged bar";
  EXPECT_LE(peak, kRoom);
  std::vector<uint32_t> want{kBox, kSame, kEnd};
  for (int k = 0; k < kBars; ++k) want.push_back(kSame), want.push_back(kFirstBar + uint32_t(k));
  QTimer turn;
  QObject::connect(&turn, &QTimer::timeout, [&] { turns.push_back(handed.size()); });
  turn.start(0);
  EXPECT_TRUE(Pump([&] { return !handed.empty() && handed.back() == kFirstBar + kBars - 1; }));
  turn.stop();
  // Once the reads waiting are handed on, the unchanged record read again is handed on again:
  // it changes nothing.
  std::vector<uint32_t> bars = handed;
  bars.erase(std::unique(bars.begin(), bars.end(),
                         [](uint32_t a, uint32_t b) { return a == kSame && b == kSame; }),
             bars.end());
  EXPECT_EQ(bars, want);
  EXPECT_LE(peak, kRoom);
  for (size_t i = 1; i < turns.size(); ++i)
    ASSERT_LE(turns[i] - turns[i - 1], std::size_t(TBarUpdateListener::kHandedPerTurn)) << i;
  EXPECT_GT(turns.size(), want.size() / TBarUpdateListener::kHandedPerTurn);
}

// Feed programs started all at once while a message box stands, more than there is room for:
// the first fill the room, the next wait (told so) and the rest are refused at once. Each ends
// with 0 only when its bar was taken, and every one that did is handed on once the box is
// closed; a refused one says why, with its own status.
TEST(BarFeedOverSockets, EveryFeedProgramThatEndsWithZeroIsHandedOn) {
  TSavedGlobals saved;
  TestRoot root;
  const QString bin = QString::fromLocal8Bit(std::getenv("VX_ROOT_DIR")) + "/bin";
  constexpr std::size_t kRoom = 4, kWaitingSenders = 2;
  constexpr uint32_t kBox = 1000;  // the kind of the notice whose bar shows the box
  constexpr int kSenders = 10;
  // One record of this test's own: the notices' kinds tell the feed programs apart.
  const QString record = QString::number(500 + ::getpid() % 500);
  std::vector<std::unique_ptr<QProcess>> senders;
  auto start = [&](const QString& socket, uint32_t kind) {
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(bin + "/vxsharebar",
             QStringList{"--socket", socket, "--kind", QString::number(kind), record, "es", "5",
                         "es", "20240315", "0930", "1", "2", "0.5", "1.5"});
    return p;
  };
  auto ended = [&] {
    return std::count_if(senders.begin(), senders.end(), [](const std::unique_ptr<QProcess>& p) {
      return p->state() == QProcess::NotRunning;
    });
  };
  TBarUpdateListener* listening = nullptr;
  std::vector<uint32_t> handed;
  bool boxClosed = false;
  TBarUpdateListener listener(
      [](uint32_t kind, uint32_t) { return IndexRead(kind); },
      [&](const TFeedRead& read) {
        if (IndexOf(read) != kBox) {
          handed.push_back(IndexOf(read));
          return;
        }
        // The box stands until the room is full and every feed program that does not wait for
        // it has ended.
        for (uint32_t k = 0; k < kSenders; ++k) senders.push_back(start(listening->Name(), k));
        StandBox([&] {
          return listening->Waiting() >= kRoom &&
                 ended() >= std::ptrdiff_t(kSenders - kWaitingSenders);
        });
        boxClosed = true;
      },
      UniqueName("senders"), kRoom, nullptr, kWaitingSenders);
  listening = &listener;
  ASSERT_TRUE(listener.Listening());

  const std::unique_ptr<QProcess> first = start(listener.Name(), kBox);
  ASSERT_TRUE(Pump([&] { return boxClosed && ended() == kSenders; }));
  Pump([&] { return first->state() == QProcess::NotRunning; });
  EXPECT_EQ(first->exitCode(), 0);
  ASSERT_TRUE(Pump([&] { return listener.Waiting() == 0; }));
  QCoreApplication::processEvents();

  std::vector<uint32_t> endedWithZero;
  int refused = 0;
  for (uint32_t k = 0; k < kSenders; ++k) {
    QProcess& p = *senders[k];
    if (p.exitCode() == 0) {
      endedWithZero.push_back(k);
      continue;
    }
    ++refused;
    EXPECT_EQ(p.exitCode(), 5) << k;
    EXPECT_EQ(p.readAll().toStdString(),
              "vxsharebar: the bar was written; the main program has no room for more bars now "
              "(they wait while a message box stands) and refused it: the bar did not reach it\n")
        << k;
  }
  std::sort(handed.begin(), handed.end());
  EXPECT_EQ(handed, endedWithZero);
  EXPECT_EQ(endedWithZero.size(), kRoom + kWaitingSenders);
  EXPECT_EQ(refused, int(kSenders - kRoom - kWaitingSenders));
  EXPECT_EQ(listener.WaitingSenders(), 0u);
}

TEST(QuoteCollector, RegistersBothAndUnregistersTheFileUpdatesOnly) {
  const QString name = UniqueName("collector");
  QLocalServer::removeServer(name);
  QLocalServer collector;
  ASSERT_TRUE(collector.listen(name));
  std::vector<std::string> received;
  QObject::connect(&collector, &QLocalServer::newConnection, [&] {
    QLocalSocket* s = collector.nextPendingConnection();
    QObject::connect(s, &QLocalSocket::readyRead, [&received, s] {
      while (s->canReadLine()) {
        const QByteArray line = s->readLine().trimmed();
        received.push_back(line.toStdString());
        s->write(line.startsWith("QCOLLECTOR_REGISTER_FOR_FILE") ? "1\n" : "0\n");
        s->flush();
      }
    });
  });

  // The link waits for each answer; the collector answers from this thread's event loop.
  TLocalQuoteCollectorLink link("vexor-main", name);
  TQuoteCollectorRegistration registration;
  std::thread client([&] { registration.Register(link); });
  Pump([&] { return received.size() == 2; });
  client.join();
  EXPECT_TRUE(registration.Registered());
  EXPECT_EQ(received,
            (std::vector<std::string>{"QCOLLECTOR_REGISTER_FOR_FILE_UPDATES vexor-main",
                                      "QCOLLECTOR_REGISTER_FOR_RECORD_UPDATES vexor-main"}));
  EXPECT_EQ(registration.UpdateMessages(), std::set<std::string>{"QCOLLECTOR_FILE_UPDATE"});

  received.clear();
  std::thread closing([&] { registration.Unregister(link); });
  Pump([&] { return received.size() == 1; });
  closing.join();
  EXPECT_EQ(received,
            std::vector<std::string>{"QCOLLECTOR_UNREGISTER_FOR_FILE_UPDATES vexor-main"});
  EXPECT_FALSE(registration.Registered());

  // No collector: no registration, nothing sent, no message.
  collector.close();
  TLocalQuoteCollectorLink none("vexor-main", UniqueName("no-collector"));
  TQuoteCollectorRegistration quiet;
  quiet.Register(none);
  EXPECT_FALSE(quiet.Registered());
  quiet.Unregister(none);
}

TEST(QuoteCollector, ACollectorThatNeverEndsItsAnswerIsNotWaitedFor) {
  const QString name = UniqueName("trickle");
  QLocalServer::removeServer(name);
  QLocalServer collector;
  ASSERT_TRUE(collector.listen(name));
  // Every answer is a digit a tenth of a second, without end.
  QTimer trickle;
  std::vector<QLocalSocket*> sockets;
  QObject::connect(&collector, &QLocalServer::newConnection,
                   [&] { sockets.push_back(collector.nextPendingConnection()); });
  QObject::connect(&trickle, &QTimer::timeout, [&] {
    for (QLocalSocket* s : sockets)
      if (s->state() == QLocalSocket::ConnectedState) s->write("1"), s->flush();
  });
  trickle.start(100);

  TLocalQuoteCollectorLink link("vexor-main", name);
  TQuoteCollectorRegistration registration;
  std::atomic<bool> done{false};
  std::thread client([&] {
    registration.Register(link);
    done = true;
  });
  // Each message waits a second for its answer at most: the registration ends while the
  // collector still trickles.
  const bool answered = Pump([&] { return done.load(); });
  // Let a client still waiting go.
  trickle.stop();
  for (QLocalSocket* s : sockets) s->abort();
  Pump([&] { return done.load(); });
  client.join();
  EXPECT_TRUE(answered) << "the link waited for the collector's answer without end";
  EXPECT_TRUE(registration.Registered());
  EXPECT_TRUE(registration.UpdateMessages().empty()) << "no answer is a number";
}

}  // namespace vx
