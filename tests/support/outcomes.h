// SPDX-License-Identifier: GPL-3.0-or-later
// What a step comes to, for checks: the message of the error it raises, and
// the answer of a probe run as another program would run it.
#pragma once

#include <functional>
#include <string>

namespace trassa::testing {

// The message of the sys::RunError that `action` raises, or
// "(nothing raised)".
std::string RaisedMessage(const std::function<void()>& action);

// Runs `probe` in a child process (forked, so it sees this process's files
// and locks as another program of the game would) and returns its answer.
bool InOtherProcess(const std::function<bool()>& probe);

}  // namespace trassa::testing
