// The alert window as a workspace holds it until the alerts' own window comes: a workspace window
// with its element name, window type, placement and user title, which it writes and reads as any
// window does, and a line saying what it will hold.
#pragma once

#include "charts/window/ui/VxMDIBaseForm.h"

class QLabel;

namespace vx {

class TAlertGridForm : public TVxMDIBaseForm {
  Q_OBJECT
 public:
  explicit TAlertGridForm(IShellHost* host = nullptr, QWidget* parent = nullptr);
  int WindowType() const override { return 3; }
  static std::string XmlTag() { return "alertGrid"; }
  std::string ElementTag() const override { return XmlTag(); }
  void DefaultCaption(std::string& text) const override { text = "Alerts"; }
};

}  // namespace vx
