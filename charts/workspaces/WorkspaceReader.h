#pragma once
// The one reader of workspace files and chart templates: any file opens what it can. A missing
// or malformed attribute reads as its default, elements the program does not know are kept as
// windows that open nothing; a file that is not well-formed XML fails, and so does a workspace
// file whose root holds no "Workspace" element.
#include <string>

#include "charts/workspaces/WorkspaceDocument.h"

namespace vx {

// False, with Doc as it was, when the file cannot be read, is not well-formed XML or holds no
// workspace. A window title longer than kMaxTitleLength is cut there, and Doc's warnings name the
// file and line.
bool ReadWorkspaceFile(const std::string& Path, TWorkspaceDocument& Doc);
bool ReadWorkspaceText(const std::string& Text, TWorkspaceDocument& Doc);
bool ReadTemplateFile(const std::string& Path, TChartTemplate& Template);

// One element of a document the caller keeps: the elements carried are borrowed from it.
TWorkspaceWindow ReadWindowElement(const pugi::xml_node& Element);
TWorkspaceChartBox ReadChartBoxElement(const pugi::xml_node& Element);

}  // namespace vx
