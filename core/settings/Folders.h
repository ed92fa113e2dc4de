#pragma once
// The root folder and the folders under it. The programs run from the "bin" folder under the
// root; the root holds the settings files, the tables ("db") and the data folders. Paths use '/',
// folders named with a trailing '/' keep it, and names are matched to existing entries without
// regard to case (a root made elsewhere may spell "bin" or "VX.INI" differently).
#include <optional>
#include <string>

namespace vx {

// The root of a program file: its folder cut just after the '/' that precedes the first folder
// named "bin" (without regard to case), keeping the path's case; empty when no folder is named
// so (every path is then relative to the current folder).
std::string GetRootFolderOf(const std::string& ProgramPath);

// Sets the root from the command line ("--root PATH" or "--root=PATH"), else from the
// environment variable VX_ROOT, else from the running program's file. Returns the root.
std::string InitRootFolder(int argc, char** argv);
// The same with the command line's root read already (none when it gave none).
std::string InitRootFolder(const std::optional<std::string>& commandLineRoot);
// Uses Root as the root folder ("" = the current folder); a '/' is added when missing.
void SetRootFolder(const std::string& Root);
// The root folder with its trailing '/' (or empty); InitRootFolder runs on first use when needed.
std::string GetRootFolder();

// Root + Relative, each part matched to an existing entry without regard to case.
std::string RootPath(const std::string& Relative);

// A path as the root's settings and tables keep it: relative to the root folder when it lies
// under it ("Groups/Demo/SP500.vxw", "data"), so that a root copied or moved whole finds its own
// files and not those of the root it was copied from; any other path as it is.
std::string StoredPath(const std::string& Path);
// A kept path as a path to use: a relative one lies under the root folder; an absolute one (as
// settings and tables written before hold) stays as it is.
std::string ResolvedPath(const std::string& Stored);
// The folder of the running program, with its trailing '/' (empty when unknown).
std::string GetProgramFolder();

std::string GetDbFolder();         // "db/"
std::string GetSetsFolder();       // "sets/"
std::string GetVXSetsFolder();     // "VXSets/"
std::string GetSoundsFolder();     // "bin/SOUNDS/"
std::string GetBinFolder();        // "bin/"
std::string GetTemplatesFolder();  // "templates", created when missing
std::string GetGroupsFolder();     // "Groups", created when missing
std::string GetDatesFolder();      // "Dates", created when missing
std::string GetAlertsFolder();     // "alerts", created when missing
std::string GetExportFolder();     // "Export", created when missing
std::string GetFormulasFolder();   // "Formulas/", created when missing and the root is not empty
std::string GetVXIniPath();        // the main settings file
std::string GetVXIniName();        // "VX.INI"
std::string GetDeskIniName();      // "VxDesk.Ini"

// The user's home folder ($HOME, else the account's, else "/"): where file dialogs open when
// no folder was remembered.
std::string GetHomeFolder();

// Creates one folder level; failures (it exists, no parent) are ignored.
void ForceFolder(const std::string& Path);

}  // namespace vx
