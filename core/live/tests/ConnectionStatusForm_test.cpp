// The connection-status window, offscreen, over the scripted service and over no server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include "core/live/ui/ConnectionStatusForm.h"
#include "core/live/tests/LiveFixtures.h"
#include "platform/quotes/QuoteService.h"
#include "platform/quotes/ScriptedQuoteService.h"
#include "core/settings/VxGlobals.h"

namespace vx {

using namespace vx::quotes;

namespace {

// The program-wide window of one test, freed at its end.
struct FormFixture : ::testing::Test {
  TLiveEnvironment env;
  TScriptedQuoteService service;
  ~FormFixture() override { delete ConnectionStatusForm; }
  void Pump(const std::function<bool()>& done) {
    quotetest::WaitFor(done, [] { QApplication::processEvents(); });
  }
};

}  // namespace

TEST_F(FormFixture, MadeOnceAndFollowsTheStatus) {
  InstallConnectionStatusForm([this] { return service.CreateClient(); });
  ASSERT_TRUE(EnsureConnectionStatusForm());
  TConnectionStatusForm* form = ConnectionStatusForm;
  ASSERT_TRUE(form);
  ASSERT_TRUE(EnsureConnectionStatusForm());
  EXPECT_EQ(ConnectionStatusForm, form) << "made once";
  EXPECT_EQ(form->windowTitle(), "QuoteCom status");
  EXPECT_TRUE(form->windowFlags() & Qt::Tool);
  EXPECT_FALSE(form->statusTimer->isActive());

  QSignalSpy posted(form, &TConnectionStatusForm::connectionStatusChanged);
  EXPECT_TRUE(StartQuoteServiceConnection());
  EXPECT_FALSE(StartQuoteServiceConnection()) << "already up: no connect";
  Pump([&] { return posted.count() >= 1; });
  EXPECT_EQ(form->StatusMessageText->text(), "Connected");
  EXPECT_EQ(form->ReadyMessageText->text(), "ready");

  service.SetStatus(qsConnectionFailed, "Connection failed");
  Pump([&] { return posted.count() >= 2; });
  EXPECT_EQ(form->StatusText(), "Connection failed");
  EXPECT_EQ(form->StatusColor(), 0x0000FFu);

  form->show();
  EXPECT_TRUE(form->statusTimer->isActive());
  EXPECT_EQ(form->statusTimer->interval(), 1000);
  form->nextServerButton->click();
  EXPECT_EQ(form->ServerText->text(), "Scripted quotes");
  EXPECT_EQ(form->StatusText_->text(), "Connected");
  form->cmdCancel->click();
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form->statusTimer->isActive());
  EXPECT_TRUE(env.Prompt.Messages.empty());
}

TEST_F(FormFixture, StartUpStaysQuietWithoutAServer) {
  // No factory installed: the window cannot be made and the message box says so.
  EXPECT_FALSE(EnsureConnectionStatusForm());
  ASSERT_EQ(env.Prompt.Messages.size(), 1u);
  env.Prompt.Messages.clear();

  // Nothing listens on the port of a socket just closed.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  const std::string address = "127.0.0.1:" + std::to_string(ntohs(a.sin_port));
  InstallConnectionStatusForm([address] { return CreateSocketQuoteClient(address); });
  EXPECT_FALSE(StartQuoteServiceConnection());
  QSignalSpy posted(ConnectionStatusForm, &TConnectionStatusForm::connectionStatusChanged);
  Pump([&] { return posted.count() >= 1; });
  EXPECT_EQ(ConnectionStatusForm->StatusText(), "Connection failed");
  EXPECT_TRUE(env.Prompt.Messages.empty());
}

TEST_F(FormFixture, ServerStatusReachesTheWindow) {
  quotetest::TQuoteServerProcess server(quotetest::WriteEsDataFile(env.Root.Path()));
  const std::string address = server.Address();
  InstallConnectionStatusForm([address] { return CreateSocketQuoteClient(address); });
  ASSERT_TRUE(StartQuoteServiceConnection());
  QSignalSpy posted(ConnectionStatusForm, &TConnectionStatusForm::connectionStatusChanged);
  Pump([&] { return posted.count() >= 1; });
  EXPECT_EQ(ConnectionStatusForm->StatusText(), "Connected");
  ASSERT_EQ(server.Control({"status", "4"}), "CTLOK status 4");
  Pump([&] { return posted.count() >= 2; });
  EXPECT_EQ(ConnectionStatusForm->StatusText(), "Connection failed");
  EXPECT_EQ(ConnectionStatusForm->StatusColor(), 0x0000FFu);
  ASSERT_EQ(server.Control({"status", "14"}), "CTLOK status 14");
  Pump([&] { return posted.count() >= 3; });
  EXPECT_EQ(ConnectionStatusForm->StatusText(), "User disconected");
}

}  // namespace vx
