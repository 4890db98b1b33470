#pragma once
// The part of an analog editing dialog's model that its form drives: entry
// texts with their change, leave and key rules, the spin buttons with their
// auto-repeat timer, and OK. Each dialog's model derives from it; the form
// (DialogFrame.h) forwards the user's actions here and shows the outcome.
#include "analog_ops/DialogFields.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillon::analog_ops {

// The point-count change of the last standard-wave insertion or resize:
// new length minus replaced length.
extern std::int32_t InsertDelta;

class EditDialogModel : protected FieldTexts {
public:
    virtual ~EditDialogModel() = default;
    const std::string& Text(int field) const { return FieldText(field); }
    // A typed change of a field's text: its change rule.
    virtual void SetText(int field, const std::string& text) { WriteField(field, text); }
    // The key filter: true when the typed character passes.
    virtual bool KeyAllowed(int field, int keyAscii) const;
    // Leaving a field: its full limits.
    virtual void Leave(int field) { (void)field; }
    // What Enter in a field applies before the form runs OK: its leave rule,
    // unless the dialog says otherwise.
    virtual void EnterRule(int field) { Leave(field); }
    // A press on a spin button (button 1 is the left one), a tick of the
    // auto-repeat, the release of any button over a spin button.
    virtual void SpinPress(int target, int button) {
        (void)target;
        (void)button;
    }
    virtual void TimerTick() {}
    void SpinRelease() { TimerEnabled = false; }
    // OK: true when the dialog closes.
    virtual bool Ok() = 0;

    bool TimerEnabled = false;
    int SpinTarget = 0;
    std::int32_t SpinTicks = 0;

protected:
    // The number of a field's text; a text that is no number gives nothing.
    std::optional<double> Number(int field) const;
    void Write(int field, double value, const char* pattern = "0");
    // Starts the auto-repeat for a spin target.
    void StartRepeat(int target) {
        SpinTarget = target;
        SpinTicks = 0;
        TimerEnabled = true;
    }
};

// The slot of the active analog window, made the one commands act on; -1
// when none is active.
int TakeActiveWave();

// A dialog's entry for the command layer and tests: `show` replaces the
// modal form and plays the user on the loaded model; empty restores the form.
template <class Model>
using DialogShow = std::function<void(Model&)>;

}  // namespace quillon::analog_ops
