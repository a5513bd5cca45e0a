// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file writer lives in the support library, so that the settings file and the logs share it.
#include "support/file_write.h"
