#pragma once
// The Insert Node or Bus dialog (`InsertNodeFrm`) as data. Three modes,
// chosen by InsertNodeBusMode and InsertNodePropertyMode: insert a new
// channel or bus on the lowest free channel bits, assemble the rows picked
// in the channel list into one bus, or change the picked row (name, radix,
// width, start number) or, with several rows picked, only their radix.
#include "digital/DigitRecords.h"
#include "digital/ValueFields.h"

#include <array>
#include <string>

namespace quillon::digital {

enum InsertNodeField : int { NodeName = 0, NodeWidth = 1, NodeStart = 2, NodeFieldCount = 3 };

enum class InsertNodeMode { Insert, AssembleBus, Properties };

// A row counts as picked when it is list-selected or is an expanded bus
// with a list-selected member line.
bool RowPicked(const DigitEntryRecord& row);

class InsertNodeModel {
public:
    // Form_Load for the mode the flags choose; false without an active
    // digital window.
    bool Load();
    // Form_Unload: both mode flags cleared.
    void Unload();
    InsertNodeMode Mode() const { return mode_; }
    int Slot() const { return slot_; }
    bool MultiRowProperty() const { return multiRow_; }

    const std::string& Text(int field) const { return texts_[static_cast<std::size_t>(field)]; }
    void SetText(int field, const std::string& text);
    bool FieldEnabled(int field) const { return enabled_[static_cast<std::size_t>(field)]; }
    // The width field shows the sum of the assembled widths in the disabled
    // text colour in bus mode.
    bool WidthGreyText() const { return mode_ == InsertNodeMode::AssembleBus; }
    bool KeyAllowed(int field, int keyAscii) const;
    bool CharAllowed(int field, char32_t c) const;
    void LeaveWidth();
    DialogOutcome EnterInField(int field);

    int Radix() const { return radix_; }
    void SelectRadix(int radix) {
        if (radix >= 0 && radix <= 3) radix_ = radix;
    }

    DialogOutcome Ok();
    bool Applied() const { return applied_; }

private:
    DialogOutcome OkAssemble(const std::string& name, int start);
    DialogOutcome OkMultiRow();
    DialogOutcome OkProperties(const std::string& name, int width, int start);
    DialogOutcome OkInsert(const std::string& name, int width, int start);
    bool NameTaken(const std::string& name, bool skipPicked) const;

    std::array<std::string, NodeFieldCount> texts_;
    std::array<bool, NodeFieldCount> enabled_{true, true, true};
    InsertNodeMode mode_ = InsertNodeMode::Insert;
    int radix_ = 0;
    int slot_ = 0;
    bool multiRow_ = false;
    bool loading_ = false;
    bool applied_ = false;
};

InsertNodeModel& SharedInsertNodeModel();

// The overflow refusal: "The number of channel overflow,can input number is
// <n>, Please input again!".
DialogOutcome RefuseChannelOverflow(int number);

}  // namespace quillon::digital
