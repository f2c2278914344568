// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/file_faults.h"

#include <memory>
#include <mutex>
#include <utility>

namespace trassa::sys {
namespace {

// The hook is shared, not copied, by each step that asks it, so a hook set
// or removed meanwhile never changes under a running call.
constinit std::mutex hookMutex;

std::shared_ptr<const FaultHook>& Hook() {
  static std::shared_ptr<const FaultHook> hook;
  return hook;
}

}  // namespace

bool IsChangingStep(FileStep step) { return step != FileStep::OpenRead && step != FileStep::Read; }

void SetFaultHook(FaultHook hook) {
  auto shared = hook ? std::make_shared<const FaultHook>(std::move(hook)) : nullptr;
  const std::lock_guard lock(hookMutex);
  Hook() = std::move(shared);
}

int AskFaultHook(FileStep step, const std::string& path) {
  std::shared_ptr<const FaultHook> hook;
  {
    const std::lock_guard lock(hookMutex);
    hook = Hook();
  }
  return hook ? (*hook)(step, path) : 0;
}

}  // namespace trassa::sys
