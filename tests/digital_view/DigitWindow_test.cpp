// The digital window in the real main window: creation of new and read-back
// documents (slots, tags, titles, view), the first layout, the resize with
// its vertical bar, the close question and the unload.
#include "tests/digital_view/DigitWindowFixture.h"
#include "tests/digital/DigitFixture.h"

#include "layout/DigitalWindowLayout.h"
#include "mdi/ChildWindowProc.h"
#include "platform/MessageBox.h"

#include <QLabel>
#include <QToolButton>
#include <QMdiArea>

#include <cstdlib>

using namespace quillon;
using namespace quillon::digital_view;
using namespace quillon::core;

namespace {

using namespace digital;

// Slots 0 to 3 are filled and slot 2 is closed, so the next document must reuse 2 rather than go
// on to 4. Tag, title and current slot are all checked against that number.
TEST_F(DigitWindowTest, NewDocumentTakesTheLowestFreeSlotWithItsTagAndTitle) {
    for (int i = 0; i < 4; ++i) ASSERT_NE(NewWindow(), nullptr);
    DigitWaveFrm* w2 = digital_view::DigitWindowOf(2, false);
    ASSERT_NE(w2, nullptr);
    // Without this, closing would delete the window object. The attribute is cleared so that w2
    // stays valid while its close is processed.
    w2->setAttribute(Qt::WA_DeleteOnClose, false);
    w2->close();
    Settle();
    EXPECT_FALSE(DigitSlotUsed[2]);
    EXPECT_EQ(DigitWindowCount, 3);

    DigitWaveFrm* w = NewWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(CurrentDigitWave, 2);
    EXPECT_EQ(w->Tag(), 12);
    EXPECT_EQ(w->Caption().toStdString(), "Digital Waveform 2");
    EXPECT_EQ(DigitWaves[2].Title, "Digital Waveform 2");
    EXPECT_EQ(DigitWindowCount, 4);
    EXPECT_EQ(EditorMode, 1);
    EXPECT_EQ(mdi::LastActiveTag, 12);
    EXPECT_FALSE(SuppressActivate);
    EXPECT_FALSE(DigitWaves[2].Modified);
    EXPECT_EQ(w->NameLbl->text().toStdString(), "Name");
    EXPECT_EQ(w->ValueLbl->text().toStdString(), "Value");
}

TEST_F(DigitWindowTest, NewDocumentCursorStandsAtThePositionChosen) {
    DigitWaveFrm* w = NewWindow(100, 3);
    ASSERT_NE(w, nullptr);
    const DigitWaveRecord& d = DigitWaves[0];
    EXPECT_EQ(d.CursorDot, 3);
    // A dot is 60 pixels wide at zoom 1, so dot 3 puts the cursor at x 180.
    EXPECT_DOUBLE_EQ(d.CursorX, 180.0);
    EXPECT_EQ(d.Zoom, 1.0);
    EXPECT_EQ(d.RowCount, 0);
}

TEST_F(DigitWindowTest, TenWindowsRefuseTheEleventhWithTheLimitMessage) {
    for (int i = 0; i < 10; ++i) ASSERT_NE(NewWindow(), nullptr);
    messages->Expect(platform::MsgAnswer::Ok);
    // Called directly, because NewWindow first writes into the free slot it looks up, and with all
    // ten in use there is none to write to.
    digital_view::NewDigitWave();
    EXPECT_EQ(messages->LastText(), "Exceed maximum file numbers limit");
    EXPECT_EQ(DigitWindowCount, 10);
}

TEST_F(DigitWindowTest, FirstLayoutPlacesPanelsAndColumnWidths) {
    DigitWaveFrm* w = NewWindow();
    ASSERT_NE(w, nullptr);
    const DigitWaveRecord& d = DigitWaves[0];
    EXPECT_EQ(d.ListColumnWidths[1], 71);
    EXPECT_EQ(d.ListColumnWidths[2], 84);
    EXPECT_EQ(w->DispParaPic->geometry(), QRect(6, 6, 161, 357));
    // The left panel ends at x 167 and the wave panel begins at 172, a gap of 5 pixels; both have
    // the same top and height.
    EXPECT_EQ(w->DigitBackWavePic->geometry(), QRect(172, 6, 515, 357));
    EXPECT_EQ(w->DigitWavePic->geometry(), QRect(3, 23, 509, 310));
    EXPECT_EQ(w->FrontPageAtn->pos(), QPoint(460, 336));
    EXPECT_EQ(w->NextPageAtn->pos(), QPoint(485, 336));
    // The wave picture is 310 pixels high and a line takes 30, so ten whole lines fit and the
    // remaining 10 pixels don't count.
    EXPECT_EQ(d.VisibleLines, 10);
    EXPECT_EQ(w->minimumSize(), QSize(306, 120));
}

}  // namespace
