// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/hooks.h"

#include <sys/stat.h>

#include <chrono>
#include <utility>

#include "platform/system/error_box.h"
#include "platform/system/file_faults.h"
#include "platform/system/locks.h"
#include "platform/system/program_start.h"
#include "tests/support/byte_files.h"

namespace trassa::testing {

namespace {
// Puts the system layer's hooks in and takes them out again. HookReset clears them at both ends of
// its life, while StartRecorder sets two that append to its own vectors. They hold a pointer to
// the recorder, so its destructor must unset them.
void UnsetEveryHook() {
  sys::SetStartHook({});
  sys::SetMailLinkHook({});
  sys::SetNoExecHook({});
  sys::SetFaultHook({});
  sys::SetErrorBoxHook({});
  sys::SetLockWait(std::chrono::milliseconds(10000));
}
}  // namespace

HookReset::HookReset() { UnsetEveryHook(); }
HookReset::~HookReset() { UnsetEveryHook(); }

StartRecorder::StartRecorder() {
  sys::SetStartHook([this](const std::string& path) {
    started.push_back(path);
    StartedProgram program;
    program.path = path;
    struct stat info {};
    // lstat does not follow a symbolic link, so a link is recorded as not regular, though
    // ReadBytes still follows it for the content.
    if (::lstat(path.c_str(), &info) == 0) {
      program.regularFile = S_ISREG(info.st_mode);
      program.owner = info.st_uid;
      program.content = ReadBytes(path).value_or("");
    }
    programs.push_back(std::move(program));
  });
  sys::SetMailLinkHook([this](const std::string& link) { mailed.push_back(link); });
}

StartRecorder::~StartRecorder() {
  sys::SetStartHook({});
  sys::SetMailLinkHook({});
}

}  // namespace trassa::testing
