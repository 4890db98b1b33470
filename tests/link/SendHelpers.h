#pragma once
// What the analog and the digital send tests share: a document sent to
// volatile memory as the send dialog's Save does it, the messages of one
// kind among those written, a one-channel clock pattern in the first
// digital slot, and the text a captioned form control shows.
#include "digital/DigitRecords.h"
#include "link/LinkState.h"
#include "platform/AresButton.h"

#include <QLabel>
#include <QRadioButton>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Loads a send model of either kind over the active document, chooses
// volatile memory and saves: success when it loaded and the send went
// through.
template <class SendModel>
::testing::AssertionResult SendToVolatile() {
    SendModel model;
    if (!model.Load()) return ::testing::AssertionFailure() << "the send dialog found no active document";
    model.OptionSave_Click(false);
    model.Save();
    if (quillon::link::CommError) return ::testing::AssertionFailure() << "the send failed";
    return ::testing::AssertionSuccess();
}

// The messages among `written` that begin with `head`, in their order.
inline std::vector<std::string> MessagesStartingWith(const std::vector<std::string>& written, std::string_view head) {
    std::vector<std::string> found;
    for (const std::string& m : written)
        if (m.rfind(head, 0) == 0) found.push_back(m);
    return found;
}

// A pattern of one channel, CLK, `dots` long with every word 1, in digital
// slot 0: the slot marked used and its window counted.
inline quillon::digital::DigitWaveRecord& OpenClockPattern(std::int32_t dots) {
    quillon::digital::DigitWaveRecord& d = quillon::digital::DigitWaves[0];
    d.MaxDots = dots;
    d.Rate = 1000;
    d.Rows.assign(2, quillon::digital::DigitEntryRecord{});
    d.Rows[0].Name = "CLK";
    d.Rows[0].Width = 1;
    d.Rows[0].Length = dots;
    d.RowCount = 1;
    d.ChannelCount = 1;
    d.ChannelMask = 1;
    d.SampleLength = dots;
    d.Samples.assign(static_cast<std::size_t>(dots) + 1, 1);
    quillon::digital::DigitSlotUsed[0] = true;
    quillon::digital::DigitWindowCount = 1;
    return d;
}

// The text a captioned control of a form shows.
inline QString Shown(QWidget& form, std::string_view control) {
    const QString name = QString::fromUtf8(control.data(), static_cast<int>(control.size()));
    if (auto* b = form.findChild<quillon::platform::AresButton*>(name)) return b->caption();
    if (auto* o = form.findChild<QRadioButton*>(name)) return o->text();
    if (auto* l = form.findChild<QLabel*>(name)) return l->text();
    return "<missing>";
}
