#pragma once
// Digital windows in the real main window (offscreen): the window side is
// installed, and a document is put into a slot with DocBuilder and given its
// window through the program's own creation of a new document.
#include "digital/DigitRecords.h"
#include "digital/DigitClipboard.h"
#include "digital/DigitListModel.h"
#include "digital/DigitStatus.h"
#include "digital/DigitValues.h"
#include "digital/DigitView.h"
#include "digital/DigitWindowPort.h"
#include "digital_view/DigitWaveFrm.h"
#include "tests/shell/MainWindowFixture.h"

#include <QCoreApplication>

#include <functional>

using namespace quillon;
using namespace quillon::core;

class DigitWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        InitGlobals();
        LanguageIndex = LanguageEnglish;
        digital::ResetDigitDocuments();
        digital::ResetDigitClipboards();
        digital::InitDigitDefaults();
        Load();
        form->resize(1100, 800);
        form->show();
        Settle();
        digital_view::InstallDigitalWindowHooks(form->MdiArea());
    }
    void TearDown() override {
        for (int slot = 0; slot < digital::MaxDigitWindows; ++slot)
            if (digital_view::DigitWaveFrm* w = digital_view::DigitWindowOf(slot, false)) w->setAttribute(Qt::WA_DeleteOnClose, false);
        form.reset();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        digital::SetDigitWindowPort(nullptr);
        digital_view::WindowServices() = {};
        digital::ResetDigitDocuments();
        MainWindowTest::TearDown();
    }
    static void Settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    // A new document as File > New makes it after the property dialog's OK.
    digital_view::DigitWaveFrm* NewWindow(std::int32_t dots = 100, std::int32_t position = 0) {
        const std::optional<int> slot =
            digital::DigitWindowCount > 0 ? digital::FindFreeDigitSlot() : std::optional<int>(0);
        digital::DigitWaves[*slot].MaxDots = dots;
        digital::DigitWaves[*slot].Rate = 1000;
        digital::DigitWaves[*slot].Position = position;
        digital_view::NewDigitWave();
        Settle();
        return digital_view::DigitWindowOf(digital::CurrentDigitWave, false);
    }
};
