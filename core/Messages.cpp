/*
 * Turns a message number into text in the current language and puts it on the status label that
 * belongs to the number. MessageText adds the language's offset to the number and StringTableText
 * takes the id apart again to find the table entry, so the two must keep the same arithmetic. The
 * Show routines look up text and label separately and set a caption only when there is a label.
 * LanguageIndex is read on each call, so a change of language takes effect with the next one. The
 * longer questions and refusals are built directly, without a number.
 */
#include "core/Messages.h"

#include "core/Globals.h"
#include "core/Ports.h"

#include <map>
#include <string>

namespace quillon::core {

namespace {
// Both pointers refer to string literals, so an entry owns nothing and its texts last as long as
// the program.
struct Entry {
    const char* chinese;
    const char* english;  // null: no English text
};

// Built on the first call and shared afterwards. The numbers have gaps, 28 to 49 for instance, so
// a lookup must allow for a miss.
const std::map<int, Entry>& Table() {
    static const std::map<int, Entry> table = {
        {1, {"用户选择易失性存储器后，无须指定波形名称直接将波形保存到易失性存储器中；选择非易失性存储器后，须指定波形的存储位置以及波形名称，若存储空间已满，需要先删除一个已存储的任意波形，然后进行存储。", nullptr}},
        {2, {"存储空间已满，请先删除一个已存储的任意波形，然后进行存储。", nullptr}},
        {3, {"用户对永久性和内置的任意波形只能进行激活操作，对于用户编辑的任意波形可执行删除和重命名操作。此外，用户也不能对当前的可编辑任意波形进行重命名和删除操作，此种情况下，用户可先激活其他波形作为当前波形，再执行删除和重命名操作。", nullptr}},
        {4, {"手动编辑指定点数值", "Edit appointed value manually"}},
        {5, {"手动输入直线", "Enter the straight line manually"}},
        {6, {"单击鼠标右键以退出绘图区域", "Right click the mouse to exit from the drawing area"}},
        {7, {"手动绘线模式", "Hand draw line mode"}},
        {8, {"选择波形数据", "Select waveform data"}},
        {9, {"空闲工作模式", "Idle work mode"}},
        {10, {"光标跟随模式", "Cursor track mode"}},
        {11, {"手动输入水平缩放的起点和终点", "Enter the start and end point of horizontal zoom manually"}},
        {12, {"手动输入垂直缩放的起点和终点", "Enter the start and end point of vertical zoom manually"}},
        {13, {"手动输入区域缩放的起点和终点", "Enter the start and end point of zoom "}},
        {14, {"手动输入中心缩放点的位置", "Enter the point of center zoom manually"}},
        {15, {"波形名称最大长度12个字符", "The length of waveform name is not larger 12 characters."}},
        {16, {"波形名称首字母必须是\"A\"-\"Z\"，或者\"_\"", "The first character of waveform name must be \"A\"-\"Z\", or \"_\"."}},
        {17, {"不能命名为特殊名称", "Can't be named the special name."}},
        {18, {"传送的任意波形点数不能为0点", "The waveform to be sent must be larger than zero dot."}},
        {19, {"仪器可存储的任意波形最大点数为", "Equipment can be stored in any form for the most points is"}},
        {20, {"    通讯失败!", "The communication fails!"}},
        {21, {"输入名称为空，请重新输入", "Input the name as being empty, please input again."}},
        {22, {"存储器已满，请先删除再存储", "The memory has been already full, please delete first and then store."}},
        {23, {"是否覆盖原有波形？", "Cover the original waveform?"}},
        {24, {"输入不能为空！", "It can't be empty to input! "}},
        {25, {"请先连接仪器！", "Please connect instrument first!"}},
        {26, {"请新建模拟波形文件", "Please create a new analog waveform file"}},
        {27, {"此任意波形数据过大将覆盖其它存储位置，是否继续？", "This arb data will cover other of memory position,whether continue?"}},
        {50, {"请新建数字波形文件", "Create a new file"}},
        {51, {"手动查找指定点数值", "Find appointed value manually"}},
    };
    return table;
}
}  // namespace

// Each language has a block of 200 ids, the first starting at 100: message 9 is 109 at index 0 and
// 309 at index 1. A number of 200 or more would run into the next block.
int MessageResId(int n) { return LanguageIndex * 200 + 100 + n; }

// Undoes MessageResId: 309 gives language (309 - 100) / 200 = 1 and message 309 - 100 - 200 = 9.
std::string StringTableText(int id) {
    int language = (id - 100) / 200;
    int n = id - 100 - language * 200;
    // Integer division rounds toward zero, so an id of 50 would still give language 0; hence the
    // test of the id itself.
    if (id < 100 || language < 0 || language > 1) return {};
    auto it = Table().find(n);
    if (it == Table().end()) return {};
    const char* text = language == 0 ? it->second.chinese : it->second.english;
    // Messages 1 to 3 have a null English text, from which a string must not be built; they come
    // back empty.
    return text ? std::string(text) : std::string();
}

std::string MessageText(int n) { return StringTableText(MessageResId(n)); }

// An index other than LanguageChinese gives English here, while a table lookup gives empty text
// for an index outside 0 and 1.
std::string NoWaveDataText() {
    return LanguageIndex == LanguageChinese ? "没有可用的波形数据" : "No usable waveform data";
}

std::string EmptyValueText() {
    return LanguageIndex == LanguageChinese ? "  输入为空，请重新输入!"
                                            : "You have input the empty value , Please input again!";
}

std::string CutPointsQuestion(long long count) {
    const std::string n = std::to_string(count);
    if (LanguageIndex == LanguageChinese)
        return "缩短波形将删除最后 " + n + " 个已定义的点，且不能撤销。是否继续？";
    if (count == 1) return "Shortening the wave cuts its last defined point, which cannot be undone. Continue?";
    return "Shortening the wave cuts its last " + n + " defined points, which cannot be undone. Continue?";
}

std::string DiscardPatternQuestion(int rows, long long dots) {
    const std::string r = std::to_string(rows), n = std::to_string(dots);
    if (LanguageIndex == LanguageChinese) {
        const std::string what = dots > 0 ? r + " 行及 " + n + " 个点的数据" : r + " 行";
        return "新的属性将清空该数字波形：其 " + what + "将被删除，且不能撤销。是否继续？";
    }
    // One row without dots reads "1 row"; two rows with one dot read "2 rows and 1 dot of data".
    std::string what = r + (rows == 1 ? " row" : " rows");
    if (dots > 0) what += " and " + n + (dots == 1 ? " dot" : " dots") + " of data";
    return "The new properties empty the pattern: its " + what +
           " will be discarded, which cannot be undone. Continue?";
}

// Five numbers share lblIdleMessage, so the latest of them replaces the one shown before. An
// unlisted number gives an empty name, which makes ShowAnalogStatusMessage write nothing.
std::string AnalogStatusLabelFor(int n) {
    switch (n) {
        case 4: return "lblEditDotMessage";
        case 5: return "lbLineDrawEnterMessage";
        case 6: case 7: case 9: case 10: case 26: return "lblIdleMessage";
        case 8: return "lblSelectDataMessage";
        case 11: return "lblZoomHMessage";
        case 12: return "lblZoomVMessage";
        case 13: return "lblZoomHVMessage";
        case 14: return "lblZoomCenterMessage";
        default: return {};
    }
}

// Differs from the analog mapping: 4 shares a label with 51 here, and 6, 7 and 10 have none.
std::string DigitalStatusLabelFor(int n) {
    switch (n) {
        case 4: case 51: return "lblFind_Edit_Message";
        case 8: return "lblSelectDataMessage";
        case 9: case 50: return "lblDigitIdleMessage";
        default: return {};
    }
}

void ShowAnalogStatusMessage(int n) {
    std::string text = MessageText(n);
    std::string label = AnalogStatusLabelFor(n);
    if (!label.empty()) Ui().SetCaption(label, text);
}

void ShowDigitalStatusMessage(int n) {
    std::string text = MessageText(n);
    std::string label = DigitalStatusLabelFor(n);
    if (!label.empty()) Ui().SetCaption(label, text);
}

}  // namespace quillon::core
