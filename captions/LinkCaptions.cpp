/*
 * Holds the two-language texts of six dialogs as constant rows and hands each set out as a
 * CaptionTable. A row names a control, the property that receives the text, the English text and
 * the Chinese text. Each accessor pairs one row array with a description and a form name. The form
 * name matters because control names repeat: ComSetTitlelab occurs on both CommunicateSettingFrm
 * and InstrumentSelFrm, with different texts.
 */
#include "captions/LinkCaptions.h"

namespace quillon::captions {

namespace {
using P = CaptionProperty;

// The labels take their text through P::Caption and the two buttons through P::Text, so a new row
// must use the property that fits its control.
constexpr CaptionRow kCommunicationRows[] = {
    {"ComSetTitlelab", P::Caption, "Communication", "通信设置"},
    {"lblTitleIOSelect", P::Caption, "I/O", "I/O选择"},
    {"lblTitleUsbDevice", P::Caption, "USB Setting", "USB设置"},
    {"lblUsbDevice", P::Caption, "Device", "设备号"},
    {"lblTitleRS232", P::Caption, "RS232 Setting", "RS232设置"},
    {"lblComPort", P::Caption, "Port", "端口"},
    {"lblSerialDevice", P::Caption, "Device", "设备"},
    {"lblHand", P::Caption, "Hand Shake", "握手信号"},
    {"lblbaud", P::Caption, "Baud", "波特率"},
    {"lblParity", P::Caption, "Parity", "校验/数据位"},
    {"OkAresBtn", P::Text, "Ok", "确定"},
    {"CancelAresBtn", P::Text, "Cancel", "取消"},
};

// Shares three control names with kCommunicationRows; the confirming button differs in case, "OK"
// here and "Ok" there.
constexpr CaptionRow kInstrumentRows[] = {
    {"ComSetTitlelab", P::Caption, "Instrument Selection", "仪器选择"},
    {"lblInstrumentType", P::Caption, "Instrument", "仪器类型"},
    {"OkAresBtn", P::Text, "OK", "确定"},
    {"CancelAresBtn", P::Text, "Cancel", "取消"},
};

// OptionSave(1) is the volatile choice and OptionSave(0) the non-volatile one; the index is part
// of the control name and does not follow the row order.
constexpr CaptionRow kSendAnalogRows[] = {
    {"lblTiltleSendWave", P::Caption, "Send Analog Waveform", "传送波形"},
    {"lblSendWave", P::Caption, "Send Analog Wave", "传送波形"},
    {"lblManageWave", P::Caption, "Manage Analog Wave", "管理波形"},
    {"lblHaveStoreWave", P::Caption, "Stored Waveform", "已存波形"},
    {"lblManageWaveName", P::Caption, "Name", "波形名称"},
    {"lblStoreLocation", P::Caption, "Store Location", "存储位置"},
    {"lblSendWaveName", P::Caption, "Name", "波形名称"},
    {"lblStatus", P::Caption, "Status", "存储状态"},
    {"lblProgressMessage", P::Caption, "Saving...", "保存中..."},
    {"ButActivate", P::Text, "Activate", "激活"},
    {"ButDel", P::Text, "Delete", "删除"},
    {"ButRename", P::Text, "Rename", "重命名"},
    {"OkAresBtn", P::Text, "Ok", "确定"},
    {"CancelAresBtn", P::Text, "Cancel", "取消"},
    {"SaveAresBtn", P::Text, "Save", "保存"},
    {"OptionSave(1)", P::Caption, "Volatile", "易失性存储器"},
    {"OptionSave(0)", P::Caption, "NonVolatile", "非易失性存储器"},
};

// Same 17 controls in the same order as kSendAnalogRows. The texts differ in the first three rows
// alone, so a change to a shared caption has to be made in both arrays.
constexpr CaptionRow kSendDigitRows[] = {
    {"lblTiltleSendWave", P::Caption, "Send Digit Waveform", "传送数字波形"},
    {"lblSendWave", P::Caption, "Send Digit Wave", "传送数字波形"},
    {"lblManageWave", P::Caption, "Manage Protocol", "管理协议"},
    {"lblHaveStoreWave", P::Caption, "Stored Waveform", "已存波形"},
    {"lblManageWaveName", P::Caption, "Name", "波形名称"},
    {"lblStoreLocation", P::Caption, "Store Location", "存储位置"},
    {"lblSendWaveName", P::Caption, "Name", "波形名称"},
    {"lblStatus", P::Caption, "Status", "存储状态"},
    {"lblProgressMessage", P::Caption, "Saving...", "保存中..."},
    {"ButActivate", P::Text, "Activate", "激活"},
    {"ButDel", P::Text, "Delete", "删除"},
    {"ButRename", P::Text, "Rename", "重命名"},
    {"OkAresBtn", P::Text, "Ok", "确定"},
    {"CancelAresBtn", P::Text, "Cancel", "取消"},
    {"SaveAresBtn", P::Text, "Save", "保存"},
    {"OptionSave(1)", P::Caption, "Volatile", "易失性存储器"},
    {"OptionSave(0)", P::Caption, "NonVolatile", "非易失性存储器"},
};

constexpr CaptionRow kUploadAnalogRows[] = {
    {"Loadwavelab", P::Caption, "Upload Analog Waveform", "上传模拟波形"},
    {"lblWaveName", P::Caption, "Arb", "任意波形"},
    {"LoadAresBtn", P::Text, "Upload", "上传"},
    {"CancelAresBtn", P::Text, "Cancel", "取消"},
};

// Differs from kUploadAnalogRows in the Loadwavelab title alone.
constexpr CaptionRow kUploadDigitRows[] = {
    {"Loadwavelab", P::Caption, "Upload Digit Waveform", "上传数字波形"},
    {"lblWaveName", P::Caption, "Arb", "任意波形"},
    {"LoadAresBtn", P::Text, "Upload", "上传"},
    {"CancelAresBtn", P::Text, "Cancel", "取消"},
};
}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference; the five accessors below work the same way.
const CaptionTable& CommunicationSettingCaptionTable() {
    static const CaptionTable t{"Link settings dialog", "CommunicateSettingFrm", kCommunicationRows};
    return t;
}
const CaptionTable& InstrumentSelectCaptionTable() {
    static const CaptionTable t{"Instrument type dialog", "InstrumentSelFrm", kInstrumentRows};
    return t;
}
const CaptionTable& SendAnalogCaptionTable() {
    static const CaptionTable t{"Analog send dialog", "SendAnalogWaveFrm", kSendAnalogRows};
    return t;
}
const CaptionTable& SendDigitCaptionTable() {
    static const CaptionTable t{"Digital send dialog", "SendDigitWaveFrm", kSendDigitRows};
    return t;
}
// The form name reads DownLoad while the captions on it say Upload; both belong to the same
// dialog.
const CaptionTable& UploadAnalogCaptionTable() {
    static const CaptionTable t{"Analog upload dialog", "DownLoadWaveFrm", kUploadAnalogRows};
    return t;
}
const CaptionTable& UploadDigitCaptionTable() {
    static const CaptionTable t{"Digital upload dialog", "DownLoadDigitWaveFrm", kUploadDigitRows};
    return t;
}

}  // namespace quillon::captions
