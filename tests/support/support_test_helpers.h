// SPDX-License-Identifier: GPL-3.0-or-later
// Temporary folder, a settable clock and a clean log state for the support tests.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/ini.h"
#include "support/log_files.h"

namespace kelvo::test {

// Sets or unsets an environment variable for the life of the guard.
class TEnvGuard {
  public:
    TEnvGuard(const char* Name, const std::optional<std::string>& Value) : FName(Name) {
        if (const char* Old = std::getenv(Name)) FOld = Old;
        Set(Value);
    }
    ~TEnvGuard() { Set(FOld); }
    TEnvGuard(const TEnvGuard&) = delete;
    TEnvGuard& operator=(const TEnvGuard&) = delete;
    void Set(const std::optional<std::string>& Value) {
        if (Value)
            ::setenv(FName, Value->c_str(), 1);
        else
            ::unsetenv(FName);
    }

  private:
    const char* FName;
    std::optional<std::string> FOld;
};

class SupportTest : public ::testing::Test {
  protected:
    std::filesystem::path Dir;
    std::optional<TEnvGuard> ConfigHome;
    TDateTime Clock = EncodeDateTime(2025, 12, 14, 13, 20, 1, 123);

    void SetUp() override {
        ResetLogFiles();
        const auto* Info = ::testing::UnitTest::GetInstance()->current_test_info();
        Dir = std::filesystem::temp_directory_path() / ("kelvo-support-" + std::to_string(::getpid()) + "-" +
                                                        Info->test_suite_name() + "-" + Info->name());
        std::filesystem::remove_all(Dir);
        std::filesystem::create_directories(Dir);
        SetExecutablePath((Dir / "prog").string());
        SetNowFunction([this] { return Clock; });
        // The user's own settings never reach a test.
        ConfigHome.emplace("XDG_CONFIG_HOME", (Dir / "config").string());
    }
    void TearDown() override {
        ResetLogFiles();
        ConfigHome.reset();
        std::error_code Ec;
        std::filesystem::remove_all(Dir, Ec);
    }
    void Advance(int MilliSeconds) { Clock += MilliSeconds / 86400000.0; }

    static void WriteFile(const std::filesystem::path& P, const std::string& Text) {
        std::filesystem::create_directories(P.parent_path());
        std::ofstream(P, std::ios::binary) << Text;
    }
    static std::string ReadFile(const std::filesystem::path& P) {
        std::ifstream In(P, std::ios::binary);
        std::ostringstream S;
        S << In.rdbuf();
        return S.str();
    }
    static std::vector<std::string> ReadLines(const std::filesystem::path& P) {
        std::vector<std::string> Lines;
        std::ifstream In(P, std::ios::binary);
        for (std::string L; std::getline(In, L);)
            Lines.push_back(L);
        return Lines;
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> Names;
        for (const auto& E : std::filesystem::directory_iterator(Dir))
            Names.push_back(E.path().filename().string());
        std::sort(Names.begin(), Names.end());
        return Names;
    }
    // Lines of this run's log after the header.
    std::vector<std::string> LogBody() const {
        auto Lines = ReadLines(LogFilePath);
        if (!Lines.empty()) Lines.erase(Lines.begin());
        return Lines;
    }
};

} // namespace kelvo::test
