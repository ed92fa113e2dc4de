/*
 * Keeps track of which parts of an XML document its readers used, so that the rest can be named
 * before the file is written again. Each TXmlRead enters its document in a process-wide table,
 * where the free functions look up the read that belongs to a node and set marks on it. Marks are
 * the addresses of pugixml's node and attribute objects, so they hold for one load only. After the
 * readers are done, LeftOut walks the tree and joins what carries no mark with the notes about
 * values left out or not converted.
 */
#include "core/text/XmlRead.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "core/text/XmlUtils.h"

namespace vx {

namespace {

// The reads by their document. A node knows its document and nothing more, so this is how the
// attribute readers find where to set their marks; most documents (those the program makes) are
// in no read, and the count keeps their readers from taking the lock.
struct TReads {
  // Guards ByDocument. Count repeats the map's size so that ReadOf can see an empty table without
  // locking.
  std::mutex Lock;
  std::unordered_map<const void*, TXmlRead*> ByDocument;
  std::atomic<size_t> Count{0};
};

TReads& Reads() {
  static TReads reads;
  return reads;
}

// The lock covers the lookup alone, not the use of the pointer returned. The TXmlRead must
// therefore outlive the readers of its document, and as its marks have no lock, one thread at a
// time may read that document.
TXmlRead* ReadOf(const pugi::xml_node& Node) {
  TReads& reads = Reads();
  if (!Node || reads.Count.load(std::memory_order_acquire) == 0) return nullptr;
  const void* document = Node.root().internal_object();
  std::lock_guard<std::mutex> lock(reads.Lock);
  const auto it = reads.ByDocument.find(document);
  return it == reads.ByDocument.end() ? nullptr : it->second;
}

bool EqualNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) !=
        std::tolower(static_cast<unsigned char>(*b)))
      return false;
  // The loop ends when either text does, so this is true only when both ended together: "ab" and
  // "abc" differ here.
  return *a == *b;
}

// A text as a message quotes it: on one line, without the blanks around it, and not past a few
// dozen characters.
std::string Quoted(const char* text) {
  constexpr size_t kShown = 40;
  std::string s;
  for (const char* c = text; *c && s.size() <= kShown + 1; ++c)
    s += (*c == '\n' || *c == '\r' || *c == '\t') ? ' ' : *c;
  s.erase(0, s.find_first_not_of(' '));
  if (s.size() > kShown) {
    // Not in the middle of a character.
    size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    s = s.substr(0, cut) + "...";
  } else {
    // For a text of blanks alone nothing is found, and npos + 1 wraps to 0, which clears it.
    s.erase(s.find_last_not_of(' ') + 1);
  }
  return "\"" + s + "\"";
}

// Empty for a node at the top of the document, whose parent is the document and no element.
std::string Where(const pugi::xml_node& Parent) {
  return Parent.type() == pugi::node_element ? " in <" + std::string(Parent.name()) + ">"
                                             : std::string();
}

}  // namespace

TXmlRead::TXmlRead() { Register(); }

TXmlRead::~TXmlRead() { Unregister(); }

// Called once, by the constructor. The entry stays through later loads, which relies on the
// document's root object keeping its address; a copied object would break that link, and copying
// is deleted.
void TXmlRead::Register() {
  TReads& reads = Reads();
  std::lock_guard<std::mutex> lock(reads.Lock);
  reads.ByDocument[doc_.internal_object()] = this;
  // Stored after the map has changed and while the lock is held; the release pairs with the
  // acquire load in ReadOf.
  reads.Count.store(reads.ByDocument.size(), std::memory_order_release);
}

void TXmlRead::Unregister() {
  TReads& reads = Reads();
  std::lock_guard<std::mutex> lock(reads.Lock);
  reads.ByDocument.erase(doc_.internal_object());
  reads.Count.store(reads.ByDocument.size(), std::memory_order_release);
}

bool TXmlRead::LoadFile(const std::string& Path, std::string& Why) {
  // The marks are addresses of nodes the load is about to free. If they stayed, a new node placed
  // at an old address would pass as taken.
  taken_.clear();
  takenWhole_.clear();
  notConverted_.clear();
  leftOut_.clear();
  lineStarts_.clear();
  path_ = Path;
  text_.clear();
  return LoadXmlFile(doc_, Path, Why, &text_);
}

bool TXmlRead::LoadText(const std::string& Text) {
  taken_.clear();
  takenWhole_.clear();
  notConverted_.clear();
  leftOut_.clear();
  lineStarts_.clear();
  path_.clear();
  text_ = Text;
  return LoadXmlText(doc_, Text);
}

int TXmlRead::LineOf(const pugi::xml_node& Node) const {
  const ptrdiff_t offset = Node.offset_debug();
  if (offset < 0 || size_t(offset) > text_.size()) return 0;
  // The table of line starts is built on the first question after a load, so reads that report
  // nothing do not pay for it.
  if (lineStarts_.empty()) {
    lineStarts_.push_back(0);
    for (size_t i = 0; i < text_.size(); ++i)
      if (text_[i] == '\n') lineStarts_.push_back(i + 1);
  }
  return int(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), size_t(offset)) -
             lineStarts_.begin());
}

void TXmlRead::Take(const pugi::xml_node& Element) {
  // Whatever is marked has its ancestors marked: the climb stops at the first of them.
  for (pugi::xml_node n = Element; n && n.type() != pugi::node_document; n = n.parent())
    if (!taken_.insert(n.internal_object()).second) break;
}

void TXmlRead::TakeWhole(const pugi::xml_node& Element) {
  if (!Element) return;
  // Goes first so that the ancestors are marked too; Take stops climbing at the first marked node
  // and depends on that.
  Take(Element);
  takenWhole_.insert(Element.internal_object());
  // Without recursion: a carried element may be nested as deep as the parser allows.
  pugi::xml_node n = Element;
  // Goes down to the first child where there is one, else climbs to the nearest node with a next
  // sibling. The climb halts at Element, so the siblings of Element itself are not marked.
  for (;;) {
    taken_.insert(n.internal_object());
    for (const pugi::xml_attribute a : n.attributes()) taken_.insert(a.internal_object());
    if (pugi::xml_node child = n.first_child()) {
      n = child;
      continue;
    }
    while (n != Element && !n.next_sibling()) n = n.parent();
    if (n == Element) return;
    n = n.next_sibling();
  }
}

void TXmlRead::Take(const pugi::xml_node& Element, const pugi::xml_attribute& Attribute) {
  // The element is marked even when the attribute is missing, because a reader has looked into it.
  Take(Element);
  if (Attribute) taken_.insert(Attribute.internal_object());
}

void TXmlRead::NotConverted(const pugi::xml_node& Element, const pugi::xml_attribute& Attribute,
                            const char* As) {
  // A value read twice is noted once, so the user is not told the same thing again.
  for (const TNotConverted& n : notConverted_)
    if (n.Element == Element && n.Name == Attribute.name()) return;
  notConverted_.push_back({Element, Attribute.name(), Attribute.value(), As});
}

std::string TXmlRead::NotConvertedOf(const pugi::xml_node& Element) const {
  for (const TNotConverted& n : notConverted_)
    if (n.Element == Element)
      return "its " + n.Name + " " + Quoted(n.Value.c_str()) + " is no " + n.As;
  return {};
}

void TXmlRead::LeaveOut(const pugi::xml_node& Element, std::string What) {
  // With the whole element taken, the walk in LeftOut finds nothing inside it and the conversion
  // notes within it are dropped, which leaves What as the one message.
  TakeWhole(Element);
  TakenInPart(Element, std::move(What));
}

void TXmlRead::TakenInPart(const pugi::xml_node& Element, std::string What) {
  leftOut_.emplace_back(Element, std::move(What));
}

// Collects messages from three sources, the walk, leftOut_ and notConverted_, each with its node's
// offset, and sorts by that offset at the end. It has to run after the readers, since whatever
// they have not yet marked is reported.
std::vector<std::string> TXmlRead::LeftOut() const {
  std::vector<std::pair<ptrdiff_t, std::string>> found;
  auto at = [&](const pugi::xml_node& n, const std::string& what) {
    const int line = LineOf(n);
    found.emplace_back(n.offset_debug(),
                       (line > 0 ? "line " + std::to_string(line) + ": " : std::string()) + what);
  };
  auto elementLeft = [&](const pugi::xml_node& e) {
    // Said as the user would correct it: a repeat of what was read, or another spelling of it.
    std::string what = "the element <" + std::string(e.name()) + ">" + Where(e.parent());
    // The first taken sibling whose name matches, exactly or but for case, decides the wording.
    for (const pugi::xml_node s : e.parent().children()) {
      if (s == e || s.type() != pugi::node_element || !Taken(s.internal_object())) continue;
      if (std::strcmp(s.name(), e.name()) == 0) {
        what = "a second <" + std::string(e.name()) + ">" + Where(e.parent());
        break;
      }
      if (EqualNoCase(s.name(), e.name())) {
        what += " (<" + std::string(s.name()) + "> is read)";
        break;
      }
    }
    at(e, what + " is not read");
  };
  auto attributeLeft = [&](const pugi::xml_node& e, const pugi::xml_attribute& a) {
    std::string what = "the attribute " + std::string(a.name()) + "=" + Quoted(a.value()) +
                       " of <" + e.name() + ">";
    for (const pugi::xml_attribute s : e.attributes()) {
      if (s == a || !Taken(s.internal_object())) continue;
      if (std::strcmp(s.name(), a.name()) == 0) {
        what = "a second attribute " + std::string(a.name()) + "=" + Quoted(a.value()) + " of <" +
               e.name() + ">";
        break;
      }
      if (EqualNoCase(s.name(), a.name())) {
        what += " (" + std::string(s.name()) + " is read)";
        break;
      }
    }
    // Reported at the place of its element, so the line named is the one where the element begins.
    at(e, what + " is not read");
  };

  // Through the whole document without recursion, into the elements that were taken only.
  pugi::xml_node n = doc_.first_child();
  while (n) {
    bool into = false;
    switch (n.type()) {
      case pugi::node_declaration:
        break;
      case pugi::node_element:
        if (!Taken(n.internal_object())) {
          // The element is reported once and not entered, so its content brings no messages of its
          // own.
          elementLeft(n);
        } else {
          for (const pugi::xml_attribute a : n.attributes())
            if (!Taken(a.internal_object())) attributeLeft(n, a);
          into = true;
        }
        break;
      case pugi::node_pcdata:
      case pugi::node_cdata:
        if (!Taken(n.internal_object()))
          at(n, "the text " + Quoted(n.value()) + Where(n.parent()) + " is not read");
        break;
      case pugi::node_comment:
        if (!Taken(n.internal_object()))
          at(n, "the comment " + Quoted(n.value()) + Where(n.parent()) + " is not read");
        break;
      default:
        if (!Taken(n.internal_object()))
          at(n, "the markup <" + std::string(n.name()) + ">" + Where(n.parent()) + " is not read");
        break;
    }
    if (into && n.first_child()) {
      n = n.first_child();
      continue;
    }
    // Climbs until a node has a next sibling. Reaching the document means everything was visited,
    // and the null node set then ends both loops.
    while (n && !n.next_sibling()) {
      n = n.parent();
      if (n.type() == pugi::node_document) n = pugi::xml_node();
    }
    if (n) n = n.next_sibling();
  }
  for (const auto& [element, what] : leftOut_) at(element, what);
  // A value inside an element carried as it stands is written back as it was read.
  auto inWhole = [&](pugi::xml_node n) {
    for (; n; n = n.parent())
      if (takenWhole_.count(n.internal_object())) return true;
    return false;
  };
  for (const TNotConverted& c : notConverted_)
    if (!inWhole(c.Element))
      at(c.Element, "the attribute " + c.Name + "=" + Quoted(c.Value.c_str()) + " of <" +
                        c.Element.name() + "> is no " + c.As);
  // Stable, because several messages can share an element's offset; these keep the order in which
  // they were added: the walk's, then those left out, then the values not converted.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> said;
  said.reserve(found.size());
  for (auto& f : found) said.push_back(std::move(f.second));
  return said;
}

void TakeElement(const pugi::xml_node& Element) {
  if (TXmlRead* read = ReadOf(Element)) read->Take(Element);
}

void TakeWhole(const pugi::xml_node& Element) {
  if (TXmlRead* read = ReadOf(Element)) read->TakeWhole(Element);
}

pugi::xml_node TakeChild(const pugi::xml_node& Element, const char* Name) {
  const pugi::xml_node child = Element.child(Name);
  // Without such a child the element itself is marked, since it was searched.
  TakeElement(child ? child : Element);
  return child;
}

pugi::xml_attribute TakeAttribute(const pugi::xml_node& Element, const char* Name) {
  if (!Element || Element.type() != pugi::node_element) return {};
  const pugi::xml_attribute a = Element.attribute(Name);
  // For a missing attribute this marks just the element.
  if (TXmlRead* read = ReadOf(Element)) read->Take(Element, a);
  return a;
}

// To be called after the element's attributes were read, as those readers make the notes it looks
// for. On a document of no TXmlRead there are no notes and the answer is false.
bool LeaveOutIfNotConverted(const pugi::xml_node& Element) {
  TXmlRead* read = ReadOf(Element);
  if (!read) return false;
  const std::string why = read->NotConvertedOf(Element);
  if (why.empty()) return false;
  read->LeaveOut(Element, "the <" + std::string(Element.name()) + "> is left out: " + why);
  return true;
}

void NoteTakenInPart(const pugi::xml_node& Element, std::string What) {
  if (TXmlRead* read = ReadOf(Element)) read->TakenInPart(Element, std::move(What));
}

void NoteNotConverted(const pugi::xml_node& Element, const char* Name, const char* As) {
  const pugi::xml_attribute a = Element.attribute(Name);
  // A missing attribute is no failed conversion: its reader gave the default.
  if (!a) return;
  if (TXmlRead* read = ReadOf(Element)) read->NotConverted(Element, a, As);
}

}  // namespace vx
