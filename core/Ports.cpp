#include "core/Ports.h"

namespace {
class NullControlPort final : public ControlPort {
public:
    void SetEnabled(const std::string&, bool) override {}
    void SetVisible(const std::string&, bool) override {}
    void SetCaption(const std::string&, const std::string&) override {}
    void SetFace(const std::string&, int) override {}
    void SetText(const std::string&, const std::string&) override {}
    void SetToolTip(const std::string&, const std::string&) override {}
    void SetChecked(const std::string&, bool) override {}
    int ActiveChildTag() const override { return -1; }
};

NullControlPort nullPort;
ControlPort* installed = &nullPort;
}  // namespace

ControlPort& Ui() { return *installed; }
void SetUi(ControlPort* port) { installed = port ? port : &nullPort; }

std::string Indexed(const std::string& name, int index) {
    return name + "(" + std::to_string(index) + ")";
}

WindowHooks& Hooks() {
    static WindowHooks hooks;
    return hooks;
}

namespace hooks {
void RedrawAnalogWave(int slot, bool fullRedraw) {
    if (Hooks().RedrawAnalogWave) Hooks().RedrawAnalogWave(slot, fullRedraw);
}
void RefreshAnalogToolbar() {
    if (Hooks().RefreshAnalogToolbar) Hooks().RefreshAnalogToolbar();
}
void EnableInsertTools() {
    if (Hooks().EnableInsertTools) Hooks().EnableInsertTools();
}
void SwitchEditorMode(int mode) {
    if (Hooks().SwitchEditorMode) Hooks().SwitchEditorMode(mode);
}
void UpdateViewButtons() {
    if (Hooks().UpdateViewButtons) Hooks().UpdateViewButtons();
}
bool LinkConnected() { return Hooks().LinkConnected ? Hooks().LinkConnected() : false; }
void UpdateInfoPanel(int slot) {
    if (Hooks().UpdateInfoPanel) Hooks().UpdateInfoPanel(slot);
}
std::vector<int> OpenDigitSlots() {
    return Hooks().OpenDigitSlots ? Hooks().OpenDigitSlots() : std::vector<int>{};
}
int DigitRowCount(int digitSlot) {
    return Hooks().DigitRowCount ? Hooks().DigitRowCount(digitSlot) : 0;
}
void RefreshDigitStatusBar(int digitSlot) {
    if (Hooks().RefreshDigitStatusBar) Hooks().RefreshDigitStatusBar(digitSlot);
}
void SetDigitListHeaders(int digitSlot, const std::string& nameHeader,
                         const std::string& valueHeader) {
    if (Hooks().SetDigitListHeaders) Hooks().SetDigitListHeaders(digitSlot, nameHeader, valueHeader);
}
void AnalogPlotSize(int slot, int& width, int& height) {
    width = height = 0;
    if (Hooks().AnalogPlotSize) Hooks().AnalogPlotSize(slot, width, height);
}
bool SaveAnalogWave(int slot) {
    return Hooks().SaveAnalogWave ? Hooks().SaveAnalogWave(slot) : false;
}
bool ImportScopeWaveFile(std::vector<double>& levels, double& period, double& vpp) {
    return Hooks().ImportScopeWaveFile ? Hooks().ImportScopeWaveFile(levels, period, vpp) : false;
}
void UpdateDigitToolbar() {
    if (Hooks().UpdateDigitToolbar) Hooks().UpdateDigitToolbar();
}
void ShowPropertyDialog(bool modify) {
    if (Hooks().ShowPropertyDialog) Hooks().ShowPropertyDialog(modify);
}
void ShowStandardWaveDialog() {
    if (Hooks().ShowStandardWaveDialog) Hooks().ShowStandardWaveDialog();
}
void ShowResizeDialog() {
    if (Hooks().ShowResizeDialog) Hooks().ShowResizeDialog();
}
void SetPlotPointer(int slot, int pointer) {
    if (Hooks().SetPlotPointer) Hooks().SetPlotPointer(slot, pointer);
}
void PrintAnalogWave(bool preview) {
    if (Hooks().PrintAnalogWave) Hooks().PrintAnalogWave(preview);
}
void PrintDigitWave(bool preview) {
    if (Hooks().PrintDigitWave) Hooks().PrintDigitWave(preview);
}
}  // namespace hooks
