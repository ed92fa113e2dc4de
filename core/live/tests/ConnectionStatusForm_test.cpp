// The connection-status window, offscreen, over the scripted service and over no server; made
// once by the program's quote status, and a message box when the program has none.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include "platform/fs/FileDescriptor.h"
#include "core/live/ui/ConnectionStatusForm.h"
#include "core/live/tests/LiveFixtures.h"
#include "platform/quotes/QuoteService.h"
#include "platform/quotes/ScriptedQuoteService.h"
#include "core/live/ui/QuoteStatusWindow.h"
#include "core/services/Services.h"

namespace vx {

using namespace vx::quotes;

namespace {

// The program's window of one test (made through Quote), freed at its end.
struct FormFixture : ::testing::Test {
  TLiveEnvironment env;
  TScriptedQuoteService service;
  std::unique_ptr<TQuoteStatusWindow> quote;
  TQuoteStatusWindow& Quote(TQuoteStatusWindow::TClientMaker makeClient) {
    quote = std::make_unique<TQuoteStatusWindow>(std::move(makeClient));
    return *quote;
  }
  void Pump(const std::function<bool()>& done) {
    quotetest::WaitFor(done, [] { QApplication::processEvents(); });
  }
};

}  // namespace

TEST_F(FormFixture, MadeOnceAndFollowsTheStatus) {
  int made = 0;
  TQuoteStatusWindow& status = Quote([this, &made] {
    ++made;
    return service.CreateClient();
  });
  EXPECT_EQ(status.Form(), nullptr);
  TConnectionStatusForm* form = status.Ensure();
  ASSERT_TRUE(form);
  EXPECT_EQ(status.Ensure(), form) << "made once";
  EXPECT_EQ(status.Form(), form);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(form->windowTitle(), "QuoteCom status");
  EXPECT_TRUE(form->windowFlags() & Qt::Tool);
  EXPECT_FALSE(form->statusTimer->isActive());

  QSignalSpy posted(form, &TConnectionStatusForm::connectionStatusChanged);
  EXPECT_TRUE(status.StartConnection());
  EXPECT_FALSE(status.StartConnection()) << "already up: no connect";
  Pump([&] { return posted.count() >= 1; });
  EXPECT_EQ(form->StatusMessageText->text(), "Connected");
  EXPECT_EQ(form->ReadyMessageText->text(), "ready");

  service.SetStatus(qsConnectionFailed, "Connection failed");
  Pump([&] { return posted.count() >= 2; });
  EXPECT_EQ(form->StatusText(), "Connection failed");
  EXPECT_EQ(form->StatusColor(), 0x0000FFu);

  form->show();
  QApplication::processEvents();
  // Every text shows whole, from its first letter, at the window's own size.
  for (QLineEdit* e : {form->StatusMessageText, form->BetterServerText, form->ReadyMessageText,
                       form->ServerText, form->StatusText_, form->PingTimeText}) {
    SCOPED_TRACE(e->text().toStdString());
    EXPECT_EQ(e->cursorPosition(), 0);
    EXPECT_LE(e->fontMetrics().horizontalAdvance(e->text()), e->contentsRect().width() - 4);
  }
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
  // Services without the window, or a client that cannot be made: the message box says so.
  EXPECT_EQ(EnsureQuoteStatus(TServices{}), nullptr);
  EXPECT_EQ(Quote([]() -> std::unique_ptr<IQuoteClient> { throw std::runtime_error("none"); })
                .Ensure(),
            nullptr);
  ASSERT_EQ(env.Prompt.Messages.size(), 2u);
  for (const auto& m : env.Prompt.Messages)
    EXPECT_NE(m.Text.find("VX Installer"), std::string::npos) << m.Text;
  env.Prompt.Messages.clear();

  // Nothing listens on a port bound and never listening; it is held to the end so that no other
  // listener is given it meanwhile.
  int port = 0;
  const FileDescriptor bound(quotetest::BindLoopback(port));
  ASSERT_TRUE(bound.Valid());
  const std::string address = "127.0.0.1:" + std::to_string(port);
  TQuoteStatusWindow& status = Quote([address] { return CreateSocketQuoteClient(address); });
  EXPECT_FALSE(status.StartConnection());
  QSignalSpy posted(status.Form(), &TConnectionStatusForm::connectionStatusChanged);
  Pump([&] { return posted.count() >= 1; });
  EXPECT_EQ(status.Form()->StatusText(), "Connection failed");
  EXPECT_TRUE(env.Prompt.Messages.empty());
}

TEST_F(FormFixture, ServerStatusReachesTheWindow) {
  quotetest::TQuoteServerProcess server(quotetest::WriteEsDataFile(env.Root.Path()));
  const std::string address = server.Address();
  TQuoteStatusWindow& status = Quote([address] { return CreateSocketQuoteClient(address); });
  ASSERT_TRUE(status.StartConnection());
  TConnectionStatusForm* form = status.Form();
  QSignalSpy posted(form, &TConnectionStatusForm::connectionStatusChanged);
  Pump([&] { return posted.count() >= 1; });
  EXPECT_EQ(form->StatusText(), "Connected");
  ASSERT_EQ(server.Control({"status", "4"}), "CTLOK status 4");
  Pump([&] { return posted.count() >= 2; });
  EXPECT_EQ(form->StatusText(), "Connection failed");
  EXPECT_EQ(form->StatusColor(), 0x0000FFu);
  ASSERT_EQ(server.Control({"status", "14"}), "CTLOK status 14");
  Pump([&] { return posted.count() >= 3; });
  EXPECT_EQ(form->StatusText(), "User disconected");
}

}  // namespace vx
