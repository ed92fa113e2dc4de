// Tests: the files the program reads and later writes back, each with something its reader
// cannot take where its own things belong (an element renamed, a row set under another name).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/settings/Folders.h"
#include "core/settings/RootLayout.h"
#include "platform/testsupport/TempDir.h"

namespace vx {

struct TPartialReadKind {
  std::string Name;   // the file and what in it its reader cannot take; a test name: [A-Za-z0-9_]
  std::string File;   // below the root folder
  std::string Bytes;  // the file as its owner has it
  // A text of the part the reader cannot take: after the save it is still in the file, or the
  // file as it was is kept beside it.
  std::string Kept;
  // Reads the file as the program does (the root folder is Root) and saves it as the program's
  // next save does.
  std::function<void(const TempDir& Root, const std::string& Path)> ReadAndSave;
  // The file is no such document at all, or one its reader refuses as damage: it is refused with
  // a message that says why, and stays byte for byte as it was. A later refusal to save it over
  // may name it again.
  bool Refused = false;
};

// The row's root folder laid out around the file under test (which stays as it was written), and
// the programs' root while the row runs.
class TPartialReadRoot {
 public:
  explicit TPartialReadRoot(const TempDir& Root) : previous_(GetRootFolder()) {
    LayOutRoot(Root.Str());
    SetRootFolder(Root.Str());
  }
  ~TPartialReadRoot() { SetRootFolder(previous_); }
  TPartialReadRoot(const TPartialReadRoot&) = delete;
  TPartialReadRoot& operator=(const TPartialReadRoot&) = delete;

 private:
  std::string previous_;
};

// The program's own XML documents: workspaces, templates, alert, quote and formula lists.
std::vector<TPartialReadKind> XmlDocumentKinds();
// The same, with what their readers cannot take at every depth: another spelling, a second
// element where one is read, an element where none is read, text, a comment, a value that is
// no number.
std::vector<TPartialReadKind> XmlDepthKinds();
// The files of XmlDepthKinds without the one thing, and the alert list holding each kind of
// alert in each state: read whole, and so is what their save wrote.
std::vector<TPartialReadKind> XmlWholeKinds();

// How the program reads each of them and writes it again (the root folder is Root).
void OpenAndSaveWorkspace(const TempDir& Root, const std::string& Path);
void LoadTemplateAndSaveWorkspace(const TempDir& Root, const std::string& Path);
void LoadAndFireAlerts(const TempDir& Root, const std::string& Path);
void OpenAndCloseQuotes(const TempDir& Root, const std::string& Path);
void LoadAndSaveFormulas(const TempDir& Root, const std::string& Path);
void LoadRatioSet(const TempDir& Root, const std::string& Path);
// The tables (portfolios, charts, swings, histograms, ...) and the settings files.
std::vector<TPartialReadKind> TableAndSettingsKinds();

}  // namespace vx
