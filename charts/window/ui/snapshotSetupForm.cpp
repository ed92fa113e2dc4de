/*
 * Builds a small dialog that asks whether to capture or print. The caller fills MessageLabel
 * before showing it; Capture and Print each store their answer in Choice and then accept, while
 * Cancel rejects. Choice therefore means something only when the dialog was accepted.
 */
#include "charts/window/ui/snapshotSetupForm.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/HelpService.h"

namespace vx {

// The header's extern declaration gives this const pointer external linkage; without it the name
// would be local to this source.
const char* const kPictureCredits =
    "Pictures are written in the Graphics Interchange Format (GIF) by the giflib library, "
    "free software under the MIT licence.";

TsnapshotSetupForm::TsnapshotSetupForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Capture"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* bevel = new QFrame(this);
  bevel->setFrameShape(QFrame::Box);
  bevel->setFrameShadow(QFrame::Sunken);
  MessageLabel = new QLabel(bevel);
  MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
  MessageLabel->setTextFormat(Qt::PlainText);  // the question names a file
  MessageLabel->setAlignment(Qt::AlignCenter);
  MessageLabel->setWordWrap(true);
  CreditsLabel = new QLabel(QString::fromLatin1(kPictureCredits), bevel);
  CreditsLabel->setObjectName(QStringLiteral("CreditsLabel"));
  CreditsLabel->setWordWrap(true);
  CreditsLabel->hide();
  auto* inner = new QVBoxLayout(bevel);
  inner->addWidget(MessageLabel);
  inner->addWidget(CreditsLabel);

  auto button = [this](const char* text, const char* name) {
    auto* b = new QPushButton(QString::fromLatin1(text), this);
    b->setObjectName(QString::fromLatin1(name));
    // Dialog buttons are auto-default otherwise, and a focused one would take Enter over from
    // Capture.
    b->setAutoDefault(false);
    return b;
  };
  YesButton = button("&Capture", "YesButton");
  YesButton->setDefault(true);
  PrintButton = button("&Print", "PrintButton");
  CancelButton = button("Cancel", "CancelButton");
  cmdHelp = button("Help", "cmdHelp");
  CreditsButton = button("Credits", "CreditsButton");
  connect(YesButton, &QPushButton::clicked, this, [this] {
    // Set before accept(), so the answer is in place when the caller resumes.
    Choice = 1;
    accept();
  });
  connect(PrintButton, &QPushButton::clicked, this, [this] {
    Choice = 0;
    accept();
  });
  // Choice is left as it was, initially 1, so a cancelled form can still read as capture.
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpContext(kHelpContext); });
  // Uses pressed and released, not clicked, so the credits replace the message only while the
  // button is down.
  connect(CreditsButton, &QPushButton::pressed, this, [this] {
    MessageLabel->hide();
    CreditsLabel->show();
  });
  connect(CreditsButton, &QPushButton::released, this, [this] {
    CreditsLabel->hide();
    MessageLabel->show();
  });

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {YesButton, PrintButton, CancelButton, cmdHelp, CreditsButton})
    buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  // Stretch 1 gives the extra height to the message frame, not the button row.
  layout->addWidget(bevel, 1);
  layout->addLayout(buttons);
  resize(430, 150);
}

}  // namespace vx
