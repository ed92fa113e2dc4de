/*
 * Keeps a folder of .FOR files, the formula table and one editing buffer in step. LoadFolder
 * passes each readable file through the buffer, where ParseBuffer finds the formula's name and
 * defines its text in the table; SaveBuffer parses again and then writes the file. Lines,
 * CurrentName and Comment describe the one formula in the buffer, and Names lists the formulas
 * that can be selected. SelectFormula and NewBuffer ask AskSave before they replace the buffer.
 * During a folder load the file's name wins over the name in the text.
 */
#include "analysis/formulas/FormulaEdit.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "analysis/formulas/FormulaText.h"
#include "analysis/formulas/Formulas.h"
#include "core/services/MessagePrompt.h"
#include "core/text/ComUtils.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/PathCase.h"

namespace vx {

namespace {

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

// The cast makes bytes above 127 compare as large values, so they may stand inside a name, though
// IsNameStart lets none begin one.
bool IsNameChar(char c) {
  return static_cast<unsigned char>(c) > ' ' && std::string_view(":<>=()+-*/^~,").find(c) ==
                                                     std::string_view::npos;
}

std::string StemOf(const std::filesystem::path& p) { return p.stem().string(); }

bool HasFormulaExtension(const std::filesystem::path& p) {
  return EqualsNoCase(p.extension().string(), ".FOR");
}

// The folder's formula files in name order.
std::vector<std::filesystem::path> FormulaFiles(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    // An error code of its own, so a file whose type can't be read is skipped without ending the
    // walk over the folder.
    std::error_code typeError;
    if (it->is_regular_file(typeError) && HasFormulaExtension(it->path()))
      files.push_back(it->path());
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    return CompareNoCase(a.filename().string(), b.filename().string()) < 0;
  });
  return files;
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  try {
    lines = SplitFormulaLines(ReadWholeFile(path));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::string Replace(std::string text, const std::string& what, const std::string& with) {
  const size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

}  // namespace

std::string FormulaLineCode(const std::string& line) {
  const size_t at = line.find("//");
  return at == std::string::npos ? line : line.substr(0, at);
}

// A definition line is a name, optional blanks and a colon: "Avg : CLOSE" gives "Avg", while "IF A
// > B" fails because "A" follows the blank. The name is written only on success.
bool IsFormulaDefinitionLine(const std::string& code, std::string* name) {
  size_t i = 0;
  while (i < code.size() && (code[i] == ' ' || code[i] == '\t')) ++i;
  if (i >= code.size() || !IsNameStart(code[i])) return false;
  const size_t start = i;
  while (i < code.size() && IsNameChar(code[i])) ++i;
  const size_t end = i;
  while (i < code.size() && (code[i] == ' ' || code[i] == '\t')) ++i;
  if (i >= code.size() || code[i] != ':') return false;
  if (name) *name = code.substr(start, end - start);
  return true;
}

void AppendFormulaLine(std::string& definition, std::string_view code) {
  // As Trim(definition + " " + code) would give for a trimmed definition, without copying it.
  while (!code.empty() && static_cast<unsigned char>(code.back()) <= ' ') code.remove_suffix(1);
  if (code.empty()) return;
  if (definition.empty()) {
    definition = Trim(code);
    return;
  }
  definition += ' ';
  definition += code;
}

// Takes CR LF, CR or LF as a line end and keeps empty lines, but adds none after a final line end:
// "a\r\n\r\nb\n" gives "a", "" and "b".
std::vector<std::string> SplitFormulaLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (from < text.size()) {
    const size_t end = text.find_first_of("\r\n", from);
    if (end == std::string::npos) {
      lines.emplace_back(text, from);
      break;
    }
    lines.emplace_back(text, from, end - from);
    from = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

std::string TFormulaEdit::PathOf(const std::string& name) const {
  return ResolvePathCase(Folder, name + ".FOR");
}

void TFormulaEdit::LoadFolder(const std::string& folder) {
  Folder = folder;
  if (!Folder.empty() && Folder.back() != '/') Folder += '/';
  const std::vector<std::filesystem::path> files = FormulaFiles(Folder);
  // Every usable file name gets a placeholder formula first, so that a formula can refer to one
  // whose file is loaded later.
  for (const auto& f : files) {
    try {
      table_.DefineFormula(StemOf(f) + "=1");
    } catch (const std::exception&) {
      // A file name that makes no formula name: its file defines nothing either.
    }
  }
  Loading = true;
  struct TLoadingFlag {
    bool& flag;
    ~TLoadingFlag() { flag = false; }
  } loading{Loading};
  for (const auto& f : files) {
    std::vector<std::string> lines;
    if (!ReadLines(f.string(), lines)) continue;  // unreadable: the other files still load
    Lines = std::move(lines);
    CurrentName.clear();
    FileName = StemOf(f);
    ParseBuffer();
  }
  SelectFormula(0);
}

void TFormulaEdit::ParseBuffer() {
  // Drops the two slashes: "// my avg" gives " my avg". The min keeps substr in range when the
  // line is a single "/".
  Comment = !Lines.empty() && !Lines[0].empty() && Lines[0][0] == '/' ? Lines[0].substr(std::min<size_t>(2, Lines[0].size())) : std::string();
  if (Lines.empty()) return;
  int nameLine = -1;
  std::string name;
  // The last definition line names the formula; the ones before it are its parts.
  for (size_t i = 0; i < Lines.size(); ++i) {
    std::string n;
    if (IsFormulaDefinitionLine(FormulaLineCode(Lines[i]), &n)) {
      nameLine = int(i);
      name = n;
    }
  }
  if (nameLine < 0) return;
  if (Loading && name != FileName) {
    // The file's name wins; the file itself is left as it is.
    if (!EqualsNoCase(name, FileName))
      ShowMessageBox(FileName + " is the file name and " + name + " is the formula name" +
                     MessageLineBreak + "The formula name will be changed to: " + FileName);
    std::string& line = Lines[size_t(nameLine)];
    // Only the buffer changes: "Avg: CLOSE" read from Mean.FOR becomes "Mean: CLOSE". The colon is
    // there, as the line passed IsFormulaDefinitionLine.
    line = FileName + line.substr(line.find(':'));
    name = FileName;
  }
  CurrentName = name;
  if (name.empty()) return;
  const std::string bare = RemoveChar(name, ' ');
  if (std::none_of(Names.begin(), Names.end(), [&](const auto& p) { return p.first == name; }))
    Names.emplace_back(name, Comment);
  // The parts of an earlier load of the same file.
  const std::string parts = std::string(1, kPartPrefixChar) + bare;
  // Goes from the end down to the built-in formulas, which stay. The min brings the index back in
  // range if one deletion shortens the table by more than one.
  for (int i = table_.Count() - 1; i >= table_.BuiltInCount; i = std::min(i - 1, table_.Count() - 1))
    if (StartsWithNoCase(table_.Name(i), parts) && table_.Formula(i))
      table_.DeleteFormula(table_.Formula(i));
  table_.PartPrefix = parts;
  try {
    std::string pending;
    size_t pendingLine = 0;  // where the definition begins
    // A definition runs until the next definition line, which sends it to DefinePartFormula. The
    // last one has no successor and goes to DefineFileFormula after the loop.
    for (size_t i = 0; i < Lines.size(); ++i) {
      const std::string code = FormulaLineCode(Lines[i]);
      if (IsFormulaDefinitionLine(code)) {
        if (!Trim(pending).empty()) table_.DefinePartFormula(pending, name);
        pending = Trim(code);
        pendingLine = i + 1;
      } else {
        if (pending.empty()) pendingLine = i + 1;
        AppendFormulaLine(pending, code);
      }
      if (pending.size() > kMaxFormulaLength) {
        ShowMessageBox("\"" + PathOf(name) + "\", line " + std::to_string(pendingLine) +
                       ": the definition is longer than " + std::to_string(kMaxFormulaLength) +
                       " characters.");
        // Leaves through the catch below, so the general message follows this one and the formula
        // is taken out of the table and Names.
        throw std::length_error("definition too long");
      }
    }
    table_.DefineFileFormula(pending);
  } catch (const std::exception&) {
    ShowMessageBox("FORMULA: " + name + " must be changed before it can be loaded or saved.");
    if (TFormula* f = table_.Find(bare)) table_.DeleteFormula(f);
    Names.erase(std::remove_if(Names.begin(), Names.end(),
                               [&](const auto& p) { return p.first == name; }),
                Names.end());
  }
  table_.PartPrefix.clear();
}

void TFormulaEdit::SaveBuffer() {
  // Parsing comes first because it takes the name, and so the path to write, from the buffer as it
  // stands now.
  ParseBuffer();
  if (Trim(CurrentName).empty()) {
    ShowMessageBox("Can't save a formula without a variable name." + MessageLineBreak +
                   "Give it a name before saving it.");
    return;
  }
  try {
    std::string text;
    for (const std::string& line : Lines) text += line + "\r\n";
    WriteFileAtomically(PathOf(CurrentName), text);
    auto it = std::find_if(Names.begin(), Names.end(),
                           [&](const auto& p) { return p.first == CurrentName; });
    if (it == Names.end())
      Names.emplace_back(CurrentName, Comment);
    else
      it->second = Comment;
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
  }
}

void TFormulaEdit::LoadBuffer() {
  std::vector<std::string> lines;
  if (ReadLines(PathOf(CurrentName), lines)) Lines = std::move(lines);
}

// True means the caller may replace the buffer. Any answer other than Yes or No, such as Cancel,
// gives false and keeps the buffer and Modified as they are.
bool TFormulaEdit::AskSave() {
  if (!Modified || CurrentName.empty()) return true;
  const int answer = ShowMessageDialog(
      Replace("%s has been changed.", "%s", CurrentName) + MessageLineBreak +
          "Do you want to save it first?",
      mtWarning, mbYes | mbNo | mbCancel);
  if (answer != mrYes && answer != mrNo) return false;
  if (answer == mrYes) SaveBuffer();
  Modified = false;
  return true;
}

void TFormulaEdit::NewBuffer() {
  if (!AskSave()) return;
  Lines = {"// enter comment here"};
  CurrentName.clear();
  Comment.clear();
  Modified = false;
}

void TFormulaEdit::SelectFormula(int index) {
  if (!AskSave()) return;
  if (Names.empty()) {
    NewBuffer();
    return;
  }
  // Names is known not to be empty here, which clamp needs for a valid range. With three formulas,
  // -1 selects the first and 9 the last.
  index = std::clamp(index, 0, int(Names.size()) - 1);
  CurrentName = Names[size_t(index)].first;
  LoadBuffer();
}

}  // namespace vx
