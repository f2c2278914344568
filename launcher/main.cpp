// The launcher program: finishes an interrupted records update beside it,
// then opens its window and runs until the window closes or a race starts.
// Without a display the error box says so and the program ends with 1.
#include "launcher/main_form.h"
#include "platform/system/folders.h"
#include "platform/system/locks.h"
#include "platform/system/run_error.h"
#include "platform/ui/application.h"
#include "shared/records_pair.h"

int main() {
  // The launcher ends a race: a race lock handed to it is given back.
  trassa::sys::LeaveRace();
  trassa::ui::App().Initialize();
  bool shown = false;
  // Before anything reads the records pair.
  trassa::sys::RunHandler([] {
    const trassa::shared::RecordsLock lock(trassa::sys::CurrentDir(), trassa::sys::LockKind::Exclusive);
    trassa::shared::RecoverRecordsPair(lock);
  });
  {
    trassa::launcher::TForm1 form1;
    shown = trassa::ui::App().Run(form1);
  }
  trassa::ui::App().Shutdown();
  // A window that could not be opened (no display) has gone to the error box.
  return shown ? 0 : 1;
}
