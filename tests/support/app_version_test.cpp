// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/app_version.h"

#include <gtest/gtest.h>

TEST(AppVersion, FourPartsMatchTheRecordedText) {
    auto V = kelvo::AppVersion();
    std::string Text = std::to_string(V[0]) + "." + std::to_string(V[1]) + "." + std::to_string(V[2]) + "." +
                       std::to_string(V[3]);
    EXPECT_EQ(Text, kelvo::AppVersionString());
}
