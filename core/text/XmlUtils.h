#pragma once
// Attribute readers that never raise (a missing or malformed attribute gives the caller's
// default) and the new-document helper of the program's XML files.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace pugi {
class xml_node;
class xml_document;
}  // namespace pugi

namespace vx {

class TXmlRead;

// Each reader takes an element (a null node counts as one that cannot be read) and an attribute
// name compared with case. On a document being read (XmlRead.h) each marks the element and the
// attribute as taken, and a text it cannot convert is noted there: it reads as the default (a
// switch as false), and the read is partial.
std::string GetAttrString(const pugi::xml_node& Element, const std::string& Name,
                          const std::string& Default);
// A number that is missing reads as Default; one that is empty or no number too, and is noted.
int32_t GetAttrInt(const pugi::xml_node& Element, const std::string& Name, int32_t Default);
double GetAttrFloat(const pugi::xml_node& Element, const std::string& Name, double Default);
// The same for a field that holds Low to High alone (a pen style, a bar type): a number outside
// is noted as no "whole number from 0 to 5" and reads as Default. Taken as it is, it would become
// another value (a byte keeps the low bits of 300) and be written back as that.
int32_t GetAttrInt(const pugi::xml_node& Element, const std::string& Name, int32_t Default,
                   int32_t Low, int32_t High);
double GetAttrFloat(const pugi::xml_node& Element, const std::string& Name, double Default,
                    double Low, double High);
// The largest number held in single precision: a price's range is -kSingleMax to kSingleMax.
inline constexpr double kSingleMax = std::numeric_limits<float>::max();
// A number held in single precision (a price, a ratio): one past its range, or one it would hold
// as 0 ("1e-50"), is noted as the ranged readers do and reads as Default rather than as 0.
float GetAttrSingle(const pugi::xml_node& Element, const std::string& Name, float Default);
// Missing or empty: Default; otherwise the text as an integer (0 when it is not one), non-zero
// true.
bool GetAttrBool(const pugi::xml_node& Element, const std::string& Name, bool Default);
char GetAttrChar(const pugi::xml_node& Element, const std::string& Name, char Default);
// A date-time in any form ParseFileDateTime (FileValues.h) takes.
double GetAttrDateTime(const pugi::xml_node& Element, const std::string& Name, double Default);

// Writers in the fixed file form of FileValues.h (an existing attribute is overwritten).
void SetAttrFloat(pugi::xml_node Element, const char* Name, double Value);
void SetAttrDateTime(pugi::xml_node Element, const char* Name, double Value);

// Parse options of the program's XML files: the defaults, except that line breaks inside
// attribute values are kept (multi-line texts are stored in attributes), and comments and
// processing instructions are parsed.
unsigned XmlParseOptions();
// Loads a file or a text with XmlParseOptions; false when it is not a well-formed document.
bool LoadXmlFile(pugi::xml_document& Doc, const std::string& Path);
bool LoadXmlText(pugi::xml_document& Doc, const std::string& Text);
// The same, saying in Why what kept the file from loading: the system's reason it could not be
// read ("Permission denied", "Is a directory"), or "line N: " and the parser's description; the
// bytes read are left in Text when it is given.
bool LoadXmlFile(pugi::xml_document& Doc, const std::string& Path, std::string& Why,
                 std::string* Text = nullptr);
// A list file's list: the element Name under the top element of the file loaded into Read (the
// top element, its "version" and the list taken). A null node when there is none, Why then saying
// what kept the file from loading or that it holds no such element: taken for an empty list,
// such a file would be written over by the next save.
pugi::xml_node LoadXmlList(TXmlRead& Read, const std::string& Path, const char* Name,
                           std::string& Why);

// The name of the first attribute of Element whose text is longer than Limit bytes; empty when
// none is.
std::string OverlongAttribute(const pugi::xml_node& Element, size_t Limit);

// An element with all it holds as one line of text, as a list saved against what is stored
// compares its items (ListMerge.h); AppendElementText appends the element of such a text to
// Parent (nothing for a text that holds none).
std::string ElementText(const pugi::xml_node& Element);
void AppendElementText(pugi::xml_node Parent, const std::string& Text);

// A new document holding the declaration <?xml version="1.0"?>; the caller adds the root element.
std::unique_ptr<pugi::xml_document> NewXmlDocument();
// Saves Doc indented, replacing Path atomically. Throws std::runtime_error.
void SaveXmlDocument(const pugi::xml_document& Doc, const std::string& Path);
// The bytes SaveXmlDocument writes.
std::string XmlDocumentBytes(const pugi::xml_document& Doc);

}  // namespace vx
