// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/race_tape.h"

#include <cstdlib>

namespace trassa::game {

namespace {

// DecodeTape compares the decoded rate with this bound while it is still 64 bits wide, so the
// later narrowing to 32 bits loses nothing.
constexpr std::int64_t kMaxRate = 1'000'000;
// One bit set for each input state. The shift is defined only while kInputStateCount stays below
// 64.
constexpr std::uint64_t kStateBits = (std::uint64_t{1} << kInputStateCount) - 1;

// Seven bits go out at a time, lowest first, with the high bit set on each byte that has another
// after it: 300 becomes 0xAC 0x02. Zero still writes one byte.
void PutNumber(std::string& out, std::uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>((value & 0x7F) | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

// Moves the sign into bit 0 so that small values of either sign stay short: 60 becomes 120 and -60
// becomes 119.
std::uint64_t ZigZag(std::int64_t value) {
  return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}
std::int64_t UnZigZag(std::uint64_t value) {
  return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

// Reads the bytes front to back; any failure makes the whole read fail.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  // Refusing longer spellings leaves each number exactly one encoding: 0x80 0x00 fails, while a
  // lone 0x00 reads as zero. On failure the value may be half built.
  bool Number(std::uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (at_ >= bytes_.size()) return false;
      const auto byte = static_cast<std::uint8_t>(bytes_[at_++]);
      // The tenth byte may carry one bit only; a last byte of 0 after others
      // is a longer spelling of a shorter number.
      if (shift == 63 && byte > 1) return false;
      value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) return byte != 0 || shift == 0;
    }
    return false;
  }
  bool Byte(std::uint8_t& value) {
    if (at_ >= bytes_.size()) return false;
    value = static_cast<std::uint8_t>(bytes_[at_++]);
    return true;
  }
  // A count of entries of at least `minBytes` bytes each that can still follow.
  bool Count(std::uint64_t& count, std::size_t minBytes) {
    // Number has to run first, since it moves the position that the bytes left are counted from.
    // Dividing those bytes, rather than multiplying the count, keeps a huge count from
    // overflowing: 7 bytes left at 2 each allow at most 3 entries.
    return Number(count) && count <= (bytes_.size() - at_) / minBytes;
  }
  bool Done() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// The next frame of a list: `delta` after `previous`, within the tape.
bool NextFrame(std::uint64_t previous, std::uint64_t delta, std::uint64_t frames, std::uint32_t& frame) {
  // Testing the delta alone first keeps the sum from wrapping around. With 100 frames and a
  // previous frame of 90, a delta of 10 passes and 11 fails.
  if (delta > frames || previous + delta > frames) return false;
  frame = static_cast<std::uint32_t>(previous + delta);
  return true;
}

}  // namespace

// Nothing is checked here. The frame differences are unsigned, so each list must already be in
// ascending order or a difference wraps.
std::string EncodeTape(const RaceTape& tape) {
  std::string out;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((tape.seed >> (8 * i)) & 0xFF));
  PutNumber(out, tape.frames);
  std::uint32_t previous = 0;
  PutNumber(out, tape.states.size());
  for (const RaceTape::StatesChange& change : tape.states) {
    PutNumber(out, change.frame - previous);
    PutNumber(out, change.states);
    previous = change.frame;
  }
  // Each list measures its first entry from frame 0, not from where the list before it ended.
  previous = 0;
  PutNumber(out, tape.rates.size());
  for (const RaceTape::RateChange& change : tape.rates) {
    PutNumber(out, change.frame - previous);
    PutNumber(out, ZigZag(change.rate));
    previous = change.frame;
  }
  previous = 0;
  PutNumber(out, tape.typed.size());
  for (const RaceTape::Typed& typed : tape.typed) {
    PutNumber(out, typed.afterFrame - previous);
    // Written raw, so that a character above 0x7F also takes just one byte.
    out.push_back(typed.key);
    previous = typed.afterFrame;
  }
  return out;
}

// Reads the fields in the order EncodeTape writes them. Accepted bytes are exactly those
// EncodeTape would produce for the returned tape.
std::optional<RaceTape> DecodeTape(std::string_view bytes) {
  Reader in(bytes);
  RaceTape tape;
  std::uint8_t seedBytes[4];
  for (std::uint8_t& b : seedBytes)
    if (!in.Byte(b)) return std::nullopt;
  // The top byte is widened to unsigned before its shift, which could otherwise reach the sign bit
  // of an int.
  tape.seed = seedBytes[0] | seedBytes[1] << 8 | seedBytes[2] << 16 | static_cast<std::uint32_t>(seedBytes[3]) << 24;
  std::uint64_t frames = 0;
  if (!in.Number(frames) || frames > kMaxTapeFrames) return std::nullopt;
  tape.frames = static_cast<std::uint32_t>(frames);

  // Every entry takes two bytes at least: its frames and its value.
  std::uint64_t count = 0;
  if (!in.Count(count, 2)) return std::nullopt;
  // Starting from nothing held means that a first entry of 0 is refused as no change.
  std::uint64_t previousStates = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t delta = 0, states = 0;
    RaceTape::StatesChange change{};
    // States are read from frame 1 on, each frame at most once.
    if (!in.Number(delta) || delta == 0 || !in.Number(states)) return std::nullopt;
    if (!NextFrame(tape.states.empty() ? 0 : tape.states.back().frame, delta, frames, change.frame))
      return std::nullopt;
    if ((states & ~kStateBits) != 0 || states == previousStates) return std::nullopt;
    change.states = states;
    previousStates = states;
    tape.states.push_back(change);
  }

  if (!in.Count(count, 2)) return std::nullopt;
  std::int64_t previousRate = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t delta = 0, coded = 0;
    RaceTape::RateChange change{};
    // The first rate may stand at frame 0, because FrameRate can be called before the first
    // FrameStates. Later ones need a new frame.
    if (!in.Number(delta) || (!tape.rates.empty() && delta == 0) || !in.Number(coded)) return std::nullopt;
    if (!NextFrame(tape.rates.empty() ? 0 : tape.rates.back().frame, delta, frames, change.frame)) return std::nullopt;
    const std::int64_t rate = UnZigZag(coded);
    if (std::llabs(rate) > kMaxRate || rate == previousRate) return std::nullopt;
    change.rate = static_cast<std::int32_t>(rate);
    previousRate = rate;
    tape.rates.push_back(change);
  }

  if (!in.Count(count, 2)) return std::nullopt;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t delta = 0;
    std::uint8_t key = 0;
    RaceTape::Typed typed{};
    // A delta of 0 is valid here, as several characters can come between the same two frames.
    if (!in.Number(delta) || !in.Byte(key)) return std::nullopt;
    if (!NextFrame(tape.typed.empty() ? 0 : tape.typed.back().afterFrame, delta, frames, typed.afterFrame))
      return std::nullopt;
    typed.key = static_cast<char>(key);
    tape.typed.push_back(typed);
  }
  if (!in.Done()) return std::nullopt;
  return tape;
}

// Replacing the whole deck also resets the frame count, the list positions and the hold. Seed must
// be called after this for its value to be noted.
void TapeDeck::Record() {
  *this = TapeDeck();
  mode_ = Mode::kRecording;
}

void TapeDeck::Play(RaceTape tape) {
  *this = TapeDeck();
  mode_ = Mode::kPlaying;
  tape_ = std::move(tape);
}

std::uint32_t TapeDeck::Seed(std::uint32_t fresh) {
  if (mode_ == Mode::kPlaying) return tape_.seed;
  if (mode_ == Mode::kRecording) tape_.seed = fresh;
  return fresh;
}

// The count goes up before anything else and in every mode, so the first update is frame 1.
TDXInputStates TapeDeck::FrameStates(const TDXInputStates& fromDevices) {
  ++frame_;
  switch (mode_) {
    case Mode::kOff: return fromDevices;
    case Mode::kRecording: {
      tape_.frames = frame_;
      const std::uint64_t bits = fromDevices.to_ullong();
      const std::uint64_t before = tape_.states.empty() ? 0 : tape_.states.back().states;
      // States 0, 4, 4, 0 over frames 1 to 4 leave two entries: 4 at frame 2 and 0 at frame 4.
      if (bits != before) tape_.states.push_back({frame_, bits});
      return fromDevices;
    }
    case Mode::kPlaying:
      // The position only moves forward, and between entries the last states stay in force.
      while (nextStates_ < tape_.states.size() && tape_.states[nextStates_].frame <= frame_)
        states_ = TDXInputStates(tape_.states[nextStates_++].states);
      return frame_ > tape_.frames ? TDXInputStates() : states_;
  }
  return fromDevices;
}

int TapeDeck::FrameRate(int measured) {
  switch (mode_) {
    case Mode::kOff: return measured;
    case Mode::kRecording: {
      std::vector<RaceTape::RateChange>& rates = tape_.rates;
      // The level reads the rate within frames, where it stays constant; a
      // second value within one frame (a test's override between frames)
      // takes the place of the first.
      if (!rates.empty() && rates.back().frame == frame_) rates.pop_back();
      // Compared after the removal above: if 60 is in force and frame 5 reads 50, then 60 again,
      // no entry for frame 5 remains.
      const int before = rates.empty() ? 0 : rates.back().rate;
      if (measured != before) rates.push_back({frame_, measured});
      return measured;
    }
    case Mode::kPlaying:
      // Past the tape's end the last rate stays, unlike the input states.
      while (nextRate_ < tape_.rates.size() && tape_.rates[nextRate_].frame <= frame_)
        rate_ = tape_.rates[nextRate_++].rate;
      return rate_;
  }
  return measured;
}

void TapeDeck::Typed(char key) {
  if (mode_ == Mode::kRecording) tape_.typed.push_back({frame_, key});
}

std::optional<char> TapeDeck::DueCharacter() {
  if (mode_ != Mode::kPlaying || nextTyped_ >= tape_.typed.size()) return std::nullopt;
  // A character noted after frame 3 is due once frame 3 has begun. Each call hands out one, so the
  // caller repeats until nothing is returned.
  if (tape_.typed[nextTyped_].afterFrame > frame_) return std::nullopt;
  return tape_.typed[nextTyped_++].key;
}

std::uint32_t TapeDeck::FramesPastEnd() const {
  // The comparison comes first because the unsigned difference would wrap within the tape.
  return mode_ == Mode::kPlaying && frame_ > tape_.frames ? frame_ - tape_.frames : 0;
}

}  // namespace trassa::game
