// SPDX-License-Identifier: GPL-3.0-or-later
// Starting programs and mail links, standing in for the shell's "open" verb.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/system/run_error.h"

namespace trassa::sys {

// Why a program did not start.
enum class StartFailure {
  kMissing,      // nothing there: "File not found"
  kDenied,       // it may not be run (no execute permission, others could
                 // change it): "File access denied"
  kNoExec,       // its folder lies on a file system mounted noexec
  kNotAProgram,  // a file the system cannot run
  kOther,        // no process could be made, and the like
};

// What StartProgram raises; what() is the message for the error box.
class StartError : public RunError {
 public:
  StartError(StartFailure failure, const std::string& message, int errnoValue, std::string program);
  StartFailure Failure() const { return failure_; }
  // The program as resolved.
  const std::string& Program() const { return program_; }

 private:
  StartFailure failure_;
  std::string program_;
};

// What a start does when there is no program at the path.
enum class IfMissing {
  kReport,  // StartError kMissing
  kIgnore,  // nothing starts, nothing is said (the shell's start found
            // nothing to start)
};

// Starts the program file at `path` (ResolvePath applied; when a name
// ending in ".exe" matches nothing, the same name without ".exe" is used
// when that exists). No shell, no arguments; current folder and environment
// are inherited, and the handed-down lock when this process holds one
// (locks.h).  The settings changes handed over so far are made first
// (WaitForSettings), so the program finds them.
// Returns once the new process runs the program: every failure up to there
// raises StartError, the exec of the program included; finished children
// are reaped. A program that another account could have changed is never
// started: a link, a file not owned by this account or root or writable by
// others, or one in a folder others can write to is kDenied.
void StartProgram(std::string_view path, IfMissing ifMissing = IfMissing::kReport);

// Opens a "mailto:" link with xdg-open when that is installed; result ignored.
void OpenMailLink(std::string_view link);

// With a hook set, nothing is started: the hook gets the resolved path
// (StartProgram) or the link (OpenMailLink). Empty hooks restore spawning.
using StartHook = std::function<void(const std::string& resolvedPath)>;
void SetStartHook(StartHook hook);
using MailLinkHook = std::function<void(const std::string& link)>;
void SetMailLinkHook(MailLinkHook hook);

// The path StartProgram would start, without starting it.
std::string ProgramPath(std::string_view path);

// Tests: which folders count as lying on a file system mounted noexec
// (asked before the start hook); an empty hook asks the file system.
using NoExecHook = std::function<bool(const std::string& folder)>;
void SetNoExecHook(NoExecHook hook);

}  // namespace trassa::sys
