/*
 * Builder calls only collect rows and settings inside the builder, and Build then writes them into
 * DigitWaves[slot], the global array that Doc, Level, Names and the Select helpers also use. A
 * test therefore chains its rows, calls Build, and afterwards selects or edits through the helpers
 * or the returned reference. SetUp must have installed the fake window first, because Build ends
 * with a list refresh that reports to it. Since documents and clipboards are global, they are
 * reset both before and after a test.
 */
#pragma once
// The digital tests' fixture: a clean program with a fake main window and a
// fake digital window, and DocBuilder, which puts a digital document with
// rows, samples and a laid-out view into a slot and makes its window active.
#include "core/Globals.h"
#include "digital/DigitClipboard.h"
#include "digital/DigitListModel.h"
#include "digital/DigitValues.h"
#include "digital/DigitRecords.h"
#include "digital/DigitView.h"
#include "tests/digital/FakeDigitWindow.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <initializer_list>
#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::core;

class DocBuilder {
public:
    explicit DocBuilder(int slot = 0) : slot_(slot) {}

    DocBuilder& Dots(std::int32_t n) { dots_ = n; return *this; }
    DocBuilder& Rate(double r) { rate_ = r; return *this; }
    // A single channel on `bit`.
    DocBuilder& Channel(const std::string& name, int bit) { return Bus(name, {bit}, 0, false, false); }
    // A bus of the listed bits (member 0 first, its most significant bit).
    DocBuilder& Bus(const std::string& name, std::initializer_list<int> bits, int start = 0,
                    bool expanded = false, bool isBus = true) {
        // The explicit vector selects the other overload; passing `bits` on unchanged would call
        // this one again without end.
        return Bus(name, std::vector<int>(bits), start, expanded, isBus);
    }
    DocBuilder& Bus(const std::string& name, const std::vector<int>& bits, int start = 0,
                    bool expanded = false, bool isBus = true) {
        digital::DigitEntryRecord r;
        r.Name = name;
        r.IsBus = isBus;
        r.Expanded = expanded;
        r.StartNumber = start;
        r.Width = static_cast<int>(bits.size());
        int j = 0;
        // The position in the list becomes the member number: {3, 2, 1, 0} puts member 0 on bit 3,
        // so the word 0xA reads as members 1, 0, 1, 0.
        for (int b : bits) r.MemberBits[j++] = static_cast<std::uint8_t>(b);
        r.Length = -1;  // the document's dots unless set
        rows_.push_back(r);
        return *this;
    }
    DocBuilder& Expanded(const std::string& name, std::initializer_list<int> bits, int start = 0) {
        return Bus(name, bits, start, true);
    }
    // Radix and length of the row added last.
    DocBuilder& Radix(int radix) { rows_.back().Radix = radix; return *this; }
    // Needs a row already added, because back() on an empty vector is undefined.
    DocBuilder& Length(std::int32_t n) { rows_.back().Length = n; return *this; }
    // Sample words; the rest stay 0. A word function fills every defined word.
    DocBuilder& Words(std::vector<digital::DigitSampleWord> words) { words_ = std::move(words); return *this; }
    template <typename F>
    DocBuilder& Fill(F wordOfDot) {
        // The function is held by value, so a temporary lambda may be passed, and its result is
        // cast, so it may return a plain int.
        fill_ = [wordOfDot](std::int32_t d) { return static_cast<digital::DigitSampleWord>(wordOfDot(d)); };
        return *this;
    }

    // The returned reference points into DigitWaves, so a second Build for the same slot
    // overwrites the document behind it.
    digital::DigitWaveRecord& Build() {
        using namespace digital;
        DigitWaveRecord& d = DigitWaves[slot_];
        // Starting from a fresh record drops rows and selections of an earlier Build, which lets a
        // test rebuild the slot for each case of a loop.
        d = DigitWaveRecord{};
        d.MaxDots = dots_;
        d.Rate = rate_;
        // List columns count from 1: the name gets 120 px and the value 80 px.
        d.ListColumnWidths = {0, 120, 80};
        d.Zoom = 1.0;
        ResetDigitWave(slot_);
        // One default record stays behind the last row, so a test can append by writing
        // Rows[RowCount] and raising RowCount.
        d.Rows.assign(rows_.size() + 1, DigitEntryRecord{});
        std::int32_t longest = 0;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            DigitEntryRecord r = rows_[i];
            // Resolved here and not in Bus, so Dots may also come after the rows in the chain.
            if (r.Length < 0) r.Length = dots_;
            longest = std::max(longest, r.Length);
            // Channels on bits 0 and 5 with a bus on 1, 2 and 3 give the mask 0b101111 and a
            // channel count of 5.
            for (int j = 0; j < r.Width; ++j) d.ChannelMask |= 1u << r.MemberBits[j];
            d.ChannelCount += r.Width;
            d.Rows[i] = r;
        }
        d.RowCount = static_cast<int>(rows_.size());
        // Must follow the rows and RowCount, as the line numbers depend on which buses are
        // expanded.
        RenumberLines(d);
        d.SampleLength = longest;
        // One zero word follows the longest row: 100 dots give 101 words, and a document without
        // rows still has one.
        d.Samples.assign(static_cast<std::size_t>(longest) + 1, 0);
        for (std::int32_t k = 0; k < longest; ++k) {
            // Listed words win over the fill function, which supplies only the dots after them;
            // words beyond the longest row are dropped.
            if (static_cast<std::size_t>(k) < words_.size()) d.Samples[k] = words_[k];
            else if (fill_) d.Samples[k] = fill_(k);
        }
        DigitSlotUsed[slot_] = true;
        DigitWindowCount = std::max(DigitWindowCount, 1);
        CurrentDigitWave = slot_;
        ApplyVerticalBarRule(slot_);
        // The values come before the list refresh, because the list lines show each row's
        // ValueText.
        ComputeValuesAtCursor(slot_);
        RefreshChannelList(slot_, RefreshWhole, 0);
        return d;
    }

private:
    int slot_;
    std::int32_t dots_ = 100;
    double rate_ = 1000.0;
    std::vector<digital::DigitEntryRecord> rows_;
    std::vector<digital::DigitSampleWord> words_;
    std::function<digital::DigitSampleWord(std::int32_t)> fill_;
};

class DigitTest : public QuillonTest {
protected:
    void SetUp() override {
        QuillonTest::SetUp();
        digital::ResetDigitDocuments();
        digital::ResetDigitClipboards();
        digital::InitDigitDefaults();
        // The constructor registers the fake as the window port, so it has to exist before a test
        // builds a document.
        window = std::make_unique<FakeDigitWindow>();
        EditorMode = 1;
        ui->activeTag = digital::DigitTagBase + 0;
    }
    void TearDown() override {
        // Its destructor sets the port back to null, so the port does not point at a destroyed
        // window during the resets.
        window.reset();
        digital::ResetDigitDocuments();
        digital::ResetDigitClipboards();
        QuillonTest::TearDown();
    }

public:
    // The document of slot 0 after its rows were built.
    digital::DigitWaveRecord& Doc(int slot = 0) { return digital::DigitWaves[slot]; }
    // Fails the test with the first broken invariant of the document.
    static void ExpectSound(int slot = 0) {
        auto fault = digital::ValidateDigitDocument(digital::DigitWaves[slot]);
        // The message dereferences `fault` only when the check fails, which is exactly when it
        // holds a value.
        EXPECT_FALSE(fault.has_value()) << *fault;
    }
    // The names of rows 0..RowCount-1.
    static std::vector<std::string> Names(int slot = 0) {
        std::vector<std::string> out;
        const auto& d = digital::DigitWaves[slot];
        for (int i = 0; i < d.RowCount; ++i) out.push_back(d.Rows[i].Name);
        return out;
    }
    // The level of channel `bit` at `dot`.
    static int Level(int bit, std::int32_t dot, int slot = 0) {
        // Reads the raw sample word and ignores the row's Length, unlike FindDotValue, which shows
        // 0 from Length on.
        return (digital::DigitWaves[slot].Samples[static_cast<std::size_t>(dot)] >> bit) & 1;
    }

    // Selections as the wave picture's rubber band and the list make them.
    void SelectData(int row, std::int32_t from, std::int32_t to, int slot = 0) {
        // Both ends belong to the selection, so 10 to 29 covers 20 dots. Earlier selections stay,
        // so calls for several rows add up.
        digital::DigitEntryRecord& r = digital::DigitWaves[slot].Rows[row];
        r.DataSelected = true;
        r.SelStart = from;
        r.SelEnd = to;
        digital::DigitWaves[slot].HasSelection = true;
        digital::DigitWaves[slot].WaveSelectMode = true;
    }
    void SelectMemberData(int row, int member, std::int32_t from, std::int32_t to, int slot = 0) {
        // `member` is the position within the bus, counted from 0, not the channel's bit.
        digital::DigitEntryRecord& r = digital::DigitWaves[slot].Rows[row];
        r.MemberDataSelected[member] = true;
        r.MemberSelStart[member] = from;
        r.MemberSelEnd[member] = to;
        digital::DigitWaves[slot].HasSelection = true;
        digital::DigitWaves[slot].WaveSelectMode = true;
    }
    void SelectList(int row, int slot = 0) {
        digital::DigitWaves[slot].Rows[row].ListSelected = true;
        digital::DigitWaves[slot].HasSelection = true;
        digital::DigitWaves[slot].ListSelectMode = true;
    }
    void SelectMemberList(int row, int member, int slot = 0) {
        digital::DigitWaves[slot].Rows[row].MemberListSelected[member] = true;
        digital::DigitWaves[slot].HasSelection = true;
        digital::DigitWaves[slot].ListSelectMode = true;
    }

    std::unique_ptr<FakeDigitWindow> window;
};
