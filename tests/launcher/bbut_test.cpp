// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/bbut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/code_page.h"
#include "platform/system/error_box.h"
#include "platform/system/run_error.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/panel.h"
#include "tests/support/case_name.h"
#include "tests/support/sound_recorder.h"
#include "tests/ui/test_support.h"

namespace trassa::launcher {
namespace {

using ui::Color;
using ui::MouseButton;

// The five colours differ from one another, so a single pixel read back tells which layer is on
// top: the form, the button's background, or one of the three pictures.
constexpr Color kFormColor{10, 20, 30};
constexpr Color kButtonColor{50, 60, 70};
constexpr Color kUp{200, 0, 0};
constexpr Color kEn{0, 200, 0};
constexpr Color kDown{0, 0, 200};

// The default picture is smaller than the button, yet the probe pixel (90, 20 in the button) lies
// outside 20 × 10 and must still show its colour: the tests rely on the button stretching a
// picture to its rectangle.
ui::Picture Solid(Color c, int w = 20, int h = 10) { return ui::test::Solid(c, w, h); }

// A 300 × 100 form with one button at 10, 10, 185 × 41; the pointer is
// "inside" at 100, 30 and "outside" at 250, 80.
class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::App().Initialize();
    form.SetClientSize(300, 100);
    form.SetColor(kFormColor);
    // Hover needs an active window (see the InactiveWindowHover row), so the form is activated
    // before a test moves the pointer.
    form.InjectActivate(true);
    button.SetBounds(10, 10, 185, 41);
    // With no frame and no corner margin the picture covers the whole button, so the probe pixel
    // always falls on it when one is drawn.
    button.SetShape(ui::BevelShape::Spacer);
    button.SetCorner(0);
    button.SetPictUp(Solid(kUp));
    button.SetPictEn(Solid(kEn));
    button.SetPictDown(Solid(kDown));
    button.OnClick = [this] { ++clicks; };
    button.OnDBClick = [this] { ++doubleClicks; };
  }

  // Repaints before reading, so the pixel reflects the current state and not the last paint. The
  // probe is the same point that 'i' moves the pointer to.
  Color Shown() {
    form.PaintNow();
    return form.PixelAt(100, 30);
  }

  // Plays one pointer event per letter. Presses and releases happen wherever the last 'i' or 'o'
  // left the pointer, and that place is kept between calls, so a test may go on with a second
  // Run(). A new fixture starts outside the button.
  void Run(const std::string& events) {
    for (char e : events) {
      switch (e) {
        case 'i': form.InjectMouseMove(100, 30); break;  // pointer over the button
        case 'o': form.InjectMouseMove(250, 80); break;  // pointer elsewhere on the form
        case 'd': form.InjectMouseDown(MouseButton::Left, pointerX(), pointerY()); break;
        case 'u': form.InjectMouseUp(MouseButton::Left, pointerX(), pointerY()); break;
        // 'D' stands for the second press of a double click, so a whole one is written "iduDu":
        // press, release, double click, release.
        case 'D': form.InjectDoubleClick(pointerX(), pointerY()); break;
        case 'r': form.InjectMouseDown(MouseButton::Right, pointerX(), pointerY()); break;
        case 'R': form.InjectMouseUp(MouseButton::Right, pointerX(), pointerY()); break;
        // FAIL() returns from Run() alone: the remaining letters are dropped, but the calling test
        // goes on to its own checks.
        default: FAIL() << "unknown event " << e;
      }
      if (e == 'i') inside = true;
      if (e == 'o') inside = false;
    }
  }
  int pointerX() const { return inside ? 100 : 250; }
  int pointerY() const { return inside ? 30 : 80; }

  // The button is built on the form's address, so the form must stay declared before it: members
  // are constructed in this order and destroyed in reverse.
  ui::Form form;
  TBBut button{&form};
  int clicks = 0;
  int doubleClicks = 0;
  bool inside = false;
};

// One row: the setup, the events, then the state expected after them. Three pairs of flags are
// easy to mix up. mouseInside follows the pointer, while hovered also needs an active form and a
// PictEn. held lasts from press to release, while pressed drops as soon as the pointer leaves:
// after "ido" held is true and pressed false.
struct MachineCase {
  const char* name;
  const char* events;
  bool active;      // the form is the active window
  bool withEn;      // PictEn holds a picture
  bool withDown;    // PictDown holds a picture
  bool mouseInside;
  bool hovered;
  bool pressed;
  bool held;
  int clicks;
  int doubleClicks;
  Color shown;
};

class StateMachine : public ButtonTest, public ::testing::WithParamInterface<MachineCase> {};

TEST_P(StateMachine, FlagsClicksAndPicture) {
  const MachineCase& c = GetParam();
  // The window state and the pictures are set before any event, because emptying PictEn later
  // would itself clear the hover and hide what the row is about.
  form.InjectActivate(c.active);
  if (!c.withEn) button.SetPictEn(ui::Picture());
  if (!c.withDown) button.SetPictDown(ui::Picture());
  Run(c.events);
  EXPECT_EQ(button.MouseInside(), c.mouseInside);
  EXPECT_EQ(button.Hovered(), c.hovered);
  EXPECT_EQ(button.Pressed(), c.pressed);
  EXPECT_EQ(button.ButtonHeld(), c.held);
  EXPECT_EQ(clicks, c.clicks);
  EXPECT_EQ(doubleClicks, c.doubleClicks);
  // The picture falls back in steps: PictDown while pressed, else PictEn while hovered, else
  // PictUp. With "id" and no PictDown the hover picture shows, and with neither of them PictUp
  // does.
  EXPECT_EQ(Shown(), c.shown);
  // The bevel follows pressed and not held, so a button held with the pointer dragged off is
  // raised again.
  EXPECT_EQ(button.Style(), c.pressed ? ui::BevelStyle::Lowered : ui::BevelStyle::Raised);
}

// A click needs the press and the release both over the button: "idou" gives none, "idoiu" gives
// one because the pointer came back in time. "iduDu" gives two clicks and one double click, since
// each of the two releases counts as a click.
INSTANTIATE_TEST_SUITE_P(
    Rows, StateMachine,
    ::testing::Values(
        MachineCase{"Untouched", "", true, true, true, false, false, false, false, 0, 0, kUp},
        MachineCase{"Hover", "i", true, true, true, true, true, false, false, 0, 0, kEn},
        MachineCase{"HoverAndLeave", "io", true, true, true, false, false, false, false, 0, 0, kUp},
        MachineCase{"Press", "id", true, true, true, true, true, true, true, 0, 0, kDown},
        MachineCase{"Click", "idu", true, true, true, true, true, false, false, 1, 0, kEn},
        MachineCase{"PressLeaveReleaseOutside", "idou", true, true, true, false, false, false, false, 0, 0, kUp},
        MachineCase{"PressLeaveHolding", "ido", true, true, true, false, false, false, true, 0, 0, kUp},
        MachineCase{"PressLeaveReturn", "idoi", true, true, true, true, true, true, true, 0, 0, kDown},
        MachineCase{"PressLeaveReturnRelease", "idoiu", true, true, true, true, true, false, false, 1, 0, kEn},
        MachineCase{"DoubleClick", "iduDu", true, true, true, true, true, false, false, 2, 1, kEn},
        MachineCase{"InactiveWindowHover", "i", false, true, true, true, false, false, false, 0, 0, kUp},
        MachineCase{"InactiveWindowClick", "idu", false, true, true, true, false, false, false, 1, 0, kUp},
        MachineCase{"NoHoverPicture", "i", true, false, true, true, false, false, false, 0, 0, kUp},
        MachineCase{"NoHoverPicturePress", "id", true, false, true, true, false, true, true, 0, 0, kDown},
        MachineCase{"NoDownPictureShowsHover", "id", true, true, false, true, true, true, true, 0, 0, kEn},
        MachineCase{"NoDownNoHoverShowsUp", "id", true, false, false, true, false, true, true, 0, 0, kUp},
        MachineCase{"RightButtonDoesNotPress", "irR", true, true, true, true, true, false, false, 0, 0, kEn},
        // The form holds the capture of that press: the button hears of the
        // pointer only after the release.
        MachineCase{"PressElsewhereThenEnter", "odi", true, true, true, false, false, false, false, 0, 0, kUp}),
    [](const ::testing::TestParamInfo<MachineCase>& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, PressElsewhereAndReleaseOverTheButtonIsNoClick) {
  // The form took the press and keeps the capture until the release.
  Run("odiu");
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button.ButtonHeld());
  // The release ends the form's capture and the button learns at once that the pointer is over it,
  // without another move. The PressElsewhereThenEnter row stops before that release and expects no
  // hover.
  EXPECT_TRUE(button.Hovered());
}

TEST_F(ButtonTest, DisabledButtonIgnoresThePointer) {
  button.SetEnabled(false);
  // Counts enters separately, as the fixture counts clicks and double clicks but not these.
  int enters = 0;
  button.OnMouseEnter = [&] { ++enters; };
  Run("idu");
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(enters, 0);
  EXPECT_FALSE(button.MouseInside());
  EXPECT_FALSE(button.Pressed());
  EXPECT_EQ(Shown(), kUp);  // painted as usual
}

// Pins what a handler sees of the button's flags. Enter and leave run after hovered has changed,
// down and up run before pressed changes, and the click comes last, with the button already
// released. The flags print as 1 or 0.
TEST_F(ButtonTest, NotificationsArriveInOrderAroundTheStateChanges) {
  std::vector<std::string> log;
  button.OnMouseEnter = [&] { log.push_back("enter hovered=" + std::to_string(button.Hovered())); };
  button.OnMouseLeave = [&] { log.push_back("leave hovered=" + std::to_string(button.Hovered())); };
  button.OnMouseDown = [&](MouseButton, ui::ShiftState, int x, int y) {
    log.push_back("down pressed=" + std::to_string(button.Pressed()) + " at " + std::to_string(x) + "," +
                  std::to_string(y));
  };
  button.OnMouseUp = [&](MouseButton, ui::ShiftState, int, int) {
    log.push_back("up pressed=" + std::to_string(button.Pressed()));
  };
  button.OnClick = [&] {
    // The click runs after the released look was put on the buffer.
    form.PaintNow();
    log.push_back("click pressed=" + std::to_string(button.Pressed()) + " shows en=" +
                  std::to_string(form.PixelAt(100, 30) == kEn));
  };
  Run("iduo");
  // The down handler gets coordinates relative to the button: 100, 30 on the form less the
  // button's corner at 10, 10 is 90, 20.
  EXPECT_EQ(log, (std::vector<std::string>{"enter hovered=1", "down pressed=0 at 90,20", "up pressed=1",
                                           "click pressed=0 shows en=1", "leave hovered=0"}));
}

TEST_F(ButtonTest, EmptyingThePictEnClearsTheHover) {
  Run("i");
  ASSERT_TRUE(button.Hovered());
  // The pointer does not move here: the setter itself has to drop the hover, even though the
  // pointer is still inside.
  button.SetPictEn(ui::Picture());
  EXPECT_FALSE(button.Hovered());
  EXPECT_EQ(Shown(), kUp);
}

TEST_F(ButtonTest, EmptyPictUpDrawsNothingEvenWhileHovered) {
  button.SetPictUp(ui::Picture());
  // The button needs a colour of its own, otherwise its background would match the form's and the
  // pixel could not tell a painted button from a missing one.
  button.SetColor(kButtonColor);
  Run("i");
  EXPECT_TRUE(button.Hovered());
  EXPECT_EQ(Shown(), kButtonColor);
}

TEST_F(ButtonTest, AFailingClickHandlerEndsAtTheErrorBoxAndReleasesTheButton) {
  // The capture must exist before the click, so that the message of the exception lands in it.
  sys::ErrorBoxCapture box;
  button.OnClick = [] { throw sys::RunError("File not found"); };
  Run("idu");
  EXPECT_EQ(box.Messages(), std::vector<std::string>{"File not found"});
  EXPECT_FALSE(button.ButtonHeld());
  // Leaving and coming back would press a button that was still held, as in the PressLeaveReturn
  // row, so this shows the failed click left no hold behind.
  Run("oi");
  EXPECT_FALSE(button.Pressed());
  EXPECT_EQ(Shown(), kEn);
}

TEST(ButtonConstruction, DefaultsAndOwnership) {
  ui::Form form;
  // The form's font is set before the button is built, so both of the button's fonts can be
  // checked to start as copies of it.
  ui::Font formFont{"Tahoma", 13, true, false, false, Color{1, 2, 3}};
  form.SetFont(formFont);
  TBBut b(&form);
  EXPECT_EQ(b.Parent(), &form);
  EXPECT_EQ(b.Width(), 40);
  EXPECT_EQ(b.Height(), 40);
  EXPECT_EQ(b.Style(), ui::BevelStyle::Raised);
  EXPECT_EQ(b.Shape(), ui::BevelShape::Box);
  EXPECT_EQ(b.Corner(), 4);
  EXPECT_EQ(b.UnMouse(), 1);
  EXPECT_TRUE(b.ParentColor());
  EXPECT_EQ(b.Color(), ui::kClBtnFace);
  EXPECT_TRUE(b.ParentFont());
  EXPECT_TRUE(b.UseFontDown());
  EXPECT_FALSE(b.TranspPict());
  EXPECT_FALSE(b.Transparent());
  EXPECT_TRUE(b.Enabled());
  EXPECT_EQ(b.Font(), formFont);
  EXPECT_EQ(b.FontDown(), formFont);
  EXPECT_TRUE(b.PictUp().Empty() && b.PictEn().Empty() && b.PictDown().Empty());
  EXPECT_FALSE(b.MouseInside() || b.Hovered() || b.Pressed() || b.ButtonHeld());

  // Setters with side effects.
  b.SetColor(Color{9, 9, 9});
  EXPECT_FALSE(b.ParentColor());
  b.SetFont(ui::Font{});
  EXPECT_FALSE(b.ParentFont());
  // Assigning a picture copies it: the button keeps its own transparency.
  ui::Picture p = Solid(kUp);
  // Set before the picture is assigned, so the check below shows the flag is applied to a picture
  // that arrives later and that the caller's own copy stays untouched.
  b.SetTranspPict(true);
  b.SetPictUp(p);
  EXPECT_TRUE(b.PictUp().Transparent());
  EXPECT_FALSE(p.Transparent());
}

TEST(ButtonConstruction, OwnerMustBeAForm) {
  ui::Form form;
  ui::Panel panel(&form);
  try {
    TBBut b(&panel);
    // Reached only if the constructor did not throw.
    FAIL() << "constructed on a panel";
  } catch (const sys::RunError& e) {
    EXPECT_STREQ(e.what(), "Invalid class typecast");
  }
  // On a panel the button takes the form's colour, not the panel's.
  TBBut b(&form);
  b.SetParent(&panel);
  // Both colours are set after the move to the panel, so the button has to follow the form's later
  // change while its parent is another control.
  form.SetColor(kFormColor);
  panel.SetColor(Color{99, 99, 99});
  panel.SetBounds(0, 0, 100, 100);
  b.SetBounds(10, 10, 40, 40);
  b.SetShape(ui::BevelShape::Spacer);
  form.SetClientSize(100, 100);
  form.PaintNow();
  EXPECT_EQ(form.PixelAt(30, 30), kFormColor);
}

// The picture rectangle for Corner C and UnMouse U: C, C to W − C, H − C,
// moved by U in the pressed state; and the background inside the outer ring.
struct RectCase {
  const char* name;
  int corner;
  int unMouse;
  bool pressed;
  ui::Rect expected;  // in the button's coordinates
};

class PaintRect : public ButtonTest, public ::testing::WithParamInterface<RectCase> {};

// Checks all 1200 pixels of the 40 × 30 button. The picture wins wherever its rectangle reaches,
// even over the outer ring; elsewhere the ring keeps the form's colour and the inside has the
// button's.
TEST_P(PaintRect, PictureLandsInItsRectangle) {
  const RectCase& c = GetParam();
  button.SetBounds(10, 10, 40, 30);
  button.SetColor(kButtonColor);
  button.SetCorner(static_cast<std::uint16_t>(c.corner));
  button.SetUnMouse(static_cast<std::int8_t>(c.unMouse));
  button.SetPictEn(ui::Picture());
  if (c.pressed) {
    // The move has to come before the press, since the button must know the pointer is inside to
    // become pressed.
    form.InjectMouseMove(20, 20);
    form.InjectMouseDown(MouseButton::Left, 20, 20);
    ASSERT_TRUE(button.Pressed());
  }
  form.PaintNow();
  const Color want = c.pressed ? kDown : kUp;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const Color got = form.PixelAt(10 + x, 10 + y);
      const bool ring = x == 0 || y == 0 || x == 39 || y == 29;
      const Color outside = ring ? kFormColor : kButtonColor;
      // A fatal check, so a misplaced picture reports its first wrong pixel and not hundreds.
      ASSERT_EQ(got, c.expected.Contains(x, y) ? want : outside) << "at " << x << "," << y;
    }
}

// Corner 4 in 40 × 30 gives 4, 4 to 36, 26, and UnMouse 1 moves it to 5, 5, 37, 27 when pressed. A
// moved rectangle may leave the button: at −2, −2, 38, 28 the columns 38 and 39 are uncovered and
// show background and ring.
INSTANTIATE_TEST_SUITE_P(CornerAndUnMouse, PaintRect,
                         ::testing::Values(RectCase{"Corner4", 4, 1, false, {4, 4, 36, 26}},
                                           RectCase{"Corner4PressedMovesBy1", 4, 1, true, {5, 5, 37, 27}},
                                           RectCase{"Corner4PressedMovesByMinus2", 4, -2, true, {2, 2, 34, 24}},
                                           RectCase{"NoCorner", 0, 0, false, {0, 0, 40, 30}},
                                           RectCase{"NoCornerPressedMovesBy1", 0, 1, true, {1, 1, 41, 31}},
                                           RectCase{"NoCornerPressedMovesByMinus2", 0, -2, true, {-2, -2, 38, 28}},
                                           RectCase{"Corner10Pressed", 10, 0, true, {10, 10, 30, 20}}),
                         trassa::testing::CaseName());

TEST_F(ButtonTest, TransparentButtonLeavesTheBackgroundAlone) {
  button.SetBounds(10, 10, 40, 30);
  button.SetCorner(4);
  button.SetColor(kButtonColor);
  button.SetTransparent(true);
  form.PaintNow();
  // This is 2, 2 in the button: past the ring but before the picture, which starts at 4, 4. An
  // opaque button would show its own colour here.
  EXPECT_EQ(form.PixelAt(12, 12), kFormColor);
  EXPECT_EQ(form.PixelAt(14, 14), kUp);
}

TEST_F(ButtonTest, RaisedBoxFrameDrawnUnderTheBackground) {
  button.SetBounds(10, 10, 40, 30);
  button.SetShape(ui::BevelShape::Box);
  button.SetCorner(4);
  button.SetColor(kButtonColor);
  form.PaintNow();
  EXPECT_EQ(form.PixelAt(10, 10), ui::kClBtnHighlight);  // top-left: light
  EXPECT_EQ(form.PixelAt(49, 39), ui::kClBtnShadow);     // bottom-right: dark
  // One pixel in from the edge the background already covers, so of the frame just the outermost
  // ring is seen.
  EXPECT_EQ(form.PixelAt(11, 11), kButtonColor);
  form.InjectMouseMove(20, 20);
  form.InjectMouseDown(MouseButton::Left, 20, 20);
  form.PaintNow();
  EXPECT_EQ(form.PixelAt(10, 10), ui::kClBtnShadow);  // lowered while pressed
  EXPECT_EQ(form.PixelAt(49, 39), ui::kClBtnHighlight);
}

// The button's size, the text's size, the state, then the expected top left corner of the text in
// the button's coordinates.
struct CaptionCase {
  int width, height, textWidth, textHeight;
  bool pressed;
  int unMouse;
  int x, y;
};

// The expected places are half the free space, rounded toward zero: (185 − 50) / 2 is 67 and (41 −
// 13) / 2 is 14; pressed with UnMouse −2 they become 65 and 12. Text larger than the button starts
// outside it: (10 − 31) / 2 is −10, not −11.
TEST(CaptionPlace, CentredAndTruncatedThenShiftedWhenPressed) {
  const CaptionCase cases[] = {
      {185, 41, 50, 13, false, 1, 67, 14}, {185, 41, 50, 13, true, 1, 68, 15},
      {185, 41, 50, 13, true, -2, 65, 12}, {185, 41, 51, 14, false, 1, 67, 13},
      {40, 40, 0, 0, false, 1, 20, 20},    {10, 10, 31, 13, false, 0, -10, -1},
  };
  for (const CaptionCase& c : cases) {
    int x = 0, y = 0;
    TBBut::CaptionPlace(c.width, c.height, c.textWidth, c.textHeight, c.pressed, c.unMouse, x, y);
    EXPECT_EQ(x, c.x) << c.width << " " << c.textWidth << " pressed " << c.pressed;
    EXPECT_EQ(y, c.y) << c.height << " " << c.textHeight << " pressed " << c.pressed;
  }
}

// The bounding box of the pixels that differ from the background colour.
ui::Rect InkBox(const ui::Form& form, ui::Rect area, Color background) {
  // Starts inside out, so the first differing pixel sets all four sides. Right and bottom are
  // exclusive, hence the + 1 below. Without any ink the box stays inverted, with left greater than
  // right.
  ui::Rect box{1 << 20, 1 << 20, -1, -1};
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (form.PixelAt(x, y) != background) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
  return box;
}

TEST_F(ButtonTest, CaptionIsDrawnAtItsPlaceWithTheStateFont) {
  // With all pictures empty, whatever differs from the background inside the ring is the caption.
  button.SetPictUp(ui::Picture());
  button.SetPictEn(ui::Picture());
  button.SetPictDown(ui::Picture());
  button.SetColor(kButtonColor);
  button.SetUnMouse(-2);
  ui::Font down{"DejaVu Sans", 11, false, false, false, ui::kClWhite};
  button.SetFontDown(down);
  // The button still takes its normal font from the form, so this makes the unpressed caption
  // yellow, while FontDown, set explicitly, stays white. Face and size are equal in both, which
  // lets the two ink boxes be compared.
  form.SetFont(ui::Font{"DejaVu Sans", 11, false, false, false, Color{255, 255, 0}});
  const std::string text = sys::Utf8ToCp1251("Старт").value();
  button.SetCaption(text);
  const ui::Rect area{11, 11, 194, 50};  // inside the unfilled outer ring
  form.PaintNow();
  const ui::Rect normal = InkBox(form, area, kButtonColor);
  int x = 0, y = 0;
  const ui::Font& f = form.GetFont();
  TBBut::CaptionPlace(185, 41, ui::Canvas::TextWidth(f, text), ui::Canvas::TextHeight(f), false, -2, x, y);
  // Fails when no ink was found, before the inverted box could mislead the checks below.
  ASSERT_LT(normal.left, normal.right);
  // Bounds and not exact equality, because a glyph's ink need not start at the text's origin or
  // fill its measured width. The 10 turns the button's coordinates into the form's.
  EXPECT_GE(normal.left, 10 + x);
  EXPECT_LE(normal.right, 10 + x + ui::Canvas::TextWidth(f, text) + 1);
  EXPECT_GE(normal.top, 10 + y);
  EXPECT_EQ(form.PixelAt((normal.left + normal.right) / 2, (normal.top + normal.bottom) / 2) == kButtonColor,
            false);
  Run("id");
  form.PaintNow();
  const ui::Rect pressed = InkBox(form, area, kButtonColor);
  // Same font size, so the same ink moved by UnMouse; the colour is FontDown's.
  EXPECT_EQ(pressed, normal.Offset(-2, -2));
  // Yellow text blended with this background has little blue, so a fully white pixel can come only
  // from FontDown.
  bool white = false;
  for (int yy = pressed.top; yy < pressed.bottom; ++yy)
    for (int xx = pressed.left; xx < pressed.right; ++xx) white = white || form.PixelAt(xx, yy) == Color{255, 255, 255};
  EXPECT_TRUE(white);
}

// The button's sounds follow what the player does with the pointer: one
// enter each time it comes over the button (back over a held one too), one
// click for each click and none for a press released elsewhere.
struct SoundCase {
  const char* name;
  const char* events;
  bool enabled;
  int enters;
  int clicks;
};

class ButtonSounds : public ButtonTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(ButtonSounds, EnterAndClick) {
  const SoundCase& c = GetParam();
  trassa::testing::SoundRecorder sound;
  button.SetSound(sound);
  button.SetEnabled(c.enabled);
  Run(c.events);
  EXPECT_EQ(sound.Count("enter"), c.enters);
  EXPECT_EQ(sound.Count("click"), c.clicks);
  // The total must match too, so a sound of another name or an extra one fails the row.
  EXPECT_EQ(sound.events.size(), static_cast<std::size_t>(c.enters + c.clicks));
  EXPECT_EQ(clicks, c.clicks);
}

// "idoiu" has two enters, the second while the button is held, and one click. In "iduDu" the
// pointer stays inside, so there is one enter for two clicks.
INSTANTIATE_TEST_SUITE_P(
    Rows, ButtonSounds,
    ::testing::Values(SoundCase{"Hover", "i", true, 1, 0}, SoundCase{"HoverLeaveHover", "ioi", true, 2, 0},
                      SoundCase{"Click", "idu", true, 1, 1},
                      SoundCase{"PressLeaveReleaseOutside", "idou", true, 1, 0},
                      SoundCase{"PressLeaveReturnRelease", "idoiu", true, 2, 1},
                      SoundCase{"DoubleClick", "iduDu", true, 1, 2}, SoundCase{"Disabled", "idu", false, 0, 0}),
    [](const ::testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trassa::launcher
