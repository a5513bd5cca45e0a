// SPDX-License-Identifier: GPL-3.0-or-later
// Shared test fixture and helpers for the core tests.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/model/item.h"
#include "core/model/parallel.h"
#include "core/model/scheme.h"
#include "core/seams/canvas.h"
#include "core/seams/dialogs.h"

namespace kelvo::test {

// Resets every global of the core before and after each test.
void ResetGlobals();
// A file's whole text, bytes as they are (empty when it cannot be read).
std::string ReadAll(const std::filesystem::path& File);
// The current document as its file holds it.
std::string SchemeFileText();

// The core's loops split as SetLoopParts sets them while it lives, then as by default again.
struct TLoopPartsForTest {
    TLoopPartsForTest(unsigned MaxParts, size_t MinPerPart) { SetLoopParts(MaxParts, MinPerPart); }
    ~TLoopPartsForTest() { SetLoopParts(0, 0); }
};

class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetGlobals(); }
    void TearDown() override { ResetGlobals(); }
};

// The same with an empty folder of its own for each test (named after the suite's Prefix, the
// process and the test), removed afterwards.
class CoreFolderTest : public CoreTest {
  protected:
    explicit CoreFolderTest(std::string Prefix) : FPrefix(std::move(Prefix)) {}
    std::filesystem::path Dir;
    void SetUp() override {
        CoreTest::SetUp();
        Dir = std::filesystem::temp_directory_path() /
              (FPrefix + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(Dir);
        std::filesystem::create_directories(Dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(Dir);
        CoreTest::TearDown();
    }

  private:
    std::string FPrefix;
};

// Records every primitive as a line of text, e.g. "Line 0,0-10,10 pen=255/1".
class TRecordingCanvas : public TCanvas {
  public:
    std::vector<std::string> Calls;
    void Line(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;
    void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;
    void Ellipse(int32_t CX, int32_t CY, int32_t RX, int32_t RY) override;
    void Polygon(const std::vector<TPoint>& Points) override;
    void TextOut(int32_t X, int32_t Y, const std::string& Text) override;
    int32_t TextWidth(const std::string& Text) override;
    int32_t TextHeight(const std::string& Text) override;
    // Calls that start with Prefix.
    std::vector<std::string> Matching(const std::string& Prefix) const;
};

// Answers YesNo from a script (No when the script is empty) and records every message.
class TScriptedDialogs : public TDialogs {
  public:
    std::deque<int> Answers;
    std::vector<std::string> Errors;
    std::vector<std::string> Questions;
    void ShowError(const std::string& S) override { Errors.push_back(S); }
    int YesNo(const std::string& S) override;
};

// Installs a TScriptedDialogs for the lifetime of the object.
class TDialogsScope {
  public:
    TDialogsScope() { SetDialogs(&D); }
    ~TDialogsScope() { SetDialogs(nullptr); }
    TScriptedDialogs D;
};

// A 40 x 50 inverter with a configurable number of pins, defined only for the tests.
class TTestInverter : public TItem {
  public:
    explicit TTestInverter(int Inputs = 1, int Outputs = 1);
    std::string ItemType() const override { return "TTestInverter"; }
    void Draw(TCanvas& Canvas) override;
    int32_t Width(TCanvas&) override { return 40; }
    int32_t Height(TCanvas&) override { return 50; }
    TProcessState Calculate() override;
    std::string AsString() override;
    int Calculations = 0;
};

// Passes input 0 to output 0 unchanged; looked through like a node.
class TTestPass : public TItem {
  public:
    TTestPass();
    std::string ItemType() const override { return "TTestPass"; }
    int32_t Layer() const override { return LTNodes; }
    void Draw(TCanvas&) override {}
    int32_t Width(TCanvas&) override { return 6; }
    int32_t Height(TCanvas&) override { return 6; }
    TProcessState Calculate() override;
    std::string AsString() override;
};

// Links output FromOutp of From to input ToInp of To directly (no wire), symmetrically.
void Link(int32_t From, int32_t FromOutp, int32_t To, int32_t ToInp);
// Adds a wire element between two pins, with symmetric links; answers its index.
int32_t Wire(int32_t From, int32_t FromOutp, int32_t To, int32_t ToInp);
// Every element's record, one per element, in index order.
std::vector<std::string> Records();
// Checks that every link is symmetric; answers a description of the first fault, or "".
std::string LinkFault();

} // namespace kelvo::test
