/*
 * Holds the quote records, each with its own snapshot from the quote service, and keeps their
 * symbols in an XML file that other programs may write too. Load reads the symbols, makes a record
 * for each and remembers what it read; Save merges that, the records' present symbols and the
 * file's present content under a lock. A file that could not be read at load is not overwritten.
 * Load should precede Save, since the merge starts from what Load remembered.
 */
#include "charts/live/QuoteRecordList.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>
#include <pugixml.hpp>
#include <string_view>

#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/text/ListMerge.h"
#include "core/text/XmlRead.h"
#include "core/text/XmlUtils.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileLock.h"
#include "platform/fs/SideLock.h"
#include "platform/quotes/QuoteService.h"

namespace vx {

namespace {

constexpr const char* kQuoteElement = "quote";

// Size and hash stand for a file's content when asking whether it has changed. std::hash values
// hold only within one run, and these are kept in memory only.
std::pair<size_t, size_t> Digest(const std::string& bytes) {
  return {bytes.size(), std::hash<std::string>{}(bytes)};
}

}  // namespace

// ---- TQuoteRecord ------------------------------------------------------------------------------

TQuoteRecord::TQuoteRecord(vx::quotes::IQuoteClient* service, std::string symbol, bool subscribe,
                           TQuoteHandler handler)
    : Symbol(std::move(symbol)) {
  // Without a service there is no snapshot: the record keeps its symbol, and its other fields read
  // as empty text.
  if (service) Snapshot = service->CreateSnapshot();
  Subscribe(subscribe, std::move(handler));
}

void TQuoteRecord::Subscribe(bool subscribe, TQuoteHandler handler) {
  // Kept even when nothing is subscribed or the service refuses, because Resubscribe passes it in
  // again.
  handler_ = handler;
  Subscribed = false;
  if (!Snapshot) return;
  if (!subscribe) {
    Snapshot->SetChangedFieldsHandler({});
    return;
  }
  if (!Snapshot->Subscribe(Symbol)) return;
  // The handler is in place before Start, so changes reported from the start on reach it.
  Snapshot->SetChangedFieldsHandler(std::move(handler));
  Snapshot->Start();
  Subscribed = true;
}

TQuoteRecord::~TQuoteRecord() {
  if (Snapshot) Snapshot->Unsubscribe();
}

void TQuoteRecord::ChangeSymbol(const std::string& symbol) {
  if (Snapshot) {
    Snapshot->Unsubscribe();
    Subscribed = Snapshot->Subscribe(symbol);
    Snapshot->Start();
  }
  // Stored even when the service refused the symbol: Save then writes the new one and Resubscribe
  // asks for it.
  Symbol = symbol;
}

void TQuoteRecord::Resubscribe() {
  if (!Subscribed) Subscribe(true, handler_);
}

std::string TQuoteRecord::FieldText(int code) const {
  if (code == kQuoteTitleCode) return Snapshot ? Snapshot->Title() : std::string();
  if (code == kQuoteSymbolCode) return Symbol;
  return SnapshotFieldText(code);
}

std::string TQuoteRecord::SnapshotFieldText(int code) const {
  if (!Snapshot) return {};
  const double value = Snapshot->Value(code);
  const int type = Snapshot->FieldType(code);
  // For codes 0 to 3, type 15 is shown times 100 and type 16 times 10000: 1.0825 becomes "108.25"
  // and 0.9534 becomes "9534". Fifteen significant digits hide the binary rounding of the product.
  if (code >= 0 && code <= 3 && (type == 15 || type == 16)) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value * (type == 15 ? 100.0 : 10000.0),
                           std::chars_format::general, 15);
    return std::string(buf, r.ptr);
  }
  return Snapshot->Text(code);
}

uint32_t TQuoteRecord::FieldColor(int code) const {
  if (!Snapshot) return kQuoteWhite;
  if (code == kQuoteTickCode) {
    const std::string tick = Snapshot->Text(code);
    // The last character of the tick text decides; an empty text or another ending stays white.
    if (!tick.empty() && tick.back() == '-') return kQuoteRed;
    if (!tick.empty() && tick.back() == '+') return kQuoteGreen;
    return kQuoteWhite;
  }
  // Zero counts as green.
  if (code == kQuoteNetCode) return Snapshot->Value(code) >= 0 ? kQuoteGreen : kQuoteRed;
  return kQuoteWhite;
}

// ---- TQuoteRecordList --------------------------------------------------------------------------

TQuoteRecordList::TQuoteRecordList(vx::quotes::IQuoteClient* service)
    : FileName(GetAlertsFolder() + "/quotes.vx"), Service(service) {}

TQuoteRecordList::~TQuoteRecordList() { Clear(); }

void TQuoteRecordList::Clear() {
  while (!records_.empty()) records_.pop_back();
}

TQuoteRecord* TQuoteRecordList::Add(const std::string& symbol, TQuoteHandler handler) {
  records_.push_back(std::make_unique<TQuoteRecord>(Service, symbol, true, std::move(handler)));
  // The pointer stays valid while the list grows, as the records are allocated one by one; Remove
  // and Clear end it.
  return records_.back().get();
}

void TQuoteRecordList::Remove(TQuoteRecord* record) {
  auto it = std::find_if(records_.begin(), records_.end(),
                         [record](const auto& r) { return r.get() == record; });
  // A record that is not in the list is ignored.
  if (it != records_.end()) records_.erase(it);
}

void TQuoteRecordList::Resubscribe() {
  for (auto& r : records_) r->Resubscribe();
}

void TQuoteRecordList::DetachHandlers() {
  for (auto& r : records_)
    if (r->Snapshot) r->Snapshot->SetChangedFieldsHandler({});
}

TQuoteRecord* TQuoteRecordList::Get(int index) const {
  return index >= 0 && index < Count() ? records_[std::size_t(index)].get() : nullptr;
}

TQuoteRecord* TQuoteRecordList::FindBySnapshot(const vx::quotes::IQuoteSnapshot* snapshot) const {
  for (const auto& r : records_)
    if (r->Snapshot && r->Snapshot.get() == snapshot) return r.get();
  return nullptr;
}

void TQuoteRecordList::Load(TQuoteHandler handler) {
  refusedWhy_.clear();
  partial_.reset();
  read_.clear();
  stored_.clear();
  storedBytes_.reset();
  std::error_code ec;
  // A missing file is no error: nothing is remembered and no message is shown.
  if (!std::filesystem::exists(FileName, ec)) return;
  TXmlRead read;
  std::string why;
  const pugi::xml_node quotes = LoadXmlList(read, FileName, "quotes", why);
  if (!quotes) {
    // Save checks this text and leaves the file alone while it is set.
    refusedWhy_ = why;
    ShowMessageBox("error in \"" + FileName + "\": " + why);
    return;
  }
  // read_ is the base of the later merge. stored_ and the digest let ReadStored skip parsing a
  // file that has not changed since.
  read_ = stored_ = ReadSymbols(read, quotes);
  storedBytes_ = Digest(read.Text());
  // After the first subscription the service refuses, the later records do not subscribe.
  bool subscribe = true;
  for (const std::string& symbol : read_) {
    records_.push_back(std::make_unique<TQuoteRecord>(Service, symbol, subscribe, handler));
    // Those records keep the handler, so Resubscribe can start them later.
    if (subscribe && !records_.back()->Subscribed) subscribe = false;
  }
  TPartialRead partial(FileName);
  for (std::string& left : read.LeftOut()) partial.LeftOut(std::move(left));
  if (partial.Partial()) {
    // The list is saved as it closes: the file as it was is kept first.
    partial.KeepAside();
    ShowMessageBox(partial.Describe());
    partial_ = std::move(partial);
  }
}

std::vector<std::string> TQuoteRecordList::ReadSymbols(TXmlRead& read,
                                                       const pugi::xml_node& quotes) {
  // Symbols keep the file's order, and repeated ones are kept as well.
  std::vector<std::string> symbols;
  for (pugi::xml_node child : quotes.children()) {
    if (child.type() != pugi::node_element) continue;
    // Both stay in the kept copy: a row of no symbol is nothing the list shows, and a child of
    // another name (a separator, another spelling) is nothing it writes back.
    if (std::string_view(child.name()) != kQuoteElement) {
      read.LeaveOut(
          child, "the element <" + std::string(child.name()) + "> is no <" + kQuoteElement + ">.");
      continue;
    }
    std::string symbol = GetAttrString(child, "symbol", "");
    if (symbol.empty()) {
      read.LeaveOut(child,
                    "the <" + std::string(kQuoteElement) + "> was left out, it has no \"symbol\".");
      continue;
    }
    symbols.push_back(std::move(symbol));
  }
  return symbols;
}

bool TQuoteRecordList::ReadStored(std::vector<std::string>& stored) const {
  stored = stored_;
  std::error_code ec;
  // Handing back read_ presents the missing file as one unchanged since the load, not as one
  // emptied by another program.
  if (!std::filesystem::exists(FileName, ec)) {
    // Nobody's list: this one is written whole.
    stored = read_;
    return true;
  }
  // The same bytes as last read or written: stored_ already describes them.
  if (storedBytes_ && *storedBytes_ == Digest(ReadWholeFile(FileName))) return true;
  TXmlRead read;
  std::string why;
  const pugi::xml_node quotes = LoadXmlList(read, FileName, "quotes", why);
  if (!quotes) {
    ShowMessageBox("\"" + FileName + "\" could not be read (" + why + "); it is kept unchanged");
    return false;
  }
  stored = ReadSymbols(read, quotes);
  TPartialRead partial(FileName);
  for (std::string& left : read.LeftOut()) partial.LeftOut(std::move(left));
  if (partial.Partial()) {
    const bool kept = partial.KeepAside();
    ShowMessageBox(partial.Describe());
    // The file held something that cannot be written back, so Save may go on only if the copy was
    // kept.
    return kept;
  }
  return true;
}

bool TQuoteRecordList::Save() {
  if (!refusedWhy_.empty()) {
    ShowMessageBox("\"" + FileName + "\" could not be read (" + refusedWhy_ +
                   "); it is kept unchanged");
    return false;
  }
  if (partial_ && !partial_->MayWriteOver()) {
    ShowMessageBox(partial_->Describe());
    return false;
  }
  try {
    // Held from reading the file again until it is written, so a program taking the same lock
    // cannot change it in between.
    FileLock lock(SideLockPath(FileName));
    std::vector<std::string> stored;
    if (!ReadStored(stored)) return false;
    std::vector<std::string> symbols;
    for (const auto& r : records_) symbols.push_back(r->Symbol);
    // With A, B in read_, A, C in symbols and A, B, D in stored, the three lists tell that B was
    // removed and C added here, while D was added elsewhere.
    const std::vector<std::string> merged =
        MergedTexts(MergeWithStored(read_, ItemsOfRead(read_, symbols), stored));
    auto doc = NewXmlDocument();
    pugi::xml_node root = doc->append_child("VX4");
    root.append_attribute("version") = "4.01";
    pugi::xml_node quotes = root.append_child("quotes");
    for (const std::string& symbol : merged)
      quotes.append_child(kQuoteElement).append_attribute("symbol") = symbol.c_str();
    const std::string bytes = XmlDocumentBytes(*doc);
    WriteFileAtomically(FileName, bytes);
    // Updated only after the write succeeded. read_ takes this list's own symbols, not the merged
    // ones: a symbol added elsewhere has no record here and would look removed at the next save.
    read_ = std::move(symbols);
    stored_ = merged;
    storedBytes_ = Digest(bytes);
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
    return false;
  }
  return true;
}

}  // namespace vx
