#pragma once
// The one writer of workspace files and chart templates, in one of two layouts of the same
// elements: the main window's (indented by two blanks, LF line ends, every attribute of its
// windows) and the workspace builders' (a fixed text of CR LF lines around sparse charts: the
// chart's type and status, what its price pane loads, and a state or a template's body).
#include <string>

#include "charts/workspaces/WorkspaceDocument.h"

namespace vx {

enum class TWorkspaceLayout { Saved, Built };

std::string WorkspaceText(const TWorkspaceDocument& Doc,
                          TWorkspaceLayout Layout = TWorkspaceLayout::Saved);
// What the main window's layout writes of the document less what only shows it (which window
// is in front, the windows' places and states, the bars in sight): the same text for two
// workspaces that differ in their view alone, so a workspace has changes to save exactly when
// this differs from the text of what was read or last saved.
std::string WorkspaceContentText(const TWorkspaceDocument& Doc);
// Writes the main window's layout, replacing the file atomically. Throws std::exception,
// leaving any file there as it was.
void SaveWorkspaceDocument(const TWorkspaceDocument& Doc, const std::string& Path);

std::string TemplateText(const TChartTemplate& Template);
void SaveTemplateFile(const TChartTemplate& Template, const std::string& Path);

// The elements of the main window's layout, for the windows' own writers of one element.
void AppendWindowElement(pugi::xml_node Parent, const TWorkspaceWindow& Window);
void AppendWindowAttributes(pugi::xml_node Element, const TWorkspaceWindow& Window);
void AppendChartChildren(pugi::xml_node Element, const TWorkspaceChart& Chart);
void AppendChartBoxElement(pugi::xml_node Parent, const TWorkspaceChartBox& Box);

}  // namespace vx
