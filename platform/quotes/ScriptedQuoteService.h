// A quote service inside the test process: the same record numbering, change types and quotes
// as vxquoted, driven by the test instead of a data file and a clock. Records of a symbol with a
// loading delay arrive when the test advances the service's time past it; every change is
// delivered at once into the clients' stores, and its events wait for DispatchEvents.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/quotes/QuoteBook.h"
#include "platform/quotes/QuoteService.h"

namespace vx::quotes {

class TScriptedTransport;

class TScriptedQuoteService {
 public:
  TScriptedQuoteService();
  ~TScriptedQuoteService();
  TScriptedQuoteService(const TScriptedQuoteService&) = delete;
  TScriptedQuoteService& operator=(const TScriptedQuoteService&) = delete;

  TQuoteBook Book;
  std::string Name = "Scripted quotes";
  bool Accepting = true;  // connecting succeeds
  // What the clients asked for, one line each: "OPEN name", "REQ name count flag", "SUB symbol".
  std::vector<std::string> Log;

  // A client of this service; it lives shorter than the service.
  std::unique_ptr<IQuoteClient> CreateClient();

  // A symbol and its series (times as days since 1899-12-30, one value per field).
  TBookSymbol& AddSymbol(const std::string& symbol, const std::string& nameText,
                         const std::vector<std::string>& fields, int priceType = 12);
  TBookSeries& AddSeries(const std::string& symbol, const std::string& interval,
                         std::vector<TBookRecord> records);

  // Virtual milliseconds: answers the requests whose symbol's loading delay has passed.
  void AdvanceTime(int ms);
  int Now() const { return now_; }

  // Changes; false (with the error) when the book refuses them.
  bool PushBar(const std::string& series, double time, std::vector<double> values);
  bool Tick(const std::string& series, double price, double volume = 0);
  bool Revise(const std::string& series, int record, const std::map<int, double>& values);
  bool Trade(const std::string& symbol, double time, double price, double volume);
  bool SetQuote(const std::string& symbol, const std::map<int, std::string>& fields);
  std::string Error;

  // The client's own events.
  void SetStatus(int status, const std::string& message);
  void SendReady();
  void SendBetterServer();
  // Every client loses its connection.
  void DropConnections();

 private:
  friend class TScriptedTransport;
  struct TPending {
    TScriptedTransport* Transport;
    int Id, Count, Due;
  };
  void Deliver(const std::vector<TSeriesChange>& changes, const std::string& symbol);
  void Answer(TScriptedTransport& transport, int id, int count);

  std::vector<TScriptedTransport*> transports_;
  std::vector<TPending> pending_;
  int now_ = 0;
};

}  // namespace vx::quotes
