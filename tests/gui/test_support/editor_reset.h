// SPDX-License-Identifier: GPL-3.0-or-later
// The one reset every GUI suite calls around its tests.
#pragma once

namespace kelvo::test {

// The editor as the program starts it: nothing picked, the palette placing at its first place.
void ResetEditor();

} // namespace kelvo::test
