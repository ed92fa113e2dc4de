#include "TimeStudyManager.h"

#include <pugixml.hpp>

#include "MessagePrompt.h"

namespace vx {

TTimeStudyManager::~TTimeStudyManager() = default;

QWidget* TTimeStudyManager::GetPane(int) {
  CurrentMessagePrompt().MessageBox("Unable to open time study window.");
  return nullptr;
}

void TTimeStudyManager::WriteXml(pugi::xml_node& parent) const {
  pugi::xml_node e = parent.append_child("timeStudies");
  if (!kept_) return;
  for (pugi::xml_node pane : kept_->document_element().children()) e.append_copy(pane);
}

void TTimeStudyManager::ReadXml(const pugi::xml_node& element) {
  if (!kept_) {
    kept_ = std::make_shared<pugi::xml_document>();
    kept_->append_child("timeStudies");
  }
  pugi::xml_node into = kept_->document_element();
  for (pugi::xml_node pane : element.children())
    if (pane.type() == pugi::node_element) into.append_copy(pane);
}

int TTimeStudyManager::KeptPaneCount() const {
  if (!kept_) return 0;
  int n = 0;
  for (pugi::xml_node pane : kept_->document_element().children()) {
    (void)pane;
    ++n;
  }
  return n;
}

}  // namespace vx
