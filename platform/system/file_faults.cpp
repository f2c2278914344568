// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/file_faults.h"

#include <utility>

namespace trassa::sys {
namespace {

FaultHook& Hook() {
  static FaultHook hook;
  return hook;
}

}  // namespace

bool IsChangingStep(FileStep step) { return step != FileStep::OpenRead && step != FileStep::Read; }

void SetFaultHook(FaultHook hook) { Hook() = std::move(hook); }

int AskFaultHook(FileStep step, const std::string& path) {
  if (!Hook()) return 0;
  return Hook()(step, path);
}

}  // namespace trassa::sys
