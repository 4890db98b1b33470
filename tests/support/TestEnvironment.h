#pragma once
// A clean program state for each test: documents, globals and hooks reset,
// settings in a temporary folder, instant sleeps, a fake main window and
// scripted message boxes.
#include "core/AnalogWave.h"
#include "tests/support/FakeUi.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace quillon;
using namespace quillon::core;

class QuillonTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string TempFolder() const { return tempFolder_; }

    // An analog window open and active in the slot, its wave holding `dots`
    // defined points of `maxDots`.
    AnalogWaveRecord& OpenWindow(int slot, int dots, int maxDots = 100);

    std::unique_ptr<FakeUi> ui;
    std::unique_ptr<ScriptedMessages> messages;

private:
    std::string tempFolder_;
};

// Resets every process-wide state that tests touch.
void ResetProgramState();
