// SPDX-License-Identifier: GPL-3.0-or-later
// From the start of a level program up to its first frame.
#include <stdexcept>
#include <string>

#include "levels/ghost.h"
#include "levels/level_form.h"
#include "levels/step_rule.h"
#include "platform/system/file_ops.h"
#include "platform/system/folders.h"
#include "platform/system/text_file.h"
#include "platform/system/translation.h"
#include "shared/hand_over.h"

namespace trassa::levels {

namespace {
constexpr std::int32_t kFullLives = 100;
constexpr std::int32_t kRaceMetres = 1200;
}  // namespace

// The picture list is part of the window: it exists before FormCreate runs,
// and the display converts it when it is set up.
TForm1::TForm1(const LevelConfig& levelConfig, const FormOptions& options)
    : game::LevelForm(options.level),
      config(levelConfig),
      sound(options.sound != nullptr && options.kind != RunKind::kSimulated ? *options.sound : audio::Silence()),
      kind_(options.kind),
      startName_(options.startName),
      startClock_(options.startClock),
      watchedName_(options.watchedName),
      ghostShown_(options.ghostShown) {
  for (const PictureEntry& entry : config.pictures) {
    game::TPictureCollectionItem& item = DXImageList1.Add();
    item.Name = std::string(entry.name);
    item.PatternWidth = entry.patternWidth;
    item.PatternHeight = entry.patternHeight;
    item.Transparent = entry.transparent;
    item.TransparentColor = entry.transparentColor;
    if (options.blankPictures)
      item.LoadBlank(entry.width, entry.height);
    else if (const EmbeddedFile* file = FindEmbedded(options.pictures, entry.file, sys::Language()))
      item.LoadFromFile({file->data, file->size});
  }
  // What drives the level is settled before anything of it runs, the seed
  // of its random generator too (FormCreate seeds it with this).
  if (kind_ == RunKind::kRace) {
    if (options.record) Tape.Record();
  } else {
    Tape.Play(options.tape);
  }
  seed_ = Tape.Seed(options.seed ? *options.seed : game::TRandom::ClockSeed());
  random.Seed(seed_);
  if (kind_ == RunKind::kRace && options.ghost) ghost_ = std::make_unique<Ghost>(config, *options.ghost);
  if (kind_ == RunKind::kWatch) picture_.watchMarkHeld = false;
}

TForm1::~TForm1() = default;

shared::ReplayLevel TForm1::ReplayPart() const {
  return {config.number,
          partStart_,
          {state.ClockMinutes, state.ClockSeconds, state.ClockTicks},
          game::EncodeTape(Tape.Tape())};
}

void TForm1::FormCreate() {
  // An error in any step ends the handler there; the fields of the later
  // steps keep their zero values and the window opens all the same.  A
  // level played in this process alone touches no file: what the previous
  // level handed on comes with it.
  if (kind_ != RunKind::kSimulated) RemovePreviousCopy();
  random.Seed(seed_);
  state.TickBase = kNormalTier.tickBase;
  state.AnimBase = kNormalTier.animBase;
  state.CarAnimStart = 0;
  state.Lives = kFullLives;
  state.ShowFps = false;
  if (config.handOver.readsHandOverFile && kind_ == RunKind::kSimulated) {
    state.PlayerName = startName_;
    state.ClockMinutes = startClock_.minutes;
    state.ClockSeconds = startClock_.seconds;
    state.ClockTicks = startClock_.ticks;
  } else if (config.handOver.readsHandOverFile) {
    ReadHandOverFile();
  } else {
    state.ClockSeconds = 0;
    state.ClockTicks = 0;
    state.ClockMinutes = 0;
  }
  state.DistanceTicks = 0;
  state.DistanceLeft = kRaceMetres;
  state.ScrollStep = kNormalTier.scrollStep;
  state.FireActive = false;
  state.HitCount = 0;
  state.ShortcutStep1 = false;
  state.ShortcutStep2 = false;
}

// The previous level's program copy in TempDir is no longer needed.  It may
// still be in use by the previous level's ending process; a failed delete is
// then reported like any other start-up error.
void TForm1::RemovePreviousCopy() {
  const HandOverSettings& h = config.handOver;
  if (h.previousCopy == PreviousCopy::None) return;
  const std::string windowsDir = sys::WindowsDir();
  const std::string copyPath = windowsDir + std::string(h.files->previousCopy);
  if (h.previousCopy == PreviousCopy::SearchThenDelete) {
    if (sys::FileSearch(h.files->previousCopyName, windowsDir + std::string(h.files->searchFolder)).empty())
      return;
    sys::TextFile copy(copyPath);
    copy.Reset();
    copy.Close();
    sys::DeleteFile(copyPath);
  } else {
    sys::TextFile copy(copyPath);
    if (!copy.TryReset()) return;
    copy.Close();
    sys::DeleteFile(copyPath);
  }
}

// buft.dat: the player's name, then the clock's minutes, seconds and ticks.
// Each value is stored as soon as it has been read, so a failure leaves the
// earlier ones set.
void TForm1::ReadHandOverFile() {
  shared::ReadHandOver(sys::WindowsDir(), *config.handOver.files, state.PlayerName, state.ClockMinutes,
                       state.ClockSeconds, state.ClockTicks);
}

game::TImageSprite& TForm1::CreateSprite(SpriteKind kind) {
  game::TDXSpriteEngine& e = DXSpriteEngine;
  switch (kind) {
    case SpriteKind::Finish1: return *(finish1 = &e.Add<TFinish1>(*this));
    case SpriteKind::Fire: return *(fire = &e.Add<TFire>(*this));
    case SpriteKind::Bang: return *(bang = &e.Add<TBang>(*this));
    case SpriteKind::Bang2: return *(bang2 = &e.Add<TBang2>(*this));
    case SpriteKind::Moto: return *(moto = &e.Add<TMoto>(*this));
    case SpriteKind::Most: return *(most = &e.Add<TMost>(*this));
    case SpriteKind::Car: return *(car = &e.Add<TCar>(*this));
    case SpriteKind::Road: return *(road = &e.Add<TRoad>(*this));
    case SpriteKind::BackFon: return *(backFon = &e.Add<TBackFon>(*this));
    case SpriteKind::Sky: return *(sky = &e.Add<TSky>(*this));
  }
  throw std::logic_error("unknown sprite kind");
}

game::TImageSprite* TForm1::SpriteOf(SpriteKind kind) const {
  switch (kind) {
    case SpriteKind::Finish1: return finish1;
    case SpriteKind::Fire: return fire;
    case SpriteKind::Bang: return bang;
    case SpriteKind::Bang2: return bang2;
    case SpriteKind::Moto: return moto;
    case SpriteKind::Most: return most;
    case SpriteKind::Car: return car;
    case SpriteKind::Road: return road;
    case SpriteKind::BackFon: return backFon;
    case SpriteKind::Sky: return sky;
  }
  return nullptr;
}

void TForm1::DXDrawInitialize() {
  // The first frame comes only after this handler, at the next idle pass.
  DXTimer.SetEnabled(true);
  partStart_ = {state.ClockMinutes, state.ClockSeconds, state.ClockTicks};
  // Creation order is the move order, and (all sprites starting at Z 0) the
  // reverse of the drawing order.
  for (const SpriteEntry& entry : config.sprites) {
    game::TImageSprite& sprite = CreateSprite(entry.kind);
    sprite.Image = &DXImageList1.Find(entry.picture);
    sprite.Width = sprite.Image->Width();
    sprite.Height = sprite.Image->Height();
    sprite.X = entry.x;
    sprite.Y = entry.y;
    if (entry.randomUpTo != kNoRandom) {
      const int upTo = entry.randomMinusOwnHeight ? entry.randomUpTo - sprite.Height : entry.randomUpTo;
      sprite.Y = entry.y + random.Uniform(0, upTo);
    }
    sprite.Visible = entry.visible;
    sprite.AnimLooped = entry.looped;
  }
  spritesReady_ = true;
}

void TForm1::DXDrawFinalize() {
  DXTimer.SetEnabled(false);
  sound.Stop();
}

}  // namespace trassa::levels
