// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panels' contents, built on the launcher's form (see main_form.h).
namespace trassa::launcher {

class TForm1;

// Called once by TForm1's constructor, before FormCreate.
void BuildPanelContents(TForm1& form);

}  // namespace trassa::launcher
