#pragma once
// Workspace files made without opening any chart: one stored chart, or live charts of one
// symbol at up to four intervals, each maximised, optionally with the body of a chart template.
// They are written in the builders' fixed layout (CR LF line ends, indents of 2, 4 and 6
// blanks) and read as any other workspace file.
#include <string>

#include "charts/workspaces/WorkspaceDocument.h"

namespace vx {
class AtomicBatch;
}

namespace vx {

// The file of the workspace Name in Folder: Folder + Name + ".vxw" (a '/' added to Folder when
// missing); empty for a name that is empty or holds '/' or NUL, which names no workspace there.
std::string WorkspaceFilePath(const std::string& Folder, const std::string& Name);

// Writes Doc in the builders' layout to Folder + Name + ".vxw" (a '/' added to Folder when
// missing), replacing any file of that name through a temporary file. False on any error, for a
// name that is empty or holds '/', and for a text that would not read back as a workspace (a
// template's body that is not XML); nothing is reported here. With a Batch the file is put in
// place when the batch commits (many workspaces share one flush to disk).
bool SaveWorkspaceFile(const std::string& Folder, const std::string& Name,
                       const TWorkspaceDocument& Doc, vx::AtomicBatch* Batch = nullptr);

// The template file's lines without its first two (declaration, root start tag) and its last
// (root end tag), joined by CR LF; empty when no file is given, it cannot be read or it has fewer
// than three lines.
std::string LoadTemplateBody(const std::string& TemplateFile);

// "I" for an interval text that is a whole number of minutes (0 or more), otherwise its first
// character ("Daily" gives "D"); empty for an empty text.
std::string ChartTypeOfInterval(const std::string& Interval);
// The display state's bar type of a chart type: 4 for "I", 2 for every other.
int BarTypeOfChartType(const std::string& ChartType);

// The workspace name of a stored chart: ':', '/' and '\' become '_'.
std::string ChartWorkspaceName(const std::string& ChartName);
// The workspace name of a live symbol: the part after its first ':'.
std::string LiveWorkspaceName(const std::string& Symbol);

// One workspace with the stored chart ChartNumber, named after ChartName.
bool BuildChartWorkspace(const std::string& Folder, const std::string& ChartName, int ChartNumber,
                         const std::string& TemplateFile, vx::AtomicBatch* Batch = nullptr);
// One workspace with a live chart of Symbol for Interval1 and for each of Interval2 to Interval4
// that is not empty, named after the symbol. False (nothing written) when Interval1 is empty.
bool BuildLiveChartWorkspace(const std::string& Folder, const std::string& Symbol, int BarCount,
                             bool AllSessions, const std::string& Interval1,
                             const std::string& Interval2, const std::string& Interval3,
                             const std::string& Interval4, const std::string& TemplateFile,
                             vx::AtomicBatch* Batch = nullptr);

}  // namespace vx
