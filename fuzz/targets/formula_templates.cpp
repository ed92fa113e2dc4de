// Clause templates: read into clauses, their labels, formula texts, descriptions and editors;
// the template written back must read again, and after that one pass (which puts its prices
// and dates into their written forms) write itself back unchanged.
#include <cstdlib>
#include <string>

#include "core/services/ClauseTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string tmpl(reinterpret_cast<const char*>(data), size);
  std::vector<vx::TClauseControl> controls;
  try {
    controls = vx::ReadClauseControls(tmpl);
  } catch (const std::exception&) {
    return 0;  // a date that names no day
  }
  std::string back;
  try {
    for (auto& c : controls) {
      for (const vx::TClauseLabel& l : c.Labels()) {
        const vx::TClauseEditorSetup s = c.EditorSetup(l.Part);
        if (s.Editor == vx::TClauseEditor::None) continue;
        if (!s.Items.empty()) c.SetPart(l.Part, s.Items.back());
      }
      c.FormulaText();
      c.Description();
    }
    back = vx::ClausesTemplate(controls);
  } catch (const std::exception&) {
    return 0;
  }
  const std::string settled = vx::ClausesTemplate(vx::ReadClauseControls(back));
  if (vx::ClausesTemplate(vx::ReadClauseControls(settled)) != settled) std::abort();
  std::string formula, description;
  vx::RenderClauseTemplate(back, formula, description);
  return 0;
}
