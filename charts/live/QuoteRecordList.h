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
  // Writes the list file (root "VX4" version "4.01", "quotes", one "quote" per symbol) against
  // the file as stored now, under its lock (".quotes.vx.lock"): the symbols this list added and
  // removed since it read or wrote the file are added to and removed from the stored list, so
  // that those another program added or removed meanwhile stay so (a symbol entered over another
  // is one removed and one added). False after telling why it could not be written. A list file
  // that Load refused, or that another program left as no list of quotes, is never replaced:
  // writing it would wipe the user's list (false after saying the file is kept). One that
  // another program wrote with something left out is kept beside itself first, named.
  bool Save();

  std::string FileName;  // the alerts folder's "quotes.vx"
  vx::quotes::IQuoteClient* Service;

 private:
  // The symbols of the "quote" children of the "quotes" element, in order; a child of another
  // name or without a symbol is left out of Read and named.
  static std::vector<std::string> ReadSymbols(TXmlRead& Read, const pugi::xml_node& quotes);
  // The list file as stored now, for a save: false after telling why it is not to be written.
  bool ReadStored(std::vector<std::string>& stored) const;

  std::vector<std::unique_ptr<TQuoteRecord>> records_;
  // Why the last Load refused the file (empty when it did not): it is not to be written over.
  std::string refusedWhy_;
  // What the last Load left out of the file: the file as it was is kept beside it, and while it
  // cannot be, it is not written over.
  std::optional<TPartialRead> partial_;
  // The symbols as the list held them when it last read or wrote the file: what it changed since
  // is told from them.
  std::vector<std::string> read_;
  // The symbols of the file as last read or written, and a digest of its bytes then (none while
  // no file was read or written): a file of the same bytes at a save is not read again.
  std::vector<std::string> stored_;
  std::optional<std::pair<size_t, size_t>> storedBytes_;
};

}  // namespace vx
