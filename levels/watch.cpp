// SPDX-License-Identifier: GPL-3.0-or-later
// A replay watched: the tape drives the level (the host gives it the tape's
// characters and the deck the tape's states and rates), and the watcher's
// own keys only leave it or hold it.
#include "levels/hud_text.h"
#include "levels/level_form.h"
#include "platform/game/canvas.h"
#include "shared/texts.h"

namespace trassa::levels {

namespace {
constexpr unsigned char kEsc = 27;
// The mark: small, in the top left corner, over the sky and clear of the
// third level's finish banner (from x 150, below the mark's line).
constexpr int kMarkX = 6;
constexpr int kMarkY = 4;
constexpr int kMarkSize = 8;
// A name is shown up to this many characters.
constexpr std::size_t kMarkNameCharacters = 24;

// The first `characters` characters of UTF-8 text.
std::string FirstCharacters(const std::string& text, std::size_t characters) {
  std::size_t at = 0;
  for (std::size_t n = 0; at < text.size() && n < characters; ++n) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return at < text.size() ? text.substr(0, at) + "…" : text;
}
}  // namespace

// Esc leaves for the launcher as in the race; P holds the tape and lets it
// go (the race's own pause is the tape's).  Nothing else of the watcher's
// reaches the race.
void TForm1::WatcherKeyPress(char typed) {
  if (kind_ != RunKind::kWatch) return;
  const auto key = static_cast<unsigned char>(typed);
  if (key == kEsc) {
    char esc = static_cast<char>(kEsc);
    FormKeyPress(esc);
  } else if (IsPauseKey(key)) {
    const bool held = !Tape.Held();
    Tape.SetHeld(held);
    if (held)
      sound.Pause();
    else
      sound.Resume();
    picture_.watchMarkHeld = held;
    // The mark changes on the frame that stands.
    DXDraw.Flip();
  }
}

// A tape that cannot end its level: a watched race goes back to the
// launcher as after Esc; a level played in this process alone just ends.
void TForm1::TapeRanOut() {
  if (kind_ == RunKind::kWatch) {
    char esc = static_cast<char>(kEsc);
    FormKeyPress(esc);
  } else if (kind_ == RunKind::kSimulated) {
    Terminate();
  }
}

void TForm1::DrawReplayMark() {
  if (!picture_.watchMarkHeld) return;
  game::TCanvas canvas = DXDraw.Canvas();
  canvas.Brush.Style = game::TBrushStyle::bsClear;
  canvas.Font.Style = game::fsBold;
  canvas.Font.Size = kMarkSize;
  const std::string text =
      shared::ReplayMarkText(FirstCharacters(watchedName_, kMarkNameCharacters), *picture_.watchMarkHeld);
  // A shadow keeps it readable over the light sky.
  canvas.Font.Color = game::clBlack;
  canvas.TextOut(kMarkX + 1, kMarkY + 1, text);
  canvas.Font.Color = game::clWhite;
  canvas.TextOut(kMarkX, kMarkY, text);
  canvas.Release();
}

}  // namespace trassa::levels
