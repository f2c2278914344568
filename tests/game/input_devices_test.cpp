// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/internal/input_devices.h"
#include "platform/system/controller_layouts.h"

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/system/folders.h"
#include "tests/support/byte_files.h"
#include "tests/support/scratch_home.h"
#include "tests/support/virtual_pad.h"

namespace trassa::game {
namespace {

using ::trassa::testing::VirtualPad;

TDXInputStates StatesOf(std::initializer_list<int> states) {
  TDXInputStates set;
  for (int s : states) set.set(static_cast<std::size_t>(s));
  return set;
}

// SDL's joystick support with virtual devices, the level's input and its
// device layer, and a pump that passes SDL's queue through the layer as the
// level window's loop does.
class InputDevicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  }
  void TearDown() override {
    devices.reset();
    SDL_Quit();
    unsetenv("SDL_GAMECONTROLLERCONFIG");
  }

  void Start() {
    devices = std::make_unique<internal::InputDevices>(input);
    ASSERT_TRUE(devices->Started()) << SDL_GetError();
    Pump();
  }
  // Every queued event through the layer, then the frame's input update.
  // Returns what the events typed.
  std::string Pump(bool active = true) {
    std::string typed;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) typed += devices->Translate(event, active);
    input.Update();
    return typed;
  }
  std::string PerUserFile(const std::string& name) const { return sys::WindowsDir() + "/" + name; }

  ::trassa::testing::TempFolder home{"input-devices"};
  ::trassa::testing::DataHomeOverride homeOverride{home.Path()};
  TDXInput input;
  std::unique_ptr<internal::InputDevices> devices;
};

// Plugged in, moved and pressed, pulled out with the stick and the throttle
// held: the states follow the device and nothing stays held afterwards.
TEST_F(InputDevicesTest, AControllerPluggedInDuringTheRaceDrivesTheStatesUntilPulledOut) {
  Start();
  EXPECT_EQ(input.Controllers.Count(), 0);
  VirtualPad pad(VirtualPad::Kind::kController);
  EXPECT_EQ(Pump(), "");
  EXPECT_TRUE(input.Controllers.Attached(pad.InstanceId()));
  EXPECT_TRUE(input.States.none());

  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -30000);
  EXPECT_EQ(Pump(), "");
  EXPECT_EQ(input.States, StatesOf({isUp}));
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 10000);  // back inside the dead zone
  pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  Pump();
  EXPECT_EQ(input.States, StatesOf({isRight}));
  pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
  pad.SetButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
  Pump();
  EXPECT_EQ(input.States, StatesOf({isDown, isRight, isButton1, isButton1 + 12}));

  pad.Unplug();
  EXPECT_EQ(Pump(), "");
  EXPECT_EQ(input.Controllers.Count(), 0);
  EXPECT_TRUE(input.States.none());
}

// SDL brings a pulled device's readings back to rest before it reports the
// removal; a removal that comes without that must release all the same.
TEST_F(InputDevicesTest, ARemovalWithoutReadingsAtRestStillReleases) {
  Start();
  VirtualPad pad(VirtualPad::Kind::kController);
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  pad.SetButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  Pump();
  ASSERT_EQ(input.States, StatesOf({isUp, isRight, isButton1 + 11}));

  SDL_Event removed{};
  removed.type = SDL_JOYDEVICEREMOVED;
  removed.jdevice.which = pad.InstanceId();
  EXPECT_EQ(devices->Translate(removed, true), "");
  input.Update();
  EXPECT_TRUE(input.States.none());
  // Late readings of the device that went away change nothing.
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
  Pump();
  EXPECT_TRUE(input.States.none());
}

// Start pauses and resumes, Back leaves, West fires: they type what the
// commands' keys type, once per press, and only with the focus.
TEST_F(InputDevicesTest, CommandButtonsTypeTheirKeysCharacters) {
  Start();
  VirtualPad pad(VirtualPad::Kind::kController);
  Pump();
  struct Case {
    int button;
    std::string typed;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_START, "p"}, {SDL_CONTROLLER_BUTTON_BACK, "\x1b"}, {SDL_CONTROLLER_BUTTON_X, " "},
      {SDL_CONTROLLER_BUTTON_A, ""},      {SDL_CONTROLLER_BUTTON_B, ""},        {SDL_CONTROLLER_BUTTON_Y, ""},
      {SDL_CONTROLLER_BUTTON_GUIDE, ""},  {SDL_CONTROLLER_BUTTON_DPAD_LEFT, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(c.button)));
    pad.SetButton(c.button, true);
    EXPECT_EQ(Pump(), c.typed);
    EXPECT_EQ(Pump(), "") << "held, not pressed again";
    pad.SetButton(c.button, false);
    EXPECT_EQ(Pump(), "") << "the release types nothing";
  }
  pad.SetButton(SDL_CONTROLLER_BUTTON_START, true);
  EXPECT_EQ(Pump(false), "") << "no window of ours has the focus";
  EXPECT_TRUE(input.Controllers.Attached(pad.InstanceId()));
}

// A device without a controller layout is the plain joystick; only one is
// read, and when it goes the next one takes its place.
TEST_F(InputDevicesTest, JoysticksWithoutALayoutTakeThePlainJoysticksPlace) {
  Start();
  VirtualPad first(VirtualPad::Kind::kJoystick);
  first.SetAxis(0, 32767);
  first.SetButton(1, true);
  Pump();
  EXPECT_EQ(input.Controllers.Count(), 0);
  EXPECT_EQ(input.States, StatesOf({isRight, isButton1 + 1}));

  VirtualPad second(VirtualPad::Kind::kJoystick);
  second.SetAxis(1, -32768);
  Pump();
  Pump();
  EXPECT_EQ(input.States, StatesOf({isRight, isButton1 + 1})) << "a second joystick is not read";

  first.Unplug();
  Pump();
  EXPECT_EQ(input.States, StatesOf({isUp})) << "the second one, with its stick held, from its first reading";
  second.SetAxis(1, 0);
  second.SetButton(3, true);
  Pump();
  EXPECT_EQ(input.States, StatesOf({isButton1 + 3}));
  second.Unplug();
  Pump();
  EXPECT_TRUE(input.States.none());
}

// Layouts from the player: SDL_GAMECONTROLLERCONFIG and gamecontrollerdb.txt
// in the per-user folder make a plain device a controller; where both name
// it, the environment wins.  A broken file adds nothing.
TEST_F(InputDevicesTest, ThePlayersMappingsGiveADeviceItsLayout) {
  struct Case {
    const char* what;
    std::optional<std::string> environment, file;  // mapping text after the GUID
    bool controller;
    int southButton;  // the device button that works as the throttle
  };
  const Case cases[] = {
      {"none", std::nullopt, std::nullopt, false, -1},
      {"file", std::nullopt, "Pad from the file,a:b2,start:b3,leftx:a0,lefty:a1,platform:Linux,", true, 2},
      {"environment", "Pad from the environment,a:b1,leftx:a0,lefty:a1,", std::nullopt, true, 1},
      {"both", "Pad from the environment,a:b1,leftx:a0,lefty:a1,",
       "Pad from the file,a:b2,leftx:a0,lefty:a1,platform:Linux,", true, 1},
      {"broken file", std::nullopt, "\xff\xfe garbage,,,\n\n,a:b9", false, -1},
  };
  // SDL reads the environment when its joystick support starts, so the
  // device's identity is learnt first, from a device of the same kind.
  std::string guid;
  {
    VirtualPad probe(VirtualPad::Kind::kJoystick);
    guid = probe.Guid();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    if (c.environment) setenv("SDL_GAMECONTROLLERCONFIG", (guid + "," + *c.environment).c_str(), 1);
    SetUp();
    VirtualPad pad(VirtualPad::Kind::kJoystick);
    ASSERT_EQ(pad.Guid(), guid);
    const std::string file = PerUserFile(sys::kControllerMappingsFile);
    if (c.file)
      ::trassa::testing::WriteBytes(file, (c.what == std::string("broken file") ? "" : guid + ",") + *c.file + "\n");
    else
      ::unlink(file.c_str());
    Start();
    EXPECT_EQ(input.Controllers.Attached(pad.InstanceId()), c.controller);
    for (int button = 0; button < 4; ++button) {
      pad.SetButton(button, true);
      Pump();
      const bool throttle = input.States.test(isRight);
      EXPECT_EQ(throttle, button == c.southButton) << "device button " << button;
      pad.SetButton(button, false);
      Pump();
    }
    pad.Unplug();
    Pump();
    EXPECT_TRUE(input.States.none());
  }
}

// Bytes this process has read so far (every read call, from any file).
long long BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

// Half a second after it is made, feeds `text` into the FIFO at `path` to a
// reader that waits on it, unless Stop() came first: a reader that waits
// for a writer is fed, one that never waits has gone by then.
class FifoFeeder {
 public:
  FifoFeeder(const std::string& path, const std::string& text)
      : thread_([this, path, text] {
          // A reader that opens and closes at once makes the write fail,
          // which is no reason to end the test.
          sigset_t pipe;
          sigemptyset(&pipe);
          sigaddset(&pipe, SIGPIPE);
          pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
          std::unique_lock lock(mutex_);
          if (stopped_.wait_for(lock, std::chrono::milliseconds(500), [this] { return stop_; })) return;
          while (!stop_) {
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
              (void)!::write(fd, text.data(), text.size());
              ::close(fd);
              fed_ = true;
              return;
            }
            stopped_.wait_for(lock, std::chrono::milliseconds(5), [this] { return stop_; });
          }
        }) {}
  ~FifoFeeder() { Stop(); }
  // Whether a reader waited on the FIFO and was fed.
  bool Stop() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    stopped_.notify_all();
    if (thread_.joinable()) thread_.join();
    return fed_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stop_ = false;
  bool fed_ = false;
  std::thread thread_;
};

// What stands at the layout file's place is read only when it is a regular
// file, never through a link, never by waiting on a FIFO, and never beyond
// its first MiB, whatever the file's size: of a longer file the lines that
// end within that MiB count.
TEST_F(InputDevicesTest, OnlyTheFirstMebibyteOfARegularLayoutFileIsRead) {
  std::string guid;
  {
    VirtualPad probe(VirtualPad::Kind::kJoystick);
    guid = probe.Guid();
  }
  const auto layout = [&guid](int south) {
    return guid + ",Pad from the file,a:b" + std::to_string(south) + ",leftx:a0,lefty:a1,platform:Linux,\n";
  };
  const std::string elsewhere = home.Path() + "/elsewhere.txt";
  constexpr std::size_t kMebibyte = 1024 * 1024;
  constexpr off_t kSparseSize = off_t{1} << 30;
  std::unique_ptr<FifoFeeder> feeder;
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> plant;
    int southButton;  // -1: the device gets no layout
  };
  const Case cases[] = {
      {"a regular file", [&](const std::string& path) { ::trassa::testing::WriteBytes(path, layout(2)); }, 2},
      {"a link to a regular file",
       [&](const std::string& path) {
         ::trassa::testing::WriteBytes(elsewhere, layout(2));
         ASSERT_EQ(::symlink(elsewhere.c_str(), path.c_str()), 0);
       },
       -1},
      {"a folder", [](const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); }, -1},
      {"a FIFO a layout would be written into",
       [&](const std::string& path) {
         ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
         feeder = std::make_unique<FifoFeeder>(path, layout(2));
       },
       -1},
      // The same pad again past the first MiB: read, it would replace the
      // first line's layout.
      {"a file longer than 1 MiB",
       [&](const std::string& path) {
         std::string text = layout(2);
         const std::string filler = "# " + std::string(77, '-') + "\n";
         while (text.size() <= kMebibyte) text += filler;
         ::trassa::testing::WriteBytes(path, text + layout(3));
       },
       2},
      {"a sparse file of 1 GiB",
       [&](const std::string& path) {
         ::trassa::testing::WriteBytes(path, layout(2));
         ASSERT_EQ(::truncate(path.c_str(), kSparseSize), 0);
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    VirtualPad pad(VirtualPad::Kind::kJoystick);
    const std::string path = PerUserFile(sys::kControllerMappingsFile);
    std::filesystem::remove_all(path);
    std::filesystem::remove_all(elsewhere);
    c.plant(path);
    const long long readBefore = BytesReadSoFar();
    Start();
    const long long read = BytesReadSoFar() - readBefore;
    if (feeder) {
      EXPECT_FALSE(feeder->Stop()) << "the start waited on the FIFO for a writer";
    }
    feeder.reset();
    EXPECT_LT(read, static_cast<long long>(2 * kMebibyte)) << "bytes read while the controllers started";
    EXPECT_EQ(input.Controllers.Attached(pad.InstanceId()), c.southButton >= 0);
    for (int button = 0; button < 4; ++button) {
      pad.SetButton(button, true);
      Pump();
      EXPECT_EQ(input.States.test(isRight), button == c.southButton) << "device button " << button;
      pad.SetButton(button, false);
      Pump();
    }
    pad.Unplug();
    Pump();
    std::filesystem::remove_all(path);
  }
}

// A controller held when the level starts, and one plugged in later: both
// count, each from its first reading.
TEST_F(InputDevicesTest, ControllersAttachedBeforeTheStartAndAfterItBothCount) {
  VirtualPad early(VirtualPad::Kind::kController);
  early.SetButton(SDL_CONTROLLER_BUTTON_A, true);
  Start();
  EXPECT_TRUE(input.Controllers.Attached(early.InstanceId()));
  EXPECT_TRUE(input.States.test(isRight));

  VirtualPad late(VirtualPad::Kind::kController);
  late.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
  Pump();
  Pump();
  EXPECT_EQ(input.Controllers.Count(), 2);
  EXPECT_TRUE(input.States.test(isDown));
  EXPECT_TRUE(input.States.test(isRight));
  early.Unplug();
  Pump();
  EXPECT_EQ(input.States, StatesOf({isDown}));
  devices.reset();  // the level ends: every device is closed and let go
  EXPECT_EQ(input.Controllers.Count(), 0);
}

}  // namespace
}  // namespace trassa::game
