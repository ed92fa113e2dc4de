#include "TimeStudyManager.h"

#include <pugixml.hpp>

#include "MessagePrompt.h"

namespace vx {

QWidget* TTimeStudyManager::GetPane(int) {
  CurrentMessagePrompt().MessageBox("Unable to open time study window.");
  return nullptr;
}

void TTimeStudyManager::WriteXml(pugi::xml_node& parent) const { parent.append_child("timeStudies"); }

}  // namespace vx
