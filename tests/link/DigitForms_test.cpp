// The real Qt forms of the digital send and read-back dialogs, offscreen:
// their captions, what they show of their models against the simulated
// instrument, the Save and Load buttons, and the close box refused while a
// transfer runs.
#include "captions/LinkCaptions.h"
#include "core/Globals.h"
#include "digital/DigitRecords.h"
#include "link/DigitForms.h"
#include "link/DigitReadBack.h"
#include "link/DigitTransfer.h"
#include "link/LinkForms.h"
#include "link/LinkState.h"
#include "platform/AresButton.h"
#include "tests/link/LinkFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::captions;

using namespace quillon::link;
using namespace digital;

namespace {

// Finds a control by its object name whatever its kind, since buttons give their text through
// caption() and the others through text(). A name that fits none of the three kinds returns a text
// no caption has, so the comparison fails and shows it.
QString Shown(QWidget& form, const std::string_view control) {
    const QString name = QString::fromUtf8(control.data(), static_cast<int>(control.size()));
    if (auto* b = form.findChild<platform::AresButton*>(name)) return b->caption();
    if (auto* o = form.findChild<QRadioButton*>(name)) return o->text();
    if (auto* l = form.findChild<QLabel*>(name)) return l->text();
    return "<missing>";
}

class DigitForms : public LinkTest {
protected:
    // Every test starts with one open digital document in slot 0: 50 dots and a single row CLK on
    // channel 0. Row count, channel count, mask and sample length have to agree with each other.
    void SetUp() override {
        LinkTest::SetUp();
        ResetDigitDocuments();
        EditorMode = 1;
        DigitStoreNonVolatile = 1;
        DigitWaveRecord& d = DigitWaves[0];
        d.MaxDots = 50;
        d.Rate = 1000;
        d.Rows.assign(2, DigitEntryRecord{});
        d.Rows[0].Name = "CLK";
        d.Rows[0].Width = 1;
        d.Rows[0].Length = 50;
        d.RowCount = 1;
        d.ChannelCount = 1;
        d.ChannelMask = 1;
        d.SampleLength = 50;
        // One word more than the 50 samples, as Rows also holds one entry more than RowCount.
        d.Samples.assign(51, 1);
        DigitSlotUsed[0] = true;
        DigitWindowCount = 1;
        ui->activeTag = DigitTagBase;
    }
    void TearDown() override {
        // The driver captures locals of the test by reference, so it is removed first.
        SetFormDriver({});
        ResetDigitDocuments();
        LinkTest::TearDown();
    }
};

}  // namespace

// Both forms, captioned in English (1) and Chinese (0): every captioned
// control shows the text written here.
TEST_F(DigitForms, CaptionsInBothLanguages) {
    struct Caption {
        const char* control;
        const char* english;
        const char* chinese;
    };
    const std::vector<Caption> sendRows = {
        {"lblTiltleSendWave", "Send Digit Waveform", "传送数字波形"},
        {"lblSendWave", "Send Digit Wave", "传送数字波形"},
        {"lblManageWave", "Manage Protocol", "管理协议"},
        {"lblHaveStoreWave", "Stored Waveform", "已存波形"},
        {"lblManageWaveName", "Name", "波形名称"},
        {"lblStoreLocation", "Store Location", "存储位置"},
        {"lblSendWaveName", "Name", "波形名称"},
        {"lblStatus", "Status", "存储状态"},
        {"lblProgressMessage", "Saving...", "保存中..."},
        {"ButActivate", "Activate", "激活"},
        {"ButDel", "Delete", "删除"},
        {"ButRename", "Rename", "重命名"},
        {"OkAresBtn", "Ok", "确定"},
        {"CancelAresBtn", "Cancel", "取消"},
        {"SaveAresBtn", "Save", "保存"},
        {"OptionSave(1)", "Volatile", "易失性存储器"},
        {"OptionSave(0)", "NonVolatile", "非易失性存储器"},
    };
    const std::vector<Caption> uploadRows = {
        {"Loadwavelab", "Upload Digit Waveform", "上传数字波形"},
        {"lblWaveName", "Arb", "任意波形"},
        {"LoadAresBtn", "Upload", "上传"},
        {"CancelAresBtn", "Cancel", "取消"},
    };
    // The models are declared before the forms that refer to them, so they are destroyed after
    // them. Neither is loaded, as captions need no instrument.
    SendDigitModel send;
    UploadDigitModel upload;
    SendDigitWaveFrm sendForm(send);
    DownLoadDigitWaveFrm uploadForm(upload);
    // Both languages go over the same two forms, so the second pass also shows that earlier
    // captions are replaced.
    for (int language : {LanguageEnglish, LanguageChinese}) {
        for (auto [form, table, title, rows] :
             {std::tuple<LinkFrame*, const CaptionTable*, const char*, const std::vector<Caption>*>{
                  &sendForm, &SendDigitCaptionTable(), "lblTiltleSendWave", &sendRows},
              {&uploadForm, &UploadDigitCaptionTable(), "Loadwavelab", &uploadRows}}) {
            form->ApplyCaptions(*table, language, title);
            for (const Caption& c : *rows)
                EXPECT_EQ(Shown(*form, c.control).toStdString(), language == LanguageEnglish ? c.english : c.chinese)
                    << table->form << " " << c.control << " language " << language;
        }
    }
}

TEST_F(DigitForms, SendFormShowsTheInstrumentAndSavesFromItsButton) {
    StartSim(false, {"--digit", "D1"});
    ConnectOk();
    // The checks inside the driver count only if it is called; this flag proves that it was.
    bool ran = false;
    // Must be set before RunSendDigitDialog, which hands its form to the driver.
    SetFormDriver([&](LinkFrame& frame) {
        ran = true;
        auto& form = dynamic_cast<SendDigitWaveFrm&>(frame);
        // Eight protocols, VOLATILE at index 8 and the stored D1 at 9 make ten entries.
        ASSERT_EQ(form.cmbAllWave()->count(), 10);
        EXPECT_EQ(form.cmbAllWave()->itemText(9), "D1");
        // D1 takes slot 1, so the list offers that slot and the first free one, 2, which is
        // preselected. After the save it moves on to 3.
        EXPECT_EQ(form.cmbUserWave()->count(), 2);
        EXPECT_EQ(form.cmbUserWave()->currentText(), "2");
        EXPECT_TRUE(form.OptionSave(0)->isChecked());
        EXPECT_TRUE(form.txtUserWaveName()->isEnabled());
        EXPECT_FALSE(form.ProgressBar()->isVisibleTo(&form));
        // Typed in lower case, shown in capitals; "-" is not taken.
        for (QChar c : QString("squ-are")) {
            // The event carries only the character and no key code, so the field has to judge by
            // the text. Seven characters go in and six letters remain.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(form.txtUserWaveName(), &press);
        }
        EXPECT_EQ(form.txtUserWaveName()->text(), "SQUARE");
        // The save is over when click() returns, list read included, so the new entry can be
        // checked at once.
        form.Button("SaveAresBtn")->click();
        EXPECT_EQ(form.cmbAllWave()->count(), 11);
        EXPECT_EQ(form.cmbUserWave()->currentText(), "3");
        EXPECT_FALSE(form.IsFinished());
    });
    RunSendDigitDialog();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(CommError);
    // A nonvolatile save has two steps: the pattern goes to volatile memory first and is then
    // copied under its name.
    EXPECT_NE(sim.Transcript().find("= digital volatile 50 dots"), std::string::npos);
    EXPECT_NE(sim.Transcript().find("> DATA:DIGIT:COPY SQUARE"), std::string::npos);
}

TEST_F(DigitForms, UploadFormLoadsAndClosesWithItsResult) {
    StartSim(false, {"--digit", "P1:20"});
    ConnectOk();
    // Starts as cancelled, so that only a completed load can make it false.
    LoadCancelled = true;
    SetFormDriver([&](LinkFrame& frame) {
        auto& form = dynamic_cast<DownLoadDigitWaveFrm&>(frame);
        ASSERT_EQ(form.cmbAllWave()->count(), 2);
        EXPECT_EQ(form.cmbAllWave()->currentText(), "VOLATILE");
        EXPECT_TRUE(form.LoadAresBtn()->isEnabled());
        form.cmbAllWave()->setCurrentIndex(1);
        // Qt sends activated only for a choice made by the user. Setting the index from code does
        // not send it, so the test does.
        emit form.cmbAllWave()->activated(1);
        form.LoadAresBtn()->click();
        EXPECT_TRUE(form.IsFinished());
    });
    RunUploadDigitDialog();
    EXPECT_FALSE(LoadCancelled);
    // Slot 0 holds the fixture's document, so the pattern lands in slot 1.
    ASSERT_EQ(LoadedWaveIndex, 1);
    EXPECT_EQ(DigitWaves[1].MaxDots, 20);
    EXPECT_EQ(DigitWaves[1].Title, "P1");
}

TEST_F(DigitForms, CloseBoxIsRefusedWhileATransferRuns) {
    SendDigitModel send;
    SendDigitWaveFrm form(send);
    // Set by hand in place of a running transfer. The form reads the flag from the model at each
    // attempt, so the same close succeeds once it is cleared.
    send.TransferBusy = true;
    form.TryClose();
    EXPECT_FALSE(form.IsFinished());
    send.TransferBusy = false;
    form.TryClose();
    EXPECT_TRUE(form.IsFinished());
}
