// SPDX-License-Identifier: GPL-3.0-or-later
// An environment variable set for a test's lifetime.
#pragma once

#include <optional>
#include <string>

namespace trassa::testing {

// `name` set to `value` (or unset, with no value) while the object lives;
// afterwards its old value again, or unset when it had none.
class EnvOverride {
 public:
  EnvOverride(std::string name, const std::optional<std::string>& value);
  ~EnvOverride();
  EnvOverride(const EnvOverride&) = delete;
  EnvOverride& operator=(const EnvOverride&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace trassa::testing
