// SPDX-License-Identifier: GPL-3.0-or-later
// Starting programs and mail links, standing in for the shell's "open" verb.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace trassa::sys {

// Starts the program file at `path` (ResolvePath applied; when a name
// ending in ".exe" matches nothing, the same name without ".exe" is used
// when that exists). No shell, no arguments; current folder and environment
// are inherited, and the handed-down lock when this process holds one
// (locks.h).
// The settings changes handed over so far are made first (WaitForSettings),
// so the program finds them.
// The result is ignored (a missing program starts nothing); finished
// children are reaped. A program that another account could have changed
// is never started: a link, a file not owned by this account or root or
// writable by others, or one in a folder others can write to raises
// RunError "File access denied".
void StartProgram(std::string_view path);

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

}  // namespace trassa::sys
