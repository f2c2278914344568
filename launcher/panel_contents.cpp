// SPDX-License-Identifier: GPL-3.0-or-later
// The contents of the four panels that the launcher's menu opens.
#include "launcher/panel_contents.h"

#include <memory>

#include "launcher/about_help.h"
#include "launcher/main_form.h"
#include "launcher/name_card.h"
#include "launcher/records_view.h"

namespace trassa::launcher {

// Builds three parts on the form and points its four menu handlers at them, help and about sharing
// one object.
void BuildPanelContents(TForm1& form) {
  auto card = std::make_unique<NameCard>(form);
  auto records = std::make_unique<RecordsView>(form);
  auto about = std::make_unique<AboutHelp>(form);
  // The raw pointers are taken before the moves below, which leave the unique_ptrs null; the
  // objects stay where they are, so the captured addresses still hold.
  form.menu.openNameCard = [p = card.get()] { p->BBut4Click(); };
  form.menu.openRecords = [p = records.get()] { p->BBut5Click(); };
  form.menu.openHelp = [p = about.get()] { p->BBut6Click(); };
  form.menu.openAbout = [p = about.get()] { p->BBut7Click(); };
  form.AddPart(std::move(card));
  form.AddPart(std::move(records));
  form.AddPart(std::move(about));
}

}  // namespace trassa::launcher
