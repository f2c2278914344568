// SPDX-License-Identifier: GPL-3.0-or-later
// Attacks as they happen on a shared machine: another local account, and a
// guard against a step that would wait for ever.
#pragma once

#include <sys/types.h>

#include <string>

namespace trassa::testing {

// The unprivileged account the attacks run as (nobody).
inline constexpr uid_t kOtherAccount = 65534;

// Whether commands can run as that account: the tests run as root and
// setpriv is there.  Tests that need it skip otherwise.
bool OtherAccountAvailable();

// Runs `shellCommand` through /bin/sh as the other account (setpriv
// --reuid=65534 --regid=65534 --clear-groups) and returns its exit status,
// or -1 when it could not be run.
int RunAsOtherAccount(const std::string& shellCommand);

// Makes the folder and each folder above it up to the root reachable by
// every account (adds the search bit), so the other account can reach the
// folders a test prepared for it.
void OpenPathToOthers(const std::string& folder);

// Ends the test process with SIGALRM when it lives longer than `seconds`
// after construction: a read that waits for ever fails the test instead of
// hanging the run.
class HangGuard {
 public:
  explicit HangGuard(unsigned seconds);
  ~HangGuard();
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;
};

}  // namespace trassa::testing
