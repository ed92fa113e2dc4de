// The colour button and its palette: the palette's geometry and placement, the cells it opens on,
// choosing by the mouse, Esc, "More..." and the change event.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>

#include "core/ui/ColorPaletteModel.h"
#include "core/ui/ScriptedModal.h"
#include "core/ui/Win95ColorButton.h"

namespace vx {

using namespace vx;

namespace {

// Packs red into the lowest byte, green into the next and blue into the third, so Rgb(10, 20, 30)
// is 0x1E140A. Components must stay within 0 to 255, since nothing masks them and a larger one
// would spill into its neighbour.
constexpr int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Cells count down each column first, so (22, 4) in column 1, row 0 is cell 5. The hit area runs
// from x = 3 to 74 and down to y = 92. Border pixels don't all fall the same way: 21 and 57
// already belong to the next column, while 39 still belongs to column 1. As 21 and 39 are 18
// apart, a plain integer division by 18 cannot satisfy both.
TEST(ColorPalette, CellsUnderTheMouse) {
  struct Case {
    int x, y;
    std::optional<int> cell;
  } cases[] = {
      {4, 4, 0},     {20, 20, 0},    {21, 21, 6},  {22, 4, 5},   {39, 39, 6},
      {40, 40, 12},  {74, 92, 19},   {57, 57, 18}, {3, 3, 0},    {2, 50, std::nullopt},
      {75, 50, std::nullopt}, {50, 93, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(PaletteCellAt(c.x, c.y), c.cell) << c.x << "," << c.y;
  // Each cell's own square answers that cell.
  for (int i = 0; i < kPaletteCells; ++i) {
    const TPaletteRect r = PaletteCellRect(i);
    // Cell 7, for example, is column 1, row 2, which puts its corner at (22, 40).
    EXPECT_EQ(r.Left, (i / 5) * 18 + 4);
    EXPECT_EQ(r.Top, (i % 5) * 18 + 4);
    EXPECT_EQ(PaletteCellAt(r.Left, r.Top), i);
    // Right and Bottom are exclusive, hence the step back by one to reach the last pixel inside.
    EXPECT_EQ(PaletteCellAt(r.Right - 1, r.Bottom - 1), i);
  }
  // The button tests below rely on black being cell 5.
  EXPECT_EQ(PaletteColors()[5], 0);
  EXPECT_EQ(PaletteColors()[9], Rgb(166, 202, 240));
  EXPECT_EQ(PaletteColors()[19], Rgb(160, 160, 164));
}

// The normal place is one pixel left of p and two below it. The limits follow from a palette of 78
// x 128: 1280 - 78 = 1202 at the right edge, and 970 - 128 = 842 when it has to end at the
// button's top.
TEST(ColorPalette, PlacementByTheScreenEdges) {
  struct Case {
    TScreenPoint p, button, expected;
  } cases[] = {
      {{100, 220}, {99, 200}, {99, 222}},       // under the button
      {{1250, 220}, {1249, 200}, {1202, 222}},  // pushed in at the right: ends at 1280
      {{-5, 220}, {-6, 200}, {0, 222}},         // pushed in at the left
      {{100, 990}, {99, 970}, {99, 842}},       // above: ends at the button's top
      {{1250, 990}, {1249, 970}, {1202, 842}},  // above, ending at the right edge
      {{-5, 990}, {-6, 970}, {0, 842}},
  };
  for (const Case& c : cases) {
    const TScreenPoint at = PalettePosition(c.p, 1280, 1024, c.button);
    EXPECT_EQ(at, c.expected) << c.p.X << "," << c.p.Y;
  }
}

TEST(ColorPalette, OpensOnTheCurrentColour) {
  // This colour is not in the palette, so the state adds the extra cell and selects it; nothing is
  // hot until the mouse moves.
  const TPaletteState odd(Rgb(1, 2, 3));
  EXPECT_TRUE(odd.ExtraShown());
  EXPECT_EQ(odd.Selected(), kExtraCell);
  EXPECT_EQ(odd.Hot(), kNoCell);
  const TPaletteState black(0);
  EXPECT_FALSE(black.ExtraShown());
  EXPECT_EQ(black.Selected(), 5);
}

TEST(ColorPalette, AChoiceNeedsTheReleaseOnThePressedCell) {
  TPaletteState s(0);
  // MouseMove returns whether a redraw is needed, and it updates the hot cell even when it returns
  // false.
  EXPECT_FALSE(s.MouseMove(25, 8));  // onto the selected cell: nothing to draw
  EXPECT_EQ(s.Hot(), 5);
  EXPECT_TRUE(s.MouseMove(8, 62));  // cell 3
  EXPECT_EQ(s.Selected(), 3);
  // MouseDown takes no position: it presses the cell the last move reached, here cell 3. The
  // release on cell 4 therefore chooses nothing.
  s.MouseDown();
  EXPECT_TRUE(s.MouseMove(8, 80));  // cell 4
  EXPECT_EQ(s.MouseUp(8, 80), std::nullopt);
  s.MouseDown();
  EXPECT_EQ(s.MouseUp(8, 80), PaletteColors()[4]);
  EXPECT_EQ(s.MouseUp(8, 95), std::nullopt);  // released below the cells

  TPaletteState odd(Rgb(1, 2, 3));
  EXPECT_TRUE(odd.MouseMove(8, 8));
  // The extra cell lies below the grid, whose last row ends at y = 92, and choosing it gives back
  // the odd colour itself.
  EXPECT_TRUE(odd.MouseMove(60, 110));  // back onto the extra cell
  EXPECT_EQ(odd.Selected(), kExtraCell);
  odd.MouseDown();
  EXPECT_EQ(odd.MouseUp(60, 110), Rgb(1, 2, 3));
}

// The palette the button opened, with mouse events sent to it.
struct ButtonTest : ::testing::Test {
  QWidget window;
  // Owned by the window as its Qt parent, so the fixture never deletes it.
  TWin95ColorButton* button;
  ButtonTest() : button(new TWin95ColorButton(&window)) {
    window.resize(200, 100);
    button->move(10, 10);
    window.show();
  }
  // The click opens the palette before it returns. The lookup is by object name among the button's
  // children, and the result is null if there is none.
  TPopUpColorBox* Open() {
    button->click();
    return button->findChild<TPopUpColorBox*>("PopUpColorBox");
  }
  static void Mouse(QWidget* w, QEvent::Type type, QPoint at) {
    const Qt::MouseButton b = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // Qt reports the buttons held after the event, so a press includes the left button and a
    // release no longer does.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), b, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  // The move must come first, because the press applies to the cell last moved over.
  static void Choose(QWidget* box, QPoint at) {
    Mouse(box, QEvent::MouseMove, at);
    Mouse(box, QEvent::MouseButtonPress, at);
    Mouse(box, QEvent::MouseButtonRelease, at);
  }
};

TEST_F(ButtonTest, ChoosingAColourFiresOnlyOnAChange) {
  EXPECT_EQ(button->size(), QSize(46, 24));
  EXPECT_EQ(button->Color(), 0xFFFFFF);
  QSignalSpy changes(button, &TWin95ColorButton::OnColorChange);
  // Setting the colour the button already has must not emit the signal.
  button->SetColor(0xFFFFFF);
  EXPECT_EQ(changes.count(), 0);

  TPopUpColorBox* box = Open();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->size(), QSize(78, 128));
  EXPECT_EQ(box->MoreButton()->text(), "&More...");
  EXPECT_EQ(box->State().Selected(), 0);
  // y = 26 falls in row 1 of column 0, so this is cell 1.
  Choose(box, {8, 26});  // red
  EXPECT_EQ(button->Color(), 255);
  EXPECT_EQ(changes.count(), 1);
  EXPECT_FALSE(box->isVisible());
  // A closed palette is deleted through a deferred event, and no event loop runs here to deliver
  // it. Without this call the lookup below would still find the old palette.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(button->findChild<TPopUpColorBox*>(), nullptr);  // freed when closed

  box = Open();
  Choose(box, {8, 26});  // red again: no change
  EXPECT_EQ(changes.count(), 1);
  // The pointer is still valid here because the deferred deletion has not been delivered yet.
  EXPECT_FALSE(box->isVisible());
}

TEST_F(ButtonTest, OpensOnTheExtraCellOrOnBlack) {
  button->SetColor(Rgb(1, 2, 3));
  TPopUpColorBox* box = Open();
  EXPECT_TRUE(box->State().ExtraShown());
  EXPECT_EQ(box->State().Selected(), kExtraCell);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(box, &esc);
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(button->Color(), Rgb(1, 2, 3));
  // Clears away the closed palette so that the next Open finds the new one.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  button->SetColor(0);
  box = Open();
  EXPECT_FALSE(box->State().ExtraShown());
  EXPECT_EQ(box->State().Selected(), 5);
  // Opened under the button, left-aligned with it.
  const QPoint below = button->mapToGlobal(QPoint(1, button->height() - 2));
  // The same offsets as in the placement cases: x goes back by 1 and y on by 2, which lands
  // exactly on the button's bottom left corner.
  EXPECT_EQ(box->pos(), QPoint(below.x() - 1, below.y() + 2));
}

TEST_F(ButtonTest, InTheBottomRightCornerItOpensAbove) {
  const QRect screen = button->screen()->geometry();
  // With the button in the window's own corner as well, there is no room for the palette below it.
  window.move(screen.width() - window.width(), screen.height() - window.height());
  button->move(window.width() - button->width(), window.height() - button->height());
  TPopUpColorBox* box = Open();
  const QPoint top = button->mapToGlobal(QPoint(0, 0));
  // QRect's right() and bottom() name the last pixel inside, so 1 is added to get the edge.
  EXPECT_EQ(box->geometry().right() + 1, screen.width());
  EXPECT_EQ(box->geometry().bottom() + 1, top.y());
}

TEST_F(ButtonTest, MoreOpensTheColourDialog) {
  TScriptedModal modal;
  QSignalSpy changes(button, &TWin95ColorButton::OnColorChange);
  // The step has to be queued before the click, since the click runs the dialog to its end.
  modal.Steps.push_back([](QDialog& d) {
    auto& dialog = static_cast<QColorDialog&>(d);
    dialog.setCurrentColor(QColor(10, 20, 30));
    dialog.accept();
  });
  TPopUpColorBox* box = Open();
  box->MoreButton()->click();
  ASSERT_EQ(modal.Shown.size(), 1u);
  EXPECT_EQ(modal.Shown[0], "QColorDialog");
  EXPECT_EQ(button->Color(), Rgb(10, 20, 30));
  EXPECT_EQ(changes.count(), 1);
  EXPECT_FALSE(box->isVisible());

  box = Open();  // cancelled: nothing changes
  box->MoreButton()->click();
  // No step was queued to accept this second dialog, so the count stays at the 1 from the first.
  EXPECT_EQ(changes.count(), 1);
}

}  // namespace

}  // namespace vx
