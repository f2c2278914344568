// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/settings.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "platform/system/code_page.h"
#include "platform/system/folders.h"
#include "platform/system/locks.h"
#include "platform/system/run_error.h"
#include "platform/system/text_file.h"
#include "platform/system/translation.h"

namespace trassa::sys {
namespace {

// Our own file is a few dozen bytes; anything far longer is not ours.
constexpr std::size_t kMaxLines = 64;
constexpr std::size_t kMaxLineLength = 200;
// The unknown keys a rewrite keeps: with ours, the file stays within kMaxLines.
constexpr std::size_t kMaxOtherKeys = 24;

constexpr std::string_view kHeader =
    "# Settings of the game; a broken file means the defaults.\n"
    "# Every key with what it does; the game writes this file anew from its template.\n";
constexpr std::string_view kOthersHeader = "# Kept as they were: keys this version of the game does not know.\n";

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Plain decimal digits (leading zeros allowed) spelling a number from `min`
// to `max`.
std::optional<int> WholeNumber(std::string_view text, int min, int max) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < min || value > max) return std::nullopt;
  return value;
}

// One key of the file: the comment line written before it, how its value
// is read into the settings (false for a value that is not one of the
// key's) and how it is written.
struct Key {
  std::string_view name;
  std::string_view comment;
  bool (*read)(std::string_view value, Settings& settings);
  std::string (*write)(const Settings& settings);
};

// A whole number from kMin to kMax.
template <auto kField, int kMin, int kMax>
constexpr Key Number(std::string_view name, std::string_view comment) {
  return {name, comment,
          [](std::string_view value, Settings& settings) {
            const auto number = WholeNumber(value, kMin, kMax);
            if (number) settings.*kField = *number;
            return number.has_value();
          },
          [](const Settings& settings) { return std::to_string(settings.*kField); }};
}

// A yes or no, written 1 or 0.
template <auto kField>
constexpr Key Flag(std::string_view name, std::string_view comment) {
  return {name, comment,
          [](std::string_view value, Settings& settings) {
            const auto number = WholeNumber(value, 0, 1);
            if (number) settings.*kField = *number == 1;
            return number.has_value();
          },
          [](const Settings& settings) { return std::string(settings.*kField ? "1" : "0"); }};
}

// One of a few words, each standing for a value.
template <typename Value>
struct Word {
  std::string_view text;
  Value value;
};

template <auto kField, const auto& kWords>
constexpr Key Choice(std::string_view name, std::string_view comment) {
  return {name, comment,
          [](std::string_view value, Settings& settings) {
            for (const auto& word : kWords) {
              if (value == word.text) {
                settings.*kField = word.value;
                return true;
              }
            }
            return false;
          },
          [](const Settings& settings) {
            for (const auto& word : kWords) {
              if (settings.*kField == word.value) return std::string(word.text);
            }
            return std::string(kWords[0].text);
          }};
}

// UTF-8 text without control characters, at most kMaxBytes of it written
// (whole characters; blanks at either end are not kept).
std::string FitText(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  std::size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end));
}

bool HasControlCharacter(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

template <auto kField, std::size_t kMaxBytes>
constexpr Key Text(std::string_view name, std::string_view comment) {
  return {name, comment,
          [](std::string_view value, Settings& settings) {
            if (value.size() > kMaxBytes || !IsUtf8(value) || HasControlCharacter(value)) return false;
            settings.*kField = std::string(value);
            return true;
          },
          [](const Settings& settings) { return std::string(Trim(FitText(settings.*kField, kMaxBytes))); }};
}

// "auto" or a language code (translation.h).
template <auto kField>
constexpr Key LanguageCode(std::string_view name, std::string_view comment) {
  return {name, comment,
          [](std::string_view value, Settings& settings) {
            if (!IsLanguageCode(value)) return false;
            settings.*kField = std::string(value);
            return true;
          },
          [](const Settings& settings) { return settings.*kField; }};
}

constexpr Word<WindowMode> kWindowModes[] = {{"fullscreen", WindowMode::kFullScreen}, {"window", WindowMode::kWindow}};
constexpr Word<bool> kOnOff[] = {{"on", true}, {"off", false}};

// Every key of the file, in the order the file lists them.
constexpr Key kKeys[] = {
    Flag<&Settings::muted>("mute", "# The sound: 0 on, 1 off. F2 switches it in every program of the game."),
    Number<&Settings::volume, 0, kMaxVolume>(
        "volume", "# The volume, 0 to 100 per cent. F3 and F4 lower and raise it by 10 in every program."),
    Choice<&Settings::windowMode, kWindowModes>(
        "window", "# The race: fullscreen or window (1280 x 960, or 640 x 480 where that does not fit). Alt+Enter."),
    Number<&Settings::launcherScale, 0, kMaxLauncherScale>(
        "launcher_scale",
        "# The launcher's size: 1 to 8 times its pixels, or 0 for the desktop's (2 from 2160 lines up)."),
    Text<&Settings::lastName, kMaxNameBytes>("last_name",
                                             "# The name of the last race, which the name card opens with (UTF-8)."),
    Choice<&Settings::ghost, kOnOff>(
        "ghost", "# Racing your best: on or off, its ghost motorcycle and the split times. G switches it in a race."),
    LanguageCode<&Settings::language>(
        "language", "# The game's language: auto (the desktop's), ru, or a language of po/LINGUAS (en)."),
};

// Applies one "key=value" pair; false when a known key has a bad value.  An
// unknown key's line is kept.
bool Apply(std::string_view key, std::string_view value, Settings& settings) {
  for (const Key& known : kKeys) {
    if (key == known.name) return known.read(value, settings);
  }
  // Kept up to a bound, so a file of ours never grows past what is read,
  // and only as plain text (a control character would not read back the
  // same); the rest is ignored.
  const std::string line = std::string(key) + "=" + std::string(value);
  if (settings.otherKeys.size() < kMaxOtherKeys && !HasControlCharacter(line)) settings.otherKeys.push_back(line);
  return true;
}

void Warn(const char* what, const std::string& detail) {
  std::fprintf(stderr, "trassa: settings %s: %s\n", what, detail.c_str());
}

std::string LockPath() { return WindowsDir() + "/settings.lock"; }

enum class FileState { kMissing, kUnreadable, kBroken, kGood };

// The settings the file holds, the defaults when it does not hold any.
// Reads at most kMaxLines + 1 lines of at most kMaxLineLength bytes kept,
// each a bounded read: a fixed number of bytes, whatever the file's size.
Settings ReadFile(FileState& state) {
  std::string text;
  try {
    TextFile file(SettingsPath());
    if (!file.TryReset()) {
      state = FileState::kMissing;
      return {};
    }
    // Lines come back without their ends; a too long file is cut short
    // here and then refused by the parser's line count.
    for (std::size_t n = 0; !file.Eof() && n <= kMaxLines; ++n) {
      const std::string line = file.ReadLn(kMaxLineLength);
      if (file.LineCut() || file.ReadingStopped()) {
        state = FileState::kBroken;
        return {};
      }
      text += line;
      text += '\n';
    }
    file.Close();
  } catch (const RunError& error) {
    Warn("not read", error.what());
    state = FileState::kUnreadable;
    return {};
  }
  if (const auto settings = ParseSettings(text)) {
    state = FileState::kGood;
    return *settings;
  }
  state = FileState::kBroken;
  return {};
}

bool WriteFile(const Settings& settings) {
  try {
    TextFile file(SettingsPath());
    file.Rewrite();
    file.Write(FormatSettings(settings));
    file.Close();
    return true;
  } catch (const RunError& error) {
    Warn("not saved", error.what());
    return false;
  }
}

struct Outcome {
  Settings settings;
  bool saved = true;
};

// What a job asks to be written besides its change.
enum class Rewrite {
  kIfChanged,  // only a change (or a broken file) is written
  kIfMissing,  // and a missing file: the template with the defaults
  kAlways,
};

// One read-change-write under the settings lock: the changes in order,
// then one rewrite when the settings changed, when `rewrite` asks for one,
// or when the file was broken.
Outcome ReadChangeWrite(const std::vector<SettingsChange>& changes, Rewrite rewrite) {
  Outcome outcome;
  try {
    const FileLock lock(LockPath(), LockKind::Exclusive);
    FileState state = FileState::kMissing;
    const Settings before = ReadFile(state);
    outcome.settings = before;
    for (const SettingsChange& change : changes) change(outcome.settings);
    if (rewrite == Rewrite::kAlways || (rewrite == Rewrite::kIfMissing && state == FileState::kMissing) ||
        state == FileState::kBroken || outcome.settings != before) {
      outcome.saved = WriteFile(outcome.settings);
    }
  } catch (const RunError& error) {
    Warn("not saved", error.what());
    outcome.saved = false;
  }
  return outcome;
}

struct Job {
  SettingsChange change;
  Rewrite rewrite = Rewrite::kIfChanged;
  std::shared_ptr<std::promise<Outcome>> reply;  // null: nobody waits
};

// The running writer, if any; guarded by writerMutex.
constinit std::mutex writerMutex;
SettingsWriter::Queue* runningWriter = nullptr;

}  // namespace

struct SettingsWriter::Queue {
  std::mutex mutex;
  std::condition_variable wake;  // a job came, or the writer is to end
  std::condition_variable done;  // a batch is made
  std::deque<Job> jobs;
  std::uint64_t handed = 0;
  std::uint64_t made = 0;
  bool ending = false;
  std::thread thread;

  void Add(Job job) {
    {
      const std::lock_guard lock(mutex);
      jobs.push_back(std::move(job));
      ++handed;
    }
    wake.notify_one();
  }

  void WaitForAll() {
    std::unique_lock lock(mutex);
    const std::uint64_t target = handed;
    done.wait(lock, [&] { return made >= target; });
  }

  // Ends once it is to end and nothing waits any more.
  void Run() {
    for (;;) {
      std::deque<Job> batch;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return ending || !jobs.empty(); });
        if (jobs.empty()) return;
        batch.swap(jobs);
      }
      std::vector<SettingsChange> changes;
      Rewrite rewrite = Rewrite::kIfChanged;
      for (Job& job : batch) {
        if (job.change) changes.push_back(std::move(job.change));
        rewrite = std::max(rewrite, job.rewrite);
      }
      const Outcome outcome = ReadChangeWrite(changes, rewrite);
      for (Job& job : batch) {
        if (job.reply) job.reply->set_value(outcome);
      }
      {
        const std::lock_guard lock(mutex);
        made += batch.size();
      }
      done.notify_all();
    }
  }
};

namespace {

// Hands the job to the running writer, or makes it on this thread.
Outcome Make(Job job, bool wait) {
  std::future<Outcome> answer;
  {
    const std::lock_guard lock(writerMutex);
    if (runningWriter != nullptr) {
      if (wait) {
        job.reply = std::make_shared<std::promise<Outcome>>();
        answer = job.reply->get_future();
      }
      runningWriter->Add(std::move(job));
      if (!wait) return {};
    }
  }
  if (answer.valid()) return answer.get();
  std::vector<SettingsChange> changes;
  if (job.change) changes.push_back(std::move(job.change));
  return ReadChangeWrite(changes, job.rewrite);
}

}  // namespace

SettingsWriter::SettingsWriter() : queue_(std::make_unique<Queue>()) {
  const std::lock_guard lock(writerMutex);
  if (runningWriter != nullptr) throw std::logic_error("a program has one settings writer");
  queue_->thread = std::thread([queue = queue_.get()] { queue->Run(); });
  runningWriter = queue_.get();
}

SettingsWriter::~SettingsWriter() {
  {
    const std::lock_guard lock(writerMutex);
    runningWriter = nullptr;
  }
  {
    const std::lock_guard lock(queue_->mutex);
    queue_->ending = true;
  }
  queue_->wake.notify_one();
  queue_->thread.join();
}

std::string FormatSettings(const Settings& settings) {
  std::string text(kHeader);
  for (const Key& key : kKeys) {
    text += '\n';
    text += key.comment;
    text += '\n';
    text += key.name;
    text += '=';
    text += key.write(settings);
    text += '\n';
  }
  if (!settings.otherKeys.empty()) {
    text += '\n';
    text += kOthersHeader;
    for (const std::string& line : settings.otherKeys) text += line + '\n';
  }
  return text;
}

std::optional<Settings> ParseSettings(std::string_view text) {
  Settings settings;
  std::size_t lines = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (++lines > kMaxLines || line.size() > kMaxLineLength) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = Trim(line);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    if (!Apply(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), settings)) return std::nullopt;
  }
  return settings;
}

std::string SettingsPath() { return WindowsDir() + "/settings.ini"; }

Settings LoadSettings() {
  FileState state = FileState::kMissing;
  const Settings settings = ReadFile(state);
  if (state != FileState::kBroken) return settings;
  // Under the lock the file is read once more: another program may have
  // mended it meanwhile, and then its settings are the answer.
  return Make(Job{}, true).settings;
}

void ChangeSettings(SettingsChange change) { Make(Job{std::move(change), Rewrite::kIfChanged, nullptr}, false); }

Settings UpdateSettings(SettingsChange change) {
  return Make(Job{std::move(change), Rewrite::kIfChanged, nullptr}, true).settings;
}

bool SaveSettings(const Settings& settings) {
  return Make(Job{[settings](Settings& s) { s = settings; }, Rewrite::kAlways, nullptr}, true).saved;
}

void WriteSettingsIfMissing() { Make(Job{nullptr, Rewrite::kIfMissing, nullptr}, false); }

void WaitForSettings() {
  // The writer ends only after it made every job, so holding the lock
  // while waiting keeps it from going away under the wait.
  const std::lock_guard lock(writerMutex);
  if (runningWriter != nullptr) runningWriter->WaitForAll();
}

}  // namespace trassa::sys
