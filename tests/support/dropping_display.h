// SPDX-License-Identifier: GPL-3.0-or-later
// An X display that drops the first connections it is given, as an X server
// does with every connection that arrives while it resets (after its last
// client left), and then serves the later ones: a private Xvfb behind a
// relay on a display number of its own.  The relay accepts each dropped
// connection and closes it at once, before the connection's set-up is
// answered, which is what a program on a resetting server sees.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <string>
#include <thread>

namespace trassa::testing {

class DroppingDisplay {
 public:
  // Starts Xvfb and the relay in front of it.  Ready() is false when Xvfb is
  // not installed or did not come up, or no display number was free; the
  // reason is in Problem().
  explicit DroppingDisplay(int drops);
  // Ends the relay and Xvfb, and removes the relay's socket and lock file.
  ~DroppingDisplay();
  DroppingDisplay(const DroppingDisplay&) = delete;
  DroppingDisplay& operator=(const DroppingDisplay&) = delete;

  bool Ready() const { return ready_; }
  const std::string& Problem() const { return problem_; }
  // The relay's display, ":N", for DISPLAY.
  const std::string& Name() const { return name_; }
  // Connections dropped so far.
  int Dropped() const { return dropped_.load(); }

 private:
  bool StartServer();
  bool ClaimNumber();
  void Relay();

  int drops_;
  bool ready_ = false;
  std::string problem_;
  std::string name_;
  std::string socketPath_, lockPath_, serverSocket_;
  pid_t server_ = -1;
  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};
  std::atomic<int> dropped_{0};
  std::thread relay_;
};

}  // namespace trassa::testing
