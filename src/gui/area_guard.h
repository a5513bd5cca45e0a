// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the area index honest in the editor: any input that may edit the scheme counts as a
// change of its geometry before it is handled.
#pragma once

namespace kelvo {

// Installs the application-wide filter once; later calls do nothing.
void InstallAreaGuard();

} // namespace kelvo
