// The fixture of the read-back tests: an instrument that takes long waves
// (NornC limits), the simulator restarted over USB with a case's faults,
// and the message boxes collected from then on.
#pragma once

#include "core/Globals.h"
#include "digital/DigitRecords.h"
#include "link/LinkState.h"
#include "platform/MessageBox.h"
#include "tests/link/LinkFixture.h"

#include <filesystem>
#include <string>
#include <vector>

class ReadBackFixture : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        quillon::digital::ResetDigitDocuments();
        quillon::core::InstrumentType = quillon::core::InstrumentNornC;
        quillon::core::ApplyInstrumentLimits();
    }
    void TearDown() override {
        if (collecting_) quillon::platform::SetMessageResponder(previous_);
        quillon::digital::ResetDigitDocuments();
        LinkTest::TearDown();
    }

    // The simulator restarted with `args` and connected over USB; the
    // message boxes from here on are collected.
    void Restart(const std::vector<std::string>& args) {
        sim.Stop();
        std::filesystem::remove_all(TempFolder() + "/sim");
        quillon::link::ResetLinkState();
        StartSim(false, args);
        ConnectOk();
        boxes.clear();
        if (collecting_) return;
        collecting_ = true;
        previous_ = quillon::platform::SetMessageResponder([this](const quillon::platform::MessageRequest& r) {
            boxes.push_back(r.text);
            return quillon::platform::MsgAnswer::Ok;
        });
    }

    std::vector<std::string> boxes;

private:
    quillon::platform::MessageResponder previous_;
    bool collecting_ = false;
};
