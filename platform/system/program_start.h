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
// started: it is kDenied with ProgramUnsafeReason's message.  A missing
// program is judged by `ifMissing` alone, whatever its folders.
void StartProgram(std::string_view path, IfMissing ifMissing = IfMissing::kReport);

// The one rule for every program the game copies or starts.  Why the
// program at `path` (ProgramPath applied) is one that another account could
// have changed, naming the file or folder and the fault ("Unsafe folder
// /srv/game: other accounts can write to it"), or "" when nobody but this
// account and root can change it: the file is a regular file, not a link,
// owned by this account or root and writable by neither group nor others,
// and so is every folder above it up to the root, except that a folder open
// to all with the sticky bit (/tmp), owned by this account or root, may
// hold an entry that is this account's or root's.  A missing file counts as
// safe (nothing would start), its folders do not.
std::string ProgramUnsafeReason(std::string_view path);
// Raises StartError kDenied with that reason (Errno() EACCES) when there
// is one.
void RequireSafeProgram(std::string_view path);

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
