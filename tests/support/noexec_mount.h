// SPDX-License-Identifier: GPL-3.0-or-later
// A file system on which programs may not run, for the tests of what the
// game does then.
#pragma once

#include <string>

namespace trassa::testing {

// A small tmpfs mounted noexec over an existing folder while the object
// lives, where this process may mount (root may); unmounted at the end.
class NoExecMount {
 public:
  explicit NoExecMount(std::string folder);
  ~NoExecMount();
  NoExecMount(const NoExecMount&) = delete;
  NoExecMount& operator=(const NoExecMount&) = delete;

  bool Mounted() const { return mounted_; }
  // Why it is not mounted, for the test's skip message.
  const std::string& WhyNot() const { return whyNot_; }

 private:
  std::string folder_;
  bool mounted_ = false;
  std::string whyNot_;
};

}  // namespace trassa::testing
