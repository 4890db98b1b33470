#pragma once
// Analog wave windows in a child area of 1200 x 800, as the main window holds
// them, with the fake main window taking a shown window as its active child.
#include "analog_view/WaveFrm.h"
#include "core/AnalogWindows.h"
#include "core/Globals.h"
#include "core/Ports.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QMdiArea>

#include <memory>

using namespace quillon;
using namespace quillon::core;

class AnalogAreaTest : public QuillonTest {
protected:
    void SetUp() override {
        QuillonTest::SetUp();
        InitGlobals();
        LanguageIndex = LanguageEnglish;
        area = std::make_unique<QMdiArea>();
        area->resize(1200, 800);
        area->show();
        analog_view::InstallAnalogWindowHooks(area.get());
        ui->activeTag = -1;
        Hooks().ShowAnalogWindow = [show = Hooks().ShowAnalogWindow, this](int slot) {
            show(slot);
            ui->activeTag = slot;
        };
    }
    void TearDown() override {
        for (analog_view::WaveFrm* w : AnalogWindowForms)
            if (w) w->setAttribute(Qt::WA_DeleteOnClose, false);
        area.reset();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QuillonTest::TearDown();
    }

    std::unique_ptr<QMdiArea> area;
};
