// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/edit.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "test_support.h"

namespace trassa::ui {
namespace {

using test::Utf;

// One step typed into the field: text input, or a key with modifiers.
struct Step {
  const char* text = nullptr;
  Key key = Key::Other;
  bool shift = false;
  bool ctrl = false;
};
Step T(const char* utf8) { return Step{utf8}; }
Step K(Key k, bool shift = false, bool ctrl = false) { return Step{nullptr, k, shift, ctrl}; }

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// Caret and selection count characters, one byte each in the field: Пётр Ёлкин is 10 there but 19
// bytes as UTF-8.
struct EditCase {
  const char* name;
  std::vector<Step> steps;
  const char* text;  // UTF-8 of what the field holds afterwards
  int caret;
  int selLength;
};

// The form is declared before the edit that takes its address, so it is built first and destroyed
// last.
class EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App().Initialize();
    form.SetClientSize(300, 100);
    edit.SetBounds(40, 64, 137, 27);
    edit.SetFont(Font{"Tahoma", 16, true});
    // Injected keys and text go to the focused control, so without this the steps would not reach
    // the edit.
    edit.SetFocus();
  }
  // A step with a text is sent as text and its key fields are ignored; a null text makes it a key
  // press.
  void Apply(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      if (s.text)
        form.InjectTextInput(s.text);
      else
        form.InjectKey(s.key, ShiftState{s.shift, s.ctrl});
    }
  }
  Form form;
  Edit edit{&form};
};

// EditTest is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Typing : public EditTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(Typing, TextCaretAndSelection) {
  const EditCase& c = GetParam();
  Apply(c.steps);
  EXPECT_EQ(Utf(edit.Text()), c.text);
  EXPECT_EQ(edit.CaretPos(), c.caret);
  EXPECT_EQ(edit.SelLength(), c.selLength);
}

// After Shift+Home on three letters the caret is at 0 with 3 selected, while Ctrl+A leaves it at
// 3. A plain arrow with a selection only collapses it: four letters and two Shift+Left select 2 to
// 4, and Left then puts the caret at 2, not 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Typing,
    ::testing::Values(
        EditCase{"Latin", {T("Ivan")}, "Ivan", 4, 0},
        EditCase{"CyrillicStoredAsSingleBytes", {T("Пётр Ёлкин")}, "Пётр Ёлкин", 10, 0},
        EditCase{"MixedRuns", {T("Ivan"), T(" "), T("Петров")}, "Ivan Петров", 11, 0},
        EditCase{"OutsideTheCodePageRefused", {T("Aā日😀B")}, "AB", 2, 0},
        EditCase{"ControlCharactersRefused", {T("a\tb\x01\x1f")}, "ab", 2, 0},
        EditCase{"CodePageSymbolsAccepted", {T("№€«»")}, "№€«»", 4, 0},
        EditCase{"Backspace", {T("абв"), K(Key::Backspace)}, "аб", 2, 0},
        EditCase{"BackspaceAtStartDoesNothing", {T("аб"), K(Key::Home), K(Key::Backspace)}, "аб", 0, 0},
        EditCase{"DeleteAfterCaret", {T("абв"), K(Key::Left), K(Key::Left), K(Key::Delete)}, "ав", 1, 0},
        EditCase{"DeleteAtEndDoesNothing", {T("аб"), K(Key::Delete)}, "аб", 2, 0},
        EditCase{"HomeThenType", {T("бв"), K(Key::Home), T("а")}, "абв", 1, 0},
        EditCase{"EndAfterHome", {T("аб"), K(Key::Home), K(Key::End), T("в")}, "абв", 3, 0},
        EditCase{"RightStopsAtEnd", {T("аб"), K(Key::Right), K(Key::Right)}, "аб", 2, 0},
        EditCase{"LeftStopsAtStart", {T("а"), K(Key::Left), K(Key::Left)}, "а", 0, 0},
        EditCase{"ShiftHomeSelects", {T("абв"), K(Key::Home, true)}, "абв", 0, 3},
        EditCase{"TypingReplacesSelection", {T("абв"), K(Key::Left, true), K(Key::Left, true), T("ю")}, "аю", 2, 0},
        EditCase{"BackspaceRemovesSelection", {T("абвг"), K(Key::Home), K(Key::Right, true), K(Key::Right, true),
                                              K(Key::Backspace)}, "вг", 0, 0},
        EditCase{"LeftCollapsesSelectionToItsStart", {T("абвг"), K(Key::Left, true), K(Key::Left, true),
                                                      K(Key::Left)}, "абвг", 2, 0},
        EditCase{"RightCollapsesSelectionToItsEnd", {T("абвг"), K(Key::Home), K(Key::Right, true), K(Key::Right)},
                 "абвг", 1, 0},
        EditCase{"CtrlASelectsAll", {T("абв"), K(Key::A, false, true)}, "абв", 3, 3},
        EditCase{"RefusedInputKeepsSelection", {T("аб"), K(Key::Home, true), T("日")}, "аб", 0, 2}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// The character outside the code page is dropped and the rest of the line kept; the text after the
// line break is not pasted. Shift+Insert pastes like Ctrl+V, here at the caret that Home has put
// at 0.
TEST_F(EditTest, PasteTakesTheFirstLineAndRefusesWhatTheCodePageLacks) {
  ASSERT_EQ(SDL_SetClipboardText("Пё日тр\r\nвторая"), 0);
  form.InjectTextInput("Я ");
  form.InjectKey(Key::V, ShiftState{false, true});
  EXPECT_EQ(Utf(edit.Text()), "Я Пётр");
  form.InjectKey(Key::Home);
  form.InjectKey(Key::Insert, ShiftState{true, false});
  EXPECT_EQ(Utf(edit.Text()), "ПётрЯ Пётр");
}

TEST_F(EditTest, CutAndCopyGoThroughTheClipboardAsUtf8) {
  form.InjectTextInput("Жук");
  form.InjectKey(Key::Home, ShiftState{true});
  form.InjectKey(Key::X, ShiftState{false, true});
  EXPECT_EQ(edit.Text(), "");
  // SDL returns a copy that the caller must free, so the check is an EXPECT, which lets the test
  // go on to SDL_free.
  char* clip = SDL_GetClipboardText();
  EXPECT_STREQ(clip, "Жук");
  SDL_free(clip);
}

TEST_F(EditTest, KeysAndTextGoOnlyToTheFocusedField) {
  Edit other(&form);
  other.SetBounds(40, 10, 100, 20);
  form.InjectTextInput("а");
  other.SetFocus();
  form.InjectTextInput("б");
  EXPECT_EQ(Utf(edit.Text()), "а");
  EXPECT_EQ(Utf(other.Text()), "б");
  other.Hide();
  form.InjectTextInput("в");  // a hidden field takes nothing
  EXPECT_EQ(Utf(other.Text()), "б");
}

TEST_F(EditTest, MouseFocusesPlacesTheCaretAndSelectsByDragging) {
  Edit other(&form);
  other.SetBounds(40, 10, 100, 20);
  // Takes the focus away first, so that edit having it later proves that the click moved it.
  other.SetFocus();
  edit.SetText(test::Cp("абв"));
  // Left edge of the field: caret before the first character.
  form.InjectMouseMove(41, 70);
  form.InjectMouseDown(MouseButton::Left, 41, 70);
  EXPECT_TRUE(edit.Focused());
  EXPECT_EQ(edit.CaretPos(), 0);
  // x = 170 lies inside the field but right of the three letters, so the drag ends after the last
  // one.
  form.InjectMouseMove(170, 70, ShiftState{false, false, false, true});
  form.InjectMouseUp(MouseButton::Left, 170, 70);
  EXPECT_EQ(edit.SelStart(), 0);
  EXPECT_EQ(edit.SelLength(), 3);
  form.InjectTextInput("я");
  EXPECT_EQ(Utf(edit.Text()), "я");
}

TEST_F(EditTest, CaretAndSelectionArePainted) {
  form.InjectTextInput("ab");
  form.PaintNow();
  // The caret: a dark column right after the text.
  const int caretX = 40 + Edit::kTextLeft + Canvas::TextWidth(edit.GetFont(), "ab");
  EXPECT_EQ(form.PixelAt(caretX, 64 + Edit::kTextTop + 2), kClWindowText);
  form.InjectKey(Key::Home, ShiftState{true});
  form.PaintNow();
  int highlighted = 0;
  for (int x = 40; x < caretX; ++x) highlighted += form.PixelAt(x, 64 + Edit::kTextTop + 1) == kClHighlight;
  EXPECT_GT(highlighted, 0);
}

TEST_F(EditTest, CaretBlinksWhileFocusedAndTypingShowsItAgain) {
  std::uint64_t now = 1000;
  // Time stands still unless the test moves now. The lambda refers to this local, so the clock
  // must be reset before the test returns.
  App().SetClock([&] { return now; });
  edit.SetFocus();
  Edit other(&form);
  other.SetFocus();
  edit.SetFocus();  // the blink starts with the focus, on our clock
  form.InjectTextInput("ab");
  const int caretX = 40 + Edit::kTextLeft + Canvas::TextWidth(edit.GetFont(), "ab");
  const int caretY = 64 + Edit::kTextTop + 2;
  auto caretDrawn = [&] {
    form.PaintNow();
    return form.PixelAt(caretX, caretY) == kClWindowText;
  };
  EXPECT_TRUE(caretDrawn());
  now += Edit::kCaretBlink;
  App().RunDueTimers();
  EXPECT_FALSE(edit.CaretShown());
  EXPECT_FALSE(caretDrawn());
  // Left moves the caret off caretX, so from here on the test asks CaretShown instead of the
  // pixel. The key also restarts the period: one unit short of kCaretBlink the caret still shows,
  // at the full period it goes.
  form.InjectKey(Key::Left);
  EXPECT_TRUE(edit.CaretShown());
  now += Edit::kCaretBlink - 1;  // a whole period from the key
  App().RunDueTimers();
  EXPECT_TRUE(edit.CaretShown());
  now += 1;
  App().RunDueTimers();
  EXPECT_FALSE(edit.CaretShown());
  other.SetFocus();
  // Ten periods would bring several blinks; without the focus the caret stays hidden.
  now += 10 * Edit::kCaretBlink;
  App().RunDueTimers();
  EXPECT_FALSE(edit.CaretShown());
  App().SetClock({});
}

}  // namespace
}  // namespace trassa::ui
