// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/replay_file.h"

#include <cstring>

#include "platform/system/app_identity.h"
#include "platform/system/file_head.h"
#include "platform/system/run_error.h"
#include "shared/hand_over.h"
#include "shared/line_format.h"
#include "shared/race_fingerprint.h"

namespace trassa::shared {
namespace {

// Turns a Replay into bytes and back. EncodeReplay appends the fields to a string in a fixed
// order, and the decoders take them in that same order through a Reader, which moves forward field
// by field and reports false as soon as one does not fit. ReadHead serves both the full decoding
// and the head alone, so both apply the same limits. The order and width of a field must therefore
// change on both sides together.
constexpr std::string_view kMagic = "TRSREPLY";
constexpr std::uint16_t kFormat = 1;
constexpr std::size_t kMaxVersionBytes = 32;
constexpr std::size_t kMaxFingerprintBytes = 64;
constexpr int kMaxValue = kMaxClockMinutes * 10000 + kMaxClockSeconds * 100 + kMaxClockTicks;

// Writes the lowest byte first: 0x1234 in two bytes becomes 34 12. Bits above the given width are
// dropped, so the value has to fit it.
void PutFixed(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutClock(std::string& out, const RaceClock& clock) {
  PutFixed(out, static_cast<std::uint32_t>(clock.minutes), 4);
  PutFixed(out, static_cast<std::uint8_t>(clock.seconds), 1);
  PutFixed(out, static_cast<std::uint8_t>(clock.ticks), 1);
}

// Only views the bytes, which must outlive it. After a false return the position may already have
// moved past part of a field, so the caller has to give up rather than try another read.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool Fixed(std::uint64_t& value, int bytes) {
    // Tested before anything is taken, so a short read leaves both the value and the position as
    // they were.
    if (Left() < static_cast<std::size_t>(bytes)) return false;
    value = 0;
    for (int i = 0; i < bytes; ++i)
      value |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(bytes_[at_++])) << (8 * i);
    return true;
  }
  // A string of a `lengthBytes` length and at most `max` bytes.
  bool Text(std::string& text, int lengthBytes, std::size_t max) {
    std::uint64_t length = 0;
    // The length field is already consumed here, so Left() counts just the bytes that can hold the
    // text. Comparing the length with it, instead of adding to the position, cannot overflow.
    if (!Fixed(length, lengthBytes) || length > max || length > Left()) return false;
    text.assign(bytes_.substr(at_, length));
    at_ += length;
    return true;
  }
  bool Clock(RaceClock& clock) {
    std::uint64_t minutes = 0, seconds = 0, ticks = 0;
    if (!Fixed(minutes, 4) || !Fixed(seconds, 1) || !Fixed(ticks, 1)) return false;
    // The ranges are checked on the unsigned 64-bit numbers, before the narrowing to int could
    // change them.
    if (minutes > static_cast<std::uint64_t>(kMaxClockMinutes) || seconds > kMaxClockSeconds || ticks > kMaxClockTicks)
      return false;
    clock = {static_cast<int>(minutes), static_cast<int>(seconds), static_cast<int>(ticks)};
    return true;
  }
  bool Magic() {
    if (Left() < kMagic.size() || bytes_.substr(0, kMagic.size()) != kMagic) return false;
    // Sets the position outright instead of advancing it, so this has to be the first read.
    at_ = kMagic.size();
    return true;
  }
  std::size_t Left() const { return bytes_.size() - at_; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

bool ReadHead(Reader& in, Replay& replay) {
  std::uint64_t format = 0, value = 0, sequence = 0;
  if (!in.Magic() || !in.Fixed(format, 2) || format != kFormat) return false;
  if (!in.Fixed(value, 4) || value > static_cast<std::uint64_t>(kMaxValue)) return false;
  if (!in.Fixed(sequence, 8)) return false;
  replay.value = static_cast<int>(value);
  replay.sequence = sequence;
  // These three limits are also the ones ReplayHeadBytes adds up.
  return in.Text(replay.name, 2, kNameLimit) && in.Text(replay.gameVersion, 1, kMaxVersionBytes) &&
         in.Text(replay.fingerprint, 1, kMaxFingerprintBytes);
}

}  // namespace

// The decoder's limits are not applied here: a replay has to keep within them, with 1 to 9 levels,
// to be read back.
std::string EncodeReplay(const Replay& replay) {
  std::string out(kMagic);
  PutFixed(out, kFormat, 2);
  PutFixed(out, static_cast<std::uint32_t>(replay.value), 4);
  PutFixed(out, replay.sequence, 8);
  PutFixed(out, replay.name.size(), 2);
  out += replay.name;
  PutFixed(out, replay.gameVersion.size(), 1);
  out += replay.gameVersion;
  PutFixed(out, replay.fingerprint.size(), 1);
  out += replay.fingerprint;
  PutFixed(out, replay.levels.size(), 1);
  for (const ReplayLevel& level : replay.levels) {
    PutFixed(out, static_cast<std::uint8_t>(level.number), 1);
    PutClock(out, level.start);
    PutClock(out, level.end);
    PutFixed(out, level.tape.size(), 4);
    out += level.tape;
  }
  return out;
}

std::optional<Replay> DecodeReplayHead(std::string_view bytes) {
  Reader in(bytes);
  Replay replay;
  // Whatever follows the head is ignored, so bytes cut off in the middle of a level still give a
  // head.
  if (!ReadHead(in, replay)) return std::nullopt;
  return replay;
}

std::size_t ReplayHeadBytes() {
  // The terms follow ReadHead's fields, each text at its longest: 122 bytes plus kNameLimit. A
  // field or limit changed there must be changed here too, or a long head would be cut short and
  // refused.
  return kMagic.size() + 2 + 4 + 8 + 2 + kNameLimit + 1 + kMaxVersionBytes + 1 + kMaxFingerprintBytes;
}

std::optional<Replay> DecodeReplay(std::string_view bytes) {
  if (bytes.size() > kMaxReplayBytes) return std::nullopt;
  Reader in(bytes);
  Replay replay;
  std::uint64_t count = 0;
  // A count of zero is refused, so a decoded replay has at least one level.
  if (!ReadHead(in, replay) || !in.Fixed(count, 1) || count == 0 || count > kMaxReplayLevels) return std::nullopt;
  for (std::uint64_t i = 0; i < count; ++i) {
    ReplayLevel level;
    std::uint64_t number = 0;
    if (!in.Fixed(number, 1) || number == 0) return std::nullopt;
    // A whole race numbers its levels from 1; a part holds one level.
    if (count > 1 && number != i + 1) return std::nullopt;
    level.number = static_cast<int>(number);
    if (!in.Clock(level.start) || !in.Clock(level.end) || !in.Text(level.tape, 4, kMaxReplayBytes)) return std::nullopt;
    replay.levels.push_back(std::move(level));
  }
  if (in.Left() != 0) return std::nullopt;
  return replay;
}

bool ReplayFits(const Replay& replay) { return replay.fingerprint == kRaceFingerprint; }

std::optional<Replay> ReadReplayFile(const std::string& path) {
  try {
    const sys::FileHead file = sys::ReadFileHead(path, kMaxReplayBytes + 1);
    if (!file.whole) return std::nullopt;
    return DecodeReplay(file.bytes);
  } catch (const sys::RunError&) {
    return std::nullopt;
  }
}

std::optional<Replay> ReadReplayHead(const std::string& path) {
  try {
    return DecodeReplayHead(sys::ReadFileHead(path, ReplayHeadBytes()).bytes);
  } catch (const sys::RunError&) {
    return std::nullopt;
  }
}

Replay NewReplay() {
  Replay replay;
  replay.gameVersion = sys::AppVersion();
  replay.fingerprint = std::string(kRaceFingerprint);
  return replay;
}

// With seconds and ticks below 100, a larger value means a later clock: 26:10:15 gives 261015.
int ScoreValue(const RaceClock& clock) { return clock.minutes * 10000 + clock.seconds * 100 + clock.ticks; }

// Splits the digits again: 261015 / 10000 is 26, 2610 % 100 is 10 and 261015 % 100 is 15. Minutes
// are not padded, so 515 gives "0:05:15". The value must not be negative, since the digits are
// made from the remainders.
std::string ScoreText(int value) {
  const auto two = [](int n) {
    return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
  };
  return std::to_string(value / 10000) + ":" + two(value / 100 % 100) + ":" + two(value % 100);
}

}  // namespace trassa::shared
