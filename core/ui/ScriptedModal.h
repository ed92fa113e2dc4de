#pragma once
// Tests: answers the modal dialogs of the code under test from a queue of steps. Each dialog is
// shown (not executed), the next step works its widgets (it clicks OK, types, selects), and the
// dialog's result is returned; a dialog still open after its step is rejected. Without a step
// left a dialog is rejected at once. Restores exec() when it goes away.
#include <QDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/ui/ModalDialog.h"

namespace vx {

// A test's own runner for the life of the object; exec() again when it goes.
class TScopedModalRunner {
 public:
  explicit TScopedModalRunner(TModalRunner runner) { SetModalRunner(std::move(runner)); }
  ~TScopedModalRunner() { SetModalRunner(nullptr); }
  TScopedModalRunner(const TScopedModalRunner&) = delete;
  TScopedModalRunner& operator=(const TScopedModalRunner&) = delete;
};

class TScriptedModal {
 public:
  using Step = std::function<void(QDialog&)>;
  std::deque<Step> Steps;
  std::vector<std::string> Shown;  // class names of the dialogs (without "vx::"), in order

  TScriptedModal() {
    SetModalRunner([this](QDialog& d) { return Run(d); });
  }
  ~TScriptedModal() { SetModalRunner(nullptr); }
  TScriptedModal(const TScriptedModal&) = delete;
  TScriptedModal& operator=(const TScriptedModal&) = delete;

  // A step for the print dialog or the printer set-up: Answer works on the dialog's printer and
  // says whether the dialog closes with OK (the printer keeps what Answer gave it) or is
  // cancelled. Another dialog is rejected.
  static Step OnPrinter(std::function<bool(QPrinter&)> answer) {
    return [answer = std::move(answer)](QDialog& d) {
      QPrinter* printer = nullptr;
      if (auto* print = qobject_cast<QPrintDialog*>(&d)) printer = print->printer();
      if (auto* page = qobject_cast<QPageSetupDialog*>(&d)) printer = page->printer();
      if (printer && answer(*printer)) d.done(QDialog::Accepted);
    };
  }

 private:
  int Run(QDialog& d) {
    std::string name = d.metaObject()->className();
    if (name.rfind("vx::", 0) == 0) name.erase(0, 4);
    Shown.push_back(name);
    d.setResult(QDialog::Rejected);
    d.show();
    if (!Steps.empty()) {
      Step s = std::move(Steps.front());
      Steps.pop_front();
      s(d);
    }
    if (d.isVisible()) d.reject();
    return d.result();
  }
};

}  // namespace vx
