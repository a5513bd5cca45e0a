// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of kelvo-cli that live in files of their own; kelvo_cli.cpp lists them.
#pragma once

#include "cli_options.h"

namespace kelvo::cli {

const TCommand& TestCommand();  // cli_test.cpp
const TCommand& TrainCommand(); // cli_train.cpp
const TCommand& TableCommand(); // cli_logic.cpp
const TCommand& SynthCommand(); // cli_logic.cpp
const TCommand& GradeCommand(); // cli_grade.cpp

} // namespace kelvo::cli
