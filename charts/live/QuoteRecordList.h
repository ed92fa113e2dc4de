// The quote list's records: one symbol each, with a snapshot subscription of the quote service,
// and the list of them kept in the quote list file "quotes.vx" of the alerts folder.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs/PartialRead.h"

namespace pugi {
class xml_node;
}
namespace vx {
class TXmlRead;
}
namespace vx::quotes {
class IQuoteClient;
class IQuoteSnapshot;
}  // namespace vx::quotes

namespace vx {

// Field codes of the quote list's columns besides the snapshot's own fields (0 to 31, 34 to 59).
constexpr int kQuoteTitleCode = 32;
constexpr int kQuoteSymbolCode = 33;
constexpr int kQuoteTickCode = 34;
constexpr int kQuoteNetCode = 35;

// Background colours of quote cells (Windows colours).
constexpr uint32_t kQuoteWhite = 0xFFFFFF, kQuoteGreen = 0x00FF00, kQuoteRed = 0x0000FF;

// The changed-fields event of a record's snapshot.
using TQuoteHandler = std::function<void(vx::quotes::IQuoteSnapshot& sender)>;

class TQuoteRecord {
 public:
  // Keeps the symbol, makes the snapshot (none without a service) and, with Subscribe, subscribes
  // it; the record is subscribed when the service accepted the symbol.
  TQuoteRecord(vx::quotes::IQuoteClient* service, std::string symbol, bool subscribe,
               TQuoteHandler handler);
  // The symbol from the element's attribute "symbol" (empty when missing).
  static std::unique_ptr<TQuoteRecord> CreateFromXml(vx::quotes::IQuoteClient* service,
                                                     const pugi::xml_node& element, bool subscribe,
                                                     TQuoteHandler handler);
  // Ends the subscription.
  ~TQuoteRecord();
  TQuoteRecord(const TQuoteRecord&) = delete;
  TQuoteRecord& operator=(const TQuoteRecord&) = delete;

  // 32: the title; 33: the symbol; any other code: the snapshot's field.
  std::string FieldText(int code) const;
  // Prices (codes 0 to 3) of type 15 times 100 and of type 16 times 10,000, in general form;
  // otherwise the field's own text.
  std::string SnapshotFieldText(int code) const;
  // Tick (34): red when its text ends in '-', green in '+'; Net (35): green from 0 up, red below;
  // white otherwise and without a snapshot.
  uint32_t FieldColor(int code) const;
  // Appends <quote symbol="..."/>.
  void WriteXml(pugi::xml_node& parent) const;
  // The quote list's entry of another symbol on this record's row: the subscription ends, the
  // snapshot subscribes to Symbol and starts.
  void ChangeSymbol(const std::string& symbol);
  // A record the service did not take (none was running, or the list gave up after a refusal)
  // subscribes now, with the list's handler; nothing for a subscribed one.
  void Resubscribe();

  std::string Symbol;
  std::unique_ptr<vx::quotes::IQuoteSnapshot> Snapshot;
  bool Subscribed = false;

 private:
  void Subscribe(bool subscribe, TQuoteHandler handler);
  TQuoteHandler handler_;  // the list's, kept for a later subscription
};

class TQuoteRecordList {
 public:
  explicit TQuoteRecordList(vx::quotes::IQuoteClient* service);
  ~TQuoteRecordList();
  TQuoteRecordList(const TQuoteRecordList&) = delete;
  TQuoteRecordList& operator=(const TQuoteRecordList&) = delete;

  // Frees every record, the last first.
  void Clear();
  // A new record that subscribes, appended.
  TQuoteRecord* Add(const std::string& symbol, TQuoteHandler handler);
  // Removes and frees the record.
  void Remove(TQuoteRecord* record);
  void DetachHandlers();
  // Nullptr outside the list.
  TQuoteRecord* Get(int index) const;
  TQuoteRecord* FindBySnapshot(const vx::quotes::IQuoteSnapshot* snapshot) const;
  int Count() const { return int(records_.size()); }
  // The quote service is back: every record not subscribed subscribes now, so a list opened
  // (or a symbol entered) while the service was away fills as one opened with it does.
  void Resubscribe();

  // Reads the list file when it exists; a missing file adds nothing. A file that cannot be read,
  // does not parse or holds no "quotes" element adds nothing either: "error in ", the quoted file
  // name and why.
  void Load(TQuoteHandler handler);
  // Replaces the list file (root "VX4" version "4.01", "quotes", one "quote" per record in list
  // order); false after telling why it could not be written. A list file that Load refused is
  // never replaced: the list then holds none of its quotes, and writing it would wipe the
  // user's list (false after saying the file is kept).
  bool Save() const;

  std::string FileName;  // the alerts folder's "quotes.vx"
  vx::quotes::IQuoteClient* Service;

 private:
  // One record per "quote" child of the "quotes" element, in order; a child of another name or
  // without a symbol is left out of Read and named. After the first subscription the service
  // refuses, the later records do not subscribe.
  void ReadXml(TXmlRead& Read, const pugi::xml_node& quotes, TQuoteHandler handler);

  std::vector<std::unique_ptr<TQuoteRecord>> records_;
  // Why the last Load refused the file (empty when it did not): it is not to be written over.
  std::string refusedWhy_;
  // What the last Load left out of the file: the file as it was is kept beside it, and while it
  // cannot be, it is not written over.
  std::optional<TPartialRead> partial_;
};

}  // namespace vx
