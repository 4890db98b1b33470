/*
 * Tracks the progress of a running exchange in state shared by the whole program and passes it to
 * an installed window. Nested TransferProgress objects share one status and one depth count: the
 * outermost opens and closes the window, and each Step or Count overwrites the status and
 * publishes it. The same depth bounds an action, within which a failure is noted once. Nothing
 * here locks, so these calls belong on one thread.
 */
#include "link/TransferProgress.h"

#include <utility>

namespace quillon::link {

namespace {
// Not owned: whoever installs a window keeps it alive while it is installed or open.
TransferWindow* window = nullptr;
TransferWindow* openWindow = nullptr;  // the side the outermost progress opened
int depth = 0;
TransferStatus current;
bool failureTold = false;  // in the running action

void Publish() {
    if (openWindow) openWindow->Show(current);
}
}  // namespace

std::string TransferStepText(const TransferStatus& s, int language) {
    const bool en = language != 0;
    const std::string& n = s.name;
    switch (s.step) {
        case TransferStep::Connecting: return en ? "Connecting to the instrument" : "正在连接仪器";
        case TransferStep::Disconnecting: return en ? "Disconnecting from the instrument" : "正在断开与仪器的连接";
        case TransferStep::ReadingList:
            return en ? "Reading the instrument's list of stored waves" : "正在读取仪器中存储的波形列表";
        case TransferStep::SendingWave: return en ? "Sending the wave to the instrument" : "正在向仪器发送波形";
        case TransferStep::SendingPattern:
            return en ? "Sending the pattern to the instrument" : "正在向仪器发送数字波形";
        case TransferStep::StoringWave:
            return en ? "Storing the wave in the instrument as " + n : "正在将波形存入仪器，名称 " + n;
        case TransferStep::StoringPattern:
            return en ? "Storing the pattern in the instrument as " + n : "正在将数字波形存入仪器，名称 " + n;
        case TransferStep::Activating: return en ? "Switching the output to " + n : "正在将输出切换到 " + n;
        case TransferStep::Deleting: return en ? "Deleting " + n + " in the instrument" : "正在删除仪器中的 " + n;
        case TransferStep::Renaming: return en ? "Renaming " + n + " in the instrument" : "正在重命名仪器中的 " + n;
        case TransferStep::AskingLength:
            return en ? "Asking the instrument for the length of " + n : "正在向仪器查询 " + n + " 的长度";
        case TransferStep::ReadingWave: return en ? "Reading " + n + " from the instrument" : "正在从仪器读取 " + n;
        case TransferStep::ReadingSettings:
            return en ? "Reading the output settings of the instrument" : "正在读取仪器的输出设置";
    }
    return {};
}

std::string TransferCountText(const TransferStatus& s, int language) {
    const bool en = language != 0;
    const std::string k = std::to_string(s.done), n = std::to_string(s.total);
    switch (s.unit) {
        case TransferUnit::None: return {};
        case TransferUnit::Lines:
            if (s.total <= 0) return en ? "Line " + k : "第 " + k + " 行";
            return en ? "Line " + k + " of " + n : "第 " + k + " 行，共 " + n + " 行";
        case TransferUnit::Blocks:
            if (s.total <= 0) return en ? "Block " + k : "第 " + k + " 块";
            return en ? "Block " + k + " of " + n : "第 " + k + " 块，共 " + n + " 块";
    }
    return {};
}

void SetTransferWindow(TransferWindow* w) { window = w; }
TransferWindow* CurrentTransferWindow() { return window; }

// Only the outermost object clears the failure note and opens the window. It latches the installed
// window in openWindow, so a SetTransferWindow during the exchange takes effect with the next one
// and Close reaches the window that was opened. Step comes last because Publish needs openWindow.
TransferProgress::TransferProgress(TransferStep step, std::string name) {
    if (depth++ == 0) {
        failureTold = false;
        openWindow = window;
        if (openWindow) openWindow->Open();
    }
    Step(step, std::move(name));
}

// The end of an inner object restores nothing: its last step stays shown until the outer one calls
// Step or Count. The outermost resets all shared state before Close, so whatever Close sets off
// already finds no exchange running.
TransferProgress::~TransferProgress() {
    if (--depth > 0) return;
    TransferWindow* w = std::exchange(openWindow, nullptr);
    current = TransferStatus{};
    failureTold = false;
    if (w) w->Close();
}

void TransferProgress::Step(TransferStep step, std::string name) {
    current.step = step;
    current.name = std::move(name);
    // A new step drops the previous step's count, which would otherwise be shown beside the new
    // text.
    current.unit = TransferUnit::None;
    current.done = current.total = 0;
    Publish();
}

void TransferProgress::Count(TransferUnit unit, int done, int total) {
    current.unit = unit;
    current.done = done;
    current.total = total;
    Publish();
}

bool TransferRunning() { return depth > 0; }
TransferStatus CurrentTransferStatus() { return current; }

bool ActionFailureTold() { return depth > 0 && failureTold; }
void NoteActionFailureTold() {
    // Outside an action the note is dropped, as no destructor would come to clear it.
    if (depth > 0) failureTold = true;
}

}  // namespace quillon::link
