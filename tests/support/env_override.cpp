// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/env_override.h"

#include <cstdlib>

namespace trassa::testing {

// Copies the old value before the change, since setenv may invalidate getenv's pointer. Overrides
// of the same name must end in reverse order to restore it.
EnvOverride::EnvOverride(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
  if (const char* old = std::getenv(name_.c_str())) old_ = old;
  if (value)
    ::setenv(name_.c_str(), value->c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

EnvOverride::~EnvOverride() {
  if (old_)
    ::setenv(name_.c_str(), old_->c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

}  // namespace trassa::testing
