#pragma once
// A file of the program's own XML kinds read for what it holds, with a mark on every element,
// attribute and text a reader takes as it reads. What no reader took once the reading is done
// (an element or attribute of another case, a second element where one is read, an element
// where none is read, text, a comment) and every value a reader could not convert would be lost
// when the program writes the file again: the read is then partial, and its owner names what was
// left and keeps the file as it was before anything writes over it.
//
// The attribute readers of XmlUtils.h and the element readers here set the marks themselves, so
// a reader written with them needs nothing more. On a document of no TXmlRead (one the program
// made, an undo copy) the marks are not kept.
#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

namespace vx {

class TXmlRead {
 public:
  TXmlRead();
  ~TXmlRead();
  TXmlRead(const TXmlRead&) = delete;
  TXmlRead& operator=(const TXmlRead&) = delete;

  // Loads the file (LoadXmlFile's parse options and reasons: Why says what kept it from
  // loading) or a text; any earlier marks go.
  bool LoadFile(const std::string& Path, std::string& Why);
  bool LoadText(const std::string& Text);

  pugi::xml_document& Doc() { return doc_; }
  const pugi::xml_document& Doc() const { return doc_; }
  const std::string& Path() const { return path_; }
  // The bytes parsed.
  const std::string& Text() const { return text_; }

  // The line (from 1) at which Node begins; 0 when that cannot be told.
  int LineOf(const pugi::xml_node& Node) const;

  // What no reader took and what could not be converted, in the order of the file, each said as
  // a user would look for it: "line 12: the element <Trend> in <lineSet> is not read".
  std::vector<std::string> LeftOut() const;

  // Element is left out for a reason the reader says (What, without the line): it takes the
  // place of all the walk would find in it, in the order of the file.
  void LeaveOut(const pugi::xml_node& Element, std::string What);
  // A value of Element the reader took only in part (a text cut at the most it holds), for the
  // reason What (without the line): named as what was left out, while the element is read on.
  void TakenInPart(const pugi::xml_node& Element, std::string What);

  // ---- The marks (the free functions below find the read of a node's document) ----
  void Take(const pugi::xml_node& Element);
  void TakeWhole(const pugi::xml_node& Element);
  void Take(const pugi::xml_node& Element, const pugi::xml_attribute& Attribute);
  void NotConverted(const pugi::xml_node& Element, const pugi::xml_attribute& Attribute,
                    const char* As);
  // The first value of Element itself that could not be converted, said as "price1 "2203,5x" is
  // no number"; empty when there is none.
  std::string NotConvertedOf(const pugi::xml_node& Element) const;

 private:
  struct TNotConverted {
    pugi::xml_node Element;
    std::string Name, Value, As;
  };
  void Register();
  void Unregister();
  bool Taken(const void* Object) const { return taken_.count(Object) > 0; }

  pugi::xml_document doc_;
  std::string path_;
  std::string text_;  // the bytes parsed, for the lines
  mutable std::vector<size_t> lineStarts_;
  std::unordered_set<const void*> taken_;
  std::unordered_set<const void*> takenWhole_;  // the elements taken with all they hold
  std::vector<TNotConverted> notConverted_;
  std::vector<std::pair<pugi::xml_node, std::string>> leftOut_;
};

// Marks Element (and the elements it lies in) as taken: a reader that takes an element for its
// name alone. No-ops on a null node and on a document of no TXmlRead.
void TakeElement(const pugi::xml_node& Element);
// Marks Element and everything it holds as taken: carried as it stands, or told already by a
// message of the reader's own.
void TakeWhole(const pugi::xml_node& Element);
// The first child element of Element named Name (compared with case), marked as taken; a
// second one of that name is left for the walk to find.
pugi::xml_node TakeChild(const pugi::xml_node& Element, const char* Name);
// The attribute Name of Element, marked as taken (a null attribute when there is none).
pugi::xml_attribute TakeAttribute(const pugi::xml_node& Element, const char* Name);
// Says that the reader could not convert the attribute Name of Element: its text is no As
// ("number", "date", ...).
void NoteNotConverted(const pugi::xml_node& Element, const char* Name, const char* As);
// Says that the reader took a value of Element only in part, for the reason What.
void NoteTakenInPart(const pugi::xml_node& Element, std::string What);
// Leaves Element out for the first of its own values that could not be converted, when it has
// one: true then. What is made of such an element (a drawing at a price of 0) would be wrong.
bool LeaveOutIfNotConverted(const pugi::xml_node& Element);

}  // namespace vx
