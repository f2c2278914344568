// SPDX-License-Identifier: GPL-3.0-or-later
// The system layer's global hooks in tests.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace trassa::testing {

// Unsets every global hook of the system layer (program start, mail link,
// noexec folders, file faults, error box) when it is made and again when it goes, so no test
// sees a hook (or a lock wait) another test left.  A fixture holds one before anything that
// sets a hook (an ErrorBoxCapture, a StartRecorder).
class HookReset {
 public:
  HookReset();
  ~HookReset();
  HookReset(const HookReset&) = delete;
  HookReset& operator=(const HookReset&) = delete;
};

// A program StartProgram would have started, with what its file was then.
struct StartedProgram {
  std::string path;  // resolved
  bool regularFile = false;
  uid_t owner = 0;
  std::string content;
};

// Records what StartProgram would start, and the mail links it would open,
// instead of starting them, while it lives.
class StartRecorder {
 public:
  StartRecorder();
  ~StartRecorder();
  StartRecorder(const StartRecorder&) = delete;
  StartRecorder& operator=(const StartRecorder&) = delete;

  std::vector<std::string> started;      // resolved program paths
  std::vector<StartedProgram> programs;  // the same starts, with their files
  std::vector<std::string> mailed;       // "mailto:" links
};

}  // namespace trassa::testing
