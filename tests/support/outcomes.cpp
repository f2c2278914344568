// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/outcomes.h"

#include <sys/wait.h>
#include <unistd.h>

#include "platform/system/run_error.h"

namespace trassa::testing {

// Turns what a step does into a value to compare: a caught RunError becomes its text, other
// exceptions pass through, and a forked probe's answer travels back as an exit status.
std::string RaisedMessage(const std::function<void()>& action) {
  try {
    action();
  } catch (const sys::RunError& error) {
    return error.what();
  }
  return "(nothing raised)";
}

bool InOtherProcess(const std::function<bool()>& probe) {
  const pid_t child = ::fork();
  // _exit keeps the child from running the exit handlers it inherited from the test process.
  if (child == 0) ::_exit(probe() ? 0 : 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace trassa::testing
