// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What came from outside into one run of a level, so that the run can be
// played again exactly.  A level's frame is a pure function of its state,
// its input states, the frame rate it sees and its random generator; the
// typed characters act between frames.  So a run is decided by the seed of
// the generator, the input states and the frame rate of each frame, and the
// characters with the place between frames where each came.  The tape keeps
// exactly these, the states and the rates as their changes only.
//
// A frame of the tape is one input update (TDXInput::Update): a level reads
// its input once, at the start of each frame it runs, and a frame that the
// display test skips reads none and changes nothing.  Frames are counted
// from 1; a character noted after frame n came after frame n ran and before
// frame n + 1 (after frame 0: before the first).  How the ticks are
// scheduled (the timer's pace, pauses, a window in the background) shows on
// the tape only through what the level read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game/input.h"

namespace trassa::game {

struct RaceTape {
  struct StatesChange {
    std::uint32_t frame;   // the states read from this frame on
    std::uint64_t states;  // bit n: input state n (kInputStateCount bits)
    bool operator==(const StatesChange&) const = default;
  };
  struct RateChange {
    std::uint32_t frame;  // the rate seen from this frame on
    std::int32_t rate;    // frames a second
    bool operator==(const RateChange&) const = default;
  };
  struct Typed {
    std::uint32_t afterFrame;
    char key;  // a Windows-1251 byte, as the level's key handler takes it
    bool operator==(const Typed&) const = default;
  };

  std::uint32_t seed = 0;    // the level's random generator
  std::uint32_t frames = 0;  // frames the run read in all
  // Each in ascending frame order (characters of one place in the order
  // typed); a change differs from the value before it, which for the
  // states is "nothing held" and for the rate 0.
  std::vector<StatesChange> states;
  std::vector<RateChange> rates;
  std::vector<Typed> typed;

  bool operator==(const RaceTape&) const = default;
};

// The most frames a tape may hold: far more than a level of the race can
// run (about 62 000 frames without the throttle), so the bound only keeps a
// hostile tape from meaning an endless run.
inline constexpr std::uint32_t kMaxTapeFrames = 10'000'000;

// The tape as bytes: the seed (4 bytes, little-endian), then unsigned LEB128
// numbers: the frame count, and for each of the three lists its length and
// each entry as the frames since the entry before it (the first since frame
// 0) followed by its value (the states' bits, the rate, the character's
// byte).  A whole race of three levels takes a few kilobytes.
std::string EncodeTape(const RaceTape& tape);
// The tape the bytes hold, or nothing when they are not exactly one tape:
// every number is checked (lengths against the bytes left, frames within
// the tape and in order, changes that change something, states within
// their bits, rates within 0..1 000 000), and no byte may be left over.
std::optional<RaceTape> DecodeTape(std::string_view bytes);

// The level's tape deck, between the input and timer sources and the level:
// off (the sources pass through), recording (they pass through and the deck
// notes what the level read) or playing (the level reads the tape instead
// of the devices and the timer).  The level host also feeds the deck the
// typed characters, and in playing takes them from the tape.
class TapeDeck {
 public:
  enum class Mode { kOff, kRecording, kPlaying };

  Mode GetMode() const { return mode_; }
  bool Recording() const { return mode_ == Mode::kRecording; }
  bool Playing() const { return mode_ == Mode::kPlaying; }

  // Starts a new, empty tape and records from now on.
  void Record();
  // Plays `tape` from its start: every input update reads its states, the
  // timer's rate is the tape's, and the characters come from it.
  void Play(RaceTape tape);

  // The seed for the level's random generator: `fresh` when off or
  // recording (and noted), the tape's when playing.
  std::uint32_t Seed(std::uint32_t fresh);
  // An input update: the next frame begins.  Recording notes the states the
  // devices give; playing gives the tape's for this frame instead (nothing
  // held past the tape's end).
  TDXInputStates FrameStates(const TDXInputStates& fromDevices);
  // The frame rate the level reads during the current frame: `measured`
  // when off or recording (noted as a change where it is one), the tape's
  // when playing, never the machine's (0 before the tape's first rate).
  int FrameRate(int measured);
  // Recording: a character reached the level between frames.
  void Typed(char key);
  // Playing: the tape's next character that came before the next frame,
  // or nothing when none is due.
  std::optional<char> DueCharacter();
  // Playing: every character of the tape has been given.
  bool AllTyped() const { return nextTyped_ >= tape_.typed.size(); }

  // Playing: whether the watcher holds the tape (the level host then runs
  // no frame and gives no character until it is let go).
  bool Held() const { return held_; }
  void SetHeld(bool held) { held_ = held; }

  // The frames begun so far.
  std::uint32_t Frame() const { return frame_; }
  // Playing: frames run beyond the tape's end (0 within it).
  std::uint32_t FramesPastEnd() const;
  // What has been recorded so far, or the tape being played.
  const RaceTape& Tape() const { return tape_; }

 private:
  Mode mode_ = Mode::kOff;
  RaceTape tape_;
  std::uint32_t frame_ = 0;
  bool held_ = false;
  // Playing: the next entries of each list to take effect.
  std::size_t nextStates_ = 0;
  std::size_t nextRate_ = 0;
  std::size_t nextTyped_ = 0;
  TDXInputStates states_;
  int rate_ = 0;
};

}  // namespace trassa::game
