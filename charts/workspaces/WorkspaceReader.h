#pragma once
// The one reader of workspace files and chart templates: any file opens what it can. A missing
// or malformed attribute reads as its default; elements the program does not know are kept as
// they stand (windows that open nothing, children of a chart nothing reads) and named with their
// lines, so that a save writes them back; a file that is not well-formed XML fails, and so do a
// workspace file whose root holds no "Workspace" element and a template whose top element is
// not "template".
#include <string>
#include <vector>

#include "charts/workspaces/WorkspaceDocument.h"
#include "platform/fs/PartialRead.h"

namespace vx {

// False, with Doc as it was, when the file cannot be read, is not well-formed XML or holds no
// workspace; Why then says which ("Permission denied", "line 3: ...", "it holds no ..."). A
// window title longer than kMaxTitleLength is cut there and named among what Doc's Source left
// out, so the file as it was is kept before a save writes the title cut.
bool ReadWorkspaceFile(const std::string& Path, TWorkspaceDocument& Doc,
                       std::string* Why = nullptr);
bool ReadWorkspaceText(const std::string& Text, TWorkspaceDocument& Doc);
bool ReadTemplateFile(const std::string& Path, TChartTemplate& Template,
                      std::string* Why = nullptr);

// The one message for what a workspace file holds that the program does not read (Doc's
// NotTaken): the file, the first of them with their lines, and that they are written back.
std::string NotTakenMessage(const std::string& Path, const std::vector<std::string>& NotTaken);
// The one message after a workspace file opened: what it carries unread, then what its readers
// left out (with where the file as it was is kept). Empty when there is neither.
std::string WorkspaceReadMessage(const std::string& Path, const std::vector<std::string>& NotTaken,
                                 const TPartialRead& LeftOut);

// One element of a document the caller keeps: the elements carried are borrowed from it.
TWorkspaceWindow ReadWindowElement(const pugi::xml_node& Element);
TWorkspaceChartBox ReadChartBoxElement(const pugi::xml_node& Element);

}  // namespace vx
