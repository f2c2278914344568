// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/session_bus.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "tests/support/env_override.h"
#include "tests/system/scratch_folder.h"

namespace trassa::sys {
namespace {

using trassa::testing::EnvOverride;

// Checks what DeclineSessionBusLaunch leaves in DBUS_SESSION_BUS_ADDRESS for several mixes of a
// named, empty or missing address and a runtime folder that holds a socket, a plain file or
// nothing. A case builds its own folder, sets both variables, makes the call and reads the address
// back. The fixture owns the socket, which stays open while the call runs.
class SessionBusTest : public testing::ScratchFolder {
 protected:
  // A listening socket at `path`, as a user session's bus is.
  void Listen(const std::string& path) {
    // Two cases of the table need a socket, so the second call lets go of the first descriptor
    // here. Closing leaves the path on disk, but a folder per case keeps bind from meeting it.
    if (socket_ >= 0) ::close(socket_);
    socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket_, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less leaves a zero byte after the path: the address starts zeroed and the copy
    // below brings no terminator.
    ASSERT_LT(path.size(), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.c_str(), path.size());
    ASSERT_EQ(::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0) << path;
  }
  ~SessionBusTest() override {
    if (socket_ >= 0) ::close(socket_);
  }

 private:
  int socket_ = -1;
};

// Only a desktop that names no bus, and has none in its runtime folder, is
// told there is none; a bus the player has stays his.
TEST_F(SessionBusTest, OnlyADesktopWithoutABusIsToldThereIsNone) {
  struct Case {
    const char* name;
    std::optional<std::string> address;
    const char* runtimeEntry;  // "socket", "file" or nullptr
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"a bus named", "unix:path=/run/user/1000/bus", nullptr, "unix:path=/run/user/1000/bus"},
      {"the user session's bus", std::nullopt, "socket", std::nullopt},
      {"an empty name, the user session's bus", "", "socket", ""},
      {"none at all", std::nullopt, nullptr, "disabled:"},
      {"an empty name", "", nullptr, "disabled:"},
      {"a file where the bus would be", std::nullopt, "file", "disabled:"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string runtime = Path("runtime-" + std::to_string(n++));
    ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
    if (c.runtimeEntry != nullptr && std::string(c.runtimeEntry) == "socket") Listen(runtime + "/bus");
    if (c.runtimeEntry != nullptr && std::string(c.runtimeEntry) == "file") testing::WriteBytes(runtime + "/bus", "");
    const EnvOverride runtimeVariable("XDG_RUNTIME_DIR", runtime);
    const EnvOverride address("DBUS_SESSION_BUS_ADDRESS", c.address);
    DeclineSessionBusLaunch();
    const char* now = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // An unset variable and an empty one are told apart: with a socket present, the first must
    // stay unset and the second must stay "".
    EXPECT_EQ(now != nullptr ? std::optional<std::string>(now) : std::nullopt, c.expected);
  }
}

}  // namespace
}  // namespace trassa::sys
