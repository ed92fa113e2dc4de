/*
 * Stacks a title, a version line, a drawn picture and a tag line in one raised panel that fills
 * the dialog. The version label stays empty until showEvent fills it through FormShow and centres
 * the box. The dialog filters the events of its panel and picture, so a mouse release on either
 * closes it.
 */
#include "charts/shell/ui/AboutVX.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

namespace vx {

namespace {
constexpr const char* kVersion = "4.0";
constexpr const char* kBuild = "78";

// The product picture: a small price chart drawn at run time.
QPixmap ProductPicture() {
  QPixmap pix(220, 90);
  pix.fill(QColor(0, 0, 64));
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(255, 215, 0), 2));
  const int closes[] = {60, 52, 58, 40, 46, 30, 36, 22, 28, 14};
  // Nine lines join the ten closes, 22 pixels apart from x = 10, so the last point is at 10 + 9 *
  // 22 = 208, inside the 220 pixel width. As y grows downwards, the falling numbers draw a rising
  // price.
  for (int i = 1; i < 10; ++i) p.drawLine(10 + (i - 1) * 22, closes[i - 1], 10 + i * 22, closes[i]);
  return pix;
}
}  // namespace

QString AboutVersionText() { return QString::asprintf("Version %s Build  %s", kVersion, kBuild); }

TAboutVX::TAboutVX(QWidget* parent) : QDialog(parent) {
  setWindowTitle("About VX");
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);

  Panel1 = new QFrame(this);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(2);
  // The grey Window colour set below is painted only because the panel fills its own background.
  Panel1->setAutoFillBackground(true);
  QPalette pal = Panel1->palette();
  pal.setColor(QPalette::Window, QColor(192, 192, 192));
  Panel1->setPalette(pal);

  auto* title = new QLabel("Vexor", Panel1);
  QFont big = title->font();
  big.setPointSize(28);
  big.setBold(true);
  title->setFont(big);
  title->setAlignment(Qt::AlignCenter);

  VersionLabel = new QLabel(Panel1);
  VersionLabel->setAlignment(Qt::AlignCenter);

  Image1 = new QLabel(Panel1);
  Image1->setPixmap(ProductPicture());
  Image1->setAlignment(Qt::AlignCenter);

  auto* details = new QLabel("Technical analysis for traders", Panel1);
  details->setAlignment(Qt::AlignCenter);

  auto* inner = new QVBoxLayout(Panel1);
  inner->addWidget(title);
  inner->addWidget(VersionLabel);
  inner->addWidget(Image1);
  inner->addWidget(details);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(Panel1);

  Panel1->installEventFilter(this);
  Image1->installEventFilter(this);
}

void TAboutVX::showEvent(QShowEvent* event) {
  FormShow();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // The size must be settled before the move, because rect().center() is half of it.
    adjustSize();
    move(screen->availableGeometry().center() - rect().center());
  }
  QDialog::showEvent(event);
}

void TAboutVX::FormShow() { VersionLabel->setText(AboutVersionText()); }

bool TAboutVX::eventFilter(QObject* watched, QEvent* event) {
  // A click on the panel or the picture closes the box.
  if ((watched == Panel1 || watched == Image1) && event->type() == QEvent::MouseButtonRelease) {
    close();
    // True ends the event here; other events take the base class's way.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vx
