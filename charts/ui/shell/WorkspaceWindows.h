// The quote list and alert windows as a workspace holds them until their own windows come: each
// is a workspace window with its element name, window type, placement and user title, which it
// writes and reads as any window does, and shows a line saying what it will hold.
#pragma once

#include "VXMDIBase.h"

class QLabel;

namespace vx {

class TQuoteListForm : public TVXMDIBaseForm {
  Q_OBJECT
 public:
  explicit TQuoteListForm(IShellHost* host = nullptr, QWidget* parent = nullptr);
  int WindowType() const override { return 1; }
  static std::string XmlTag() { return "quoteList"; }
  std::string ElementTag() const override { return XmlTag(); }
  void DefaultCaption(std::string& text) const override { text = "Quote List"; }
};

class TAlertGridForm : public TVXMDIBaseForm {
  Q_OBJECT
 public:
  explicit TAlertGridForm(IShellHost* host = nullptr, QWidget* parent = nullptr);
  int WindowType() const override { return 3; }
  static std::string XmlTag() { return "alertGrid"; }
  std::string ElementTag() const override { return XmlTag(); }
  void DefaultCaption(std::string& text) const override { text = "Alerts"; }
};

}  // namespace vx
