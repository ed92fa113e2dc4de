// Formula files: one named formula per "*.FOR" file of the Formulas folder, the file name being
// the formula's name. A file holds definitions "name: definition" (a definition may go on over
// the following lines); all but the last are parts of the file's formula, seen only by the
// later definitions of the same file, and the last is the formula itself. "//" starts a comment;
// the first line's comment is the file's comment.
//
// TFormulaEdit loads a folder into a formula table (every file formula first exists with the
// value 1, so that files may use each other in any order) and keeps one file as an edit buffer.
// Loading never writes a file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vx {

class TVariables;

class TFormulaEdit {
 public:
  explicit TFormulaEdit(TVariables& table) : table_(table) {}

  // Loads every "*.FOR" file (any letter case) of the folder in name order, then selects the
  // first loaded formula into the buffer. A file that cannot be read is skipped.
  void LoadFolder(const std::string& folder);
  // Reads the comment and the formula name of the buffer and defines its formulas.
  void ParseBuffer();
  // Parses the buffer, then writes it to the folder as "<name>.FOR" (CR LF line ends, replaced
  // atomically); a buffer without a name is refused with a message.
  void SaveBuffer();
  // Reads "<name>.FOR" of the folder into the buffer; a file that cannot be read leaves it.
  void LoadBuffer();
  // When the buffer was changed and has a name, asks whether to save it first: false when the
  // question was cancelled (the buffer stays changed).
  bool AskSave();
  void NewBuffer();
  void SelectFormula(int index);

  std::string CurrentName;
  std::string Comment;
  std::vector<std::pair<std::string, std::string>> Names;  // name, comment per file loaded
  std::vector<std::string> Lines;
  std::string Folder;  // ends with '/'
  bool Modified = false;
  std::string FileName;  // the buffer's file name without extension
  bool Loading = false;

 private:
  std::string PathOf(const std::string& name) const;
  TVariables& table_;
};

// The text of a line before its "//" comment.
std::string FormulaLineCode(const std::string& line);
// Whether the code (comment dropped) starts a definition: a name (a letter or '_', then no
// blank, ':' or operator character) followed by ':'; the name goes to Name. A time such as 9:30
// on a continuation line starts none.
bool IsFormulaDefinitionLine(const std::string& code, std::string* name = nullptr);
// A continuation line added to a definition that has no blank at either end: the line's text,
// after one blank, with the blanks at its end left out (none of it when it is blank).
void AppendFormulaLine(std::string& definition, std::string_view code);
// The lines of a text: CR LF, LF or CR end a line; a last line break adds no empty line.
std::vector<std::string> SplitFormulaLines(const std::string& text);

}  // namespace vx
