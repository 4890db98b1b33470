// The mouse of a digital window through its controllers: the wave picture's
// cursor, rubber band and double click, the channel list's selection,
// expander, row drag and double click, the scroll thumbs.
#include "digital_view/DigitMouse.h"
#include "digital/DigitSelection.h"
#include "tests/digital/DigitFixture.h"

#include <functional>

using namespace quillon;

namespace {

using namespace digital;
using namespace digital_view;

// Calls the mouse controllers directly with pixel coordinates, with no real widget events. The
// controllers work on document 0, and the tests compare its records with the expected row and
// member names.
class MouseTest : public DigitTest {
protected:
    static constexpr int W = 600, H = 300;
    // The mouse states outlive a single call: a press leaves here what the following move, release
    // or double click goes by. Calls must therefore come in the order a real mouse gives them.
    WaveMouseState wave;
    ListMouseState list;
    PanelMouseState panel;

    // A band in a picture W px wide and `height` px high.
    void Band(float x1, float y1, float x2, float y2, int height = H) {
        // Without the move nothing would be selected, as BandWithoutMoveChangesNothing shows. The
        // release repeats the end point of the move, so it adds no further movement of its own.
        WavePress(0, wave, LeftButton, x1, y1, W, height);
        WaveMove(0, wave, LeftButton, x2, y2, W, height);
        WaveRelease(0, wave, LeftButton, x2, y2, W, height);
    }
    // Rows and members whose data selection is set, as "row" or "row.member".
    std::vector<std::string> DataSelected() {
        std::vector<std::string> out;
        const DigitWaveRecord& d = Doc();
        for (int r = 0; r < d.RowCount; ++r) {
            // A row and its members carry separate flags, so a selected bus head gives "1" while
            // its third member alone gives "1.2". Members are looked at just for buses; a channel
            // appears under its row number alone.
            if (d.Rows[r].DataSelected) out.push_back(std::to_string(r));
            for (int j = 0; j < d.Rows[r].Width; ++j)
                if (d.Rows[r].IsBus && d.Rows[r].MemberDataSelected[j])
                    out.push_back(std::to_string(r) + "." + std::to_string(j));
        }
        return out;
    }
    // Same naming as DataSelected but from the list's own flags. A press in the list sets both
    // kinds, a band in the picture the data flags alone, so tests compare the two to tell where a
    // selection came from.
    std::vector<std::string> ListSelected() {
        std::vector<std::string> out;
        const DigitWaveRecord& d = Doc();
        for (int r = 0; r < d.RowCount; ++r) {
            if (d.Rows[r].ListSelected) out.push_back(std::to_string(r));
            for (int j = 0; j < d.Rows[r].Width; ++j)
                if (d.Rows[r].IsBus && d.Rows[r].MemberListSelected[j])
                    out.push_back(std::to_string(r) + "." + std::to_string(j));
        }
        return out;
    }
    // Gives channel i the name "Ci" and bit i, so row numbers, names and bits agree. Some tests
    // call it again to start over with a fresh document between cases.
    void Channels(int n, std::int32_t dots = 100) {
        DocBuilder b;
        b.Dots(dots);
        for (int i = 0; i < n; ++i) b.Channel("C" + std::to_string(i), i);
        b.Build();
    }
};

struct DotCase {
    double zoom;
    std::int32_t first;
    double x;
    std::int32_t dot;
};
TEST_F(MouseTest, DotAtTakesTheColumnAndTiesToEven) {
    Channels(1);
    // The expected dots fit x * zoom / 60 - 0.5, rounded with ties to even, plus the first visible
    // dot. At zoom 1, x 60 gives 0.5 and so dot 0, x 61 gives 0.52 and dot 1, x 120 gives 1.5 and
    // dot 2. At zoom 2, x 60 also reaches 1.5 and dot 2.
    const DotCase cases[] = {{1, 0, 120, 2}, {1, 0, 60, 0}, {1, 0, 61, 1}, {1, 0, 0, 0},
                             {1, 10, 60, 10}, {2, 0, 60, 2}, {0.5, 0, 60, 0}, {0.5, 0, 150, 1}, {0.5, 0, 270, 2}};
    for (const DotCase& c : cases) {
        Doc().Zoom = c.zoom;
        Doc().FirstVisibleDot = c.first;
        EXPECT_EQ(DotAt(0, c.x), c.dot) << "zoom " << c.zoom << " x " << c.x;
    }
}

struct EdgeCase {
    float y;
    float press, move;
};
TEST(BandGeometry, SnapsToLineTopsAndNearerBoundaries) {
    // With five lines, a press goes to the top of its line whatever its height in it, while a move
    // goes to the nearer edge: y 44 gives 32 for both, y 46 still 32 for the press but 62 for the
    // move. Below the last line, at y 200, the value passes through unchanged.
    const EdgeCase cases[] = {{0, 3, 3},   {10, 3, 3},   {20, 3, 33},  {30, 3, 32},
                              {31, 32, 32}, {44, 32, 32}, {46, 32, 62}, {200, 200, 200}};
    for (const EdgeCase& c : cases) {
        EXPECT_FLOAT_EQ(BandPressTop(c.y, 5), c.press) << c.y;
        EXPECT_FLOAT_EQ(BandMoveEdge(c.y, 5), c.move) << c.y;
    }
    struct Lines {
        float top, bottom;
        int first, last;
    };
    // The top edge alone gives the first line and the bottom edge alone the last, so a flat band
    // on an inner edge comes out reversed: 62 to 62 gives first 3, last 2. Code that uses the pair
    // must allow for this; flat bands still select a line in BandSelectsTheLinesItCovers.
    const Lines lines[] = {{3, 3, 1, 1}, {3, 33, 1, 1}, {33, 62, 2, 2}, {32, 92, 2, 3},
                           {62, 62, 3, 2}, {122, 122, 5, 4}, {3, 150, 1, 5}};
    for (const Lines& l : lines) {
        EXPECT_EQ(BandFirstLine(l.top, 5), l.first) << l.top;
        EXPECT_EQ(BandLastLine(l.bottom, 5), l.last) << l.bottom;
    }
}

TEST_F(MouseTest, CursorIsGrabbedWithinTwoPixels) {
    Channels(2);
    Doc().CursorX = 100;
    for (const float dx : {-3.0f, -2.0f, 0.0f, 2.0f, 3.0f}) {
        WavePress(0, wave, LeftButton, 100 + dx, 40, W, H);
        EXPECT_EQ(Doc().DraggingCursor, std::abs(dx) <= 2) << dx;
        WaveRelease(0, wave, LeftButton, 100 + dx, 40, W, H);
        // Releasing a grabbed cursor snaps it to a dot, so its place is put back for the next
        // offset. The selection is cleared as well, because a press that finds one would just
        // clear it.
        Doc().CursorX = 100;
        ClearDigitSelection(0);
    }
}

TEST_F(MouseTest, CursorDragSnapsOnReleaseAndStopsAtTheLastDot) {
    for (const std::int32_t dots : {8, 9}) {  // the picture is wider than the dots
        Channels(2, dots);
        Doc().CursorX = 0;
        Doc().LastVisibleDot = 10;
        WavePress(0, wave, LeftButton, 0, 40, W, H);
        WaveMove(0, wave, LeftButton, 131, 40, W, H);
        EXPECT_DOUBLE_EQ(Doc().CursorX, 131.0) << "follows the pointer";
        WaveMove(0, wave, LeftButton, 595, 40, W, H);
        WaveRelease(0, wave, LeftButton, 595, 40, W, H);
        // The stop lands on an even dot for both lengths: 8 dots and 9 dots each leave the cursor
        // at 8, as rounding 7.5 and 8.5 to even would. An odd count thus ends one lower than the
        // count itself.
        EXPECT_EQ(Doc().CursorDot, dots % 2 == 0 ? dots : dots - 1) << dots;
        EXPECT_FALSE(Doc().DraggingCursor);
        // Holds at zoom 1 with dot 0 at the left edge. During the drag CursorX may lie between
        // dots, as 131 does above; the release brings it back in step with CursorDot.
        EXPECT_DOUBLE_EQ(Doc().CursorX, Doc().CursorDot * 60.0);
    }
}

TEST_F(MouseTest, PressWithASelectionOnlyClearsIt) {
    Channels(3);
    Band(70, 10, 200, 40);
    ASSERT_TRUE(Doc().HasSelection);
    // This press lies on a valid dot and line, so the old selection is the sole reason no band
    // starts. A second press is needed to begin a new one.
    WavePress(0, wave, LeftButton, 300, 10, W, H);
    EXPECT_FALSE(Doc().HasSelection);
    EXPECT_TRUE(wave.bandIdle) << "no band starts on this press";
    EXPECT_TRUE(DataSelected().empty());
}

TEST_F(MouseTest, BandSelectsTheLinesItCovers) {
    struct Case {
        const char* what;
        float y1, y2;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"line 3 up into the lower half of line 1", 70, 20, {"1"}},
        {"lines 1 and 2", 10, 50, {"0", "1"}},
        {"flat on the top of line 1", 10, 10, {"0"}},
        {"flat on the top of line 5", 125, 125, {"4"}},
        {"along the upper half of line 5", 122, 134, {"4"}},
        {"line 2 up into the lower half of line 1", 40, 20, {"1"}},
        {"line 6 up into the lower half of line 5", 160, 140, {"5"}},
        {"line 5 down into the upper half of line 6", 130, 155, {"4"}},
    };
    for (const Case& c : cases) {
        Channels(6);
        Band(70, c.y1, 200, c.y2);
        EXPECT_EQ(DataSelected(), c.rows) << c.what;
        EXPECT_TRUE(Doc().HasSelection) << c.what;
        EXPECT_TRUE(Doc().WaveSelectMode) << c.what;
        EXPECT_TRUE(ListSelected().empty()) << c.what;
    }
}

TEST_F(MouseTest, BandInsideMemberLinesSelectsMembersOnly) {
    DocBuilder().Dots(100).Channel("A", 0).Expanded("B", {1, 2, 3, 4}).Build();
    // Lines: A 1, B head 2, members 3..6; the band from member 2 (line 5) down two lines.
    Band(70, 130, 200, 170);
    EXPECT_EQ(DataSelected(), (std::vector<std::string>{"1.2", "1.3"}));
}

TEST_F(MouseTest, BandRangeStaysOnTheDocument) {
    Channels(2, 10);  // dots 0..9, shown 0..10
    Band(70, 10, 598, 10);
    const DigitEntryRecord& r = Doc().Rows[0];
    // Pixel 70 lies in the second dot, 60 to 120, hence start 1. The row's range and the
    // document's range are stored separately, and both must end at dot 9.
    EXPECT_EQ(r.SelStart, 1);
    EXPECT_EQ(r.SelEnd, 9) << "the last dot, not MaxDots";
    EXPECT_EQ(Doc().SelEndDot, 9);
    // Leftwards past the edge.
    Channels(2, 10);
    WavePress(0, wave, LeftButton, 200, 10, W, H);
    WaveMove(0, wave, LeftButton, -50, 10, W, H);
    // While the button is held, the start stays at the press and the end follows the pointer, so a
    // leftward drag has start above end. The release puts them in order; code that reads the range
    // during a drag can't assume it.
    EXPECT_GT(Doc().SelStartDot, Doc().SelEndDot) << "during the drag";
    EXPECT_FLOAT_EQ(wave.shownX2, 0.0f);
    WaveRelease(0, wave, LeftButton, -50, 10, W, H);
    EXPECT_LE(Doc().SelStartDot, Doc().SelEndDot);
    EXPECT_EQ(Doc().Rows[0].SelStart, 0);
}

// Lists of several lengths in windows of several heights, at every scroll
// position: a press on each list line and a band over it pick the row or
// member whose line it is, as the rows' line chain places them, and nothing
// else.
TEST_F(MouseTest, EveryLinePicksItsOwnTargetAtAnyLengthAndScroll) {
    // The rows are held as a function because each layout is built anew for each height. The
    // layouts put buses first, last and alone, where a slip of one line in the chain would pick a
    // neighbour.
    struct Layout {
        const char* what;
        std::function<void(DocBuilder&)> rows;
    };
    const Layout layouts[] = {
        {"channel over a bus of 8 (10 lines)",
         [](DocBuilder& b) { b.Channel("K", 0).Expanded("V", {1, 2, 3, 4, 5, 6, 7, 8}); }},
        {"bus of 8 over a channel (10 lines)",
         [](DocBuilder& b) { b.Expanded("V", {7, 6, 5, 4, 3, 2, 1, 0}).Channel("K", 8); }},
        {"bus of 8 alone (9 lines)", [](DocBuilder& b) { b.Expanded("V", {0, 1, 2, 3, 4, 5, 6, 7}); }},
        {"bus of 16 (17 lines)",
         [](DocBuilder& b) { b.Expanded("W", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}); }},
        {"mixed (16 lines)",
         [](DocBuilder& b) {
             b.Channel("CK", 9).Expanded("AD", {3, 12, 0}).Channel("EN", 15)
                 .Expanded("DB", {1, 10, 4, 13, 6, 2, 11, 8}).Channel("ZQ", 5);
         }},
        {"eight buses of 2 (24 lines)",
         [](DocBuilder& b) {
             // Bus i takes bits 2i+1 and 2i, so the eight buses use bits 0 to 15 with no bit
             // shared. Each fills three lines, its head and two members.
             for (int i = 0; i < 8; ++i) b.Expanded("B" + std::to_string(i), {2 * i + 1, 2 * i});
         }},
    };
    for (const Layout& layout : layouts) {
        for (const int height : {150, 300, 720}) {
            // The same height is passed to Band further down, so the window and the mouse calls
            // agree on how many lines are in view.
            window->pictureHeight = height;
            DocBuilder b;
            b.Dots(50);
            layout.rows(b);
            DigitWaveRecord& d = b.Build();
            // The targets of the document lines, counted from the rows.
            std::vector<std::string> targets;
            for (int r = 0; r < d.RowCount; ++r) {
                targets.push_back(std::to_string(r));
                // A collapsed bus fills one line, an expanded one Width more. This count does not
                // use the line chain under test, so an error there can't hide in the expected
                // values.
                if (d.Rows[r].IsExpandedBus())
                    for (int j = 0; j < d.Rows[r].Width; ++j)
                        targets.push_back(std::to_string(r) + "." + std::to_string(j));
            }
            const int lines = static_cast<int>(targets.size());
            const int visible = height / 30;
            // Goes through each start line up to the last full window: 17 lines with 10 visible
            // give starts 0 to 7. A list shorter than the window gives a negative difference,
            // which the max turns into a single pass at 0.
            for (int first = 0; first <= std::max(lines - visible, 0); ++first) {
                d.FirstVisibleLine = first;
                d.LastVisibleLine = first + visible - 1;
                // Must follow the two scroll fields: the list lines have to match the new start
                // before they are counted and pressed.
                RefreshChannelList(0, RefreshWhole, 0);
                ASSERT_EQ(d.ListLines.LineCount, std::min(visible, lines - first)) << layout.what;
                for (int k = 1; k <= d.ListLines.LineCount; ++k) {
                    const std::vector<std::string> want{targets[static_cast<std::size_t>(first + k - 1)]};
                    SCOPED_TRACE(std::string(layout.what) + ", height " + std::to_string(height) + ", from line " +
                                 std::to_string(first) + ", list line " + std::to_string(k));
                    // Cleared before both the press and the band, since a leftover selection
                    // changes what they do: a list press on a selected row arms a drag, and a
                    // picture press just clears.
                    ClearDigitSelection(0);
                    // Lands 18 px into line k. An x of 60 keeps clear of the expander zone, where
                    // the press would fold an expanded bus and shift the lines below it.
                    ListPress(0, list, LeftButton, false, 60, 30.0f * static_cast<float>(k) - 12);
                    EXPECT_EQ(ListSelected(), want);
                    EXPECT_EQ(DataSelected(), want);
                    ClearDigitSelection(0);
                    Band(10, 30.0f * static_cast<float>(k) - 25, 170, 30.0f * static_cast<float>(k) - 5, height);
                    EXPECT_EQ(DataSelected(), want) << "band";
                    EXPECT_TRUE(ListSelected().empty());
                }
            }
        }
    }
}

TEST_F(MouseTest, BandWithoutMoveChangesNothing) {
    Channels(2);
    WavePress(0, wave, LeftButton, 70, 10, W, H);
    WaveRelease(0, wave, LeftButton, 70, 10, W, H);
    EXPECT_FALSE(Doc().HasSelection);
    EXPECT_TRUE(DataSelected().empty());
}

TEST_F(MouseTest, PressesOutsideTheDotsAndLinesStartNothing) {
    Channels(2, 3);  // dots 0..2 end at x 180
    // In turn: right of the last dot, below the two lines that end at y 60, left of the picture,
    // and below the picture itself.
    for (const auto& p : {std::pair<float, float>{190, 10}, {70, 70}, {-5, 10}, {70, 301}}) {
        WavePress(0, wave, LeftButton, p.first, p.second, W, H);
        EXPECT_TRUE(wave.bandIdle) << p.first << "," << p.second;
    }
}

TEST_F(MouseTest, RightClickStoresThePointBeforeTheMenuState) {
    Channels(2);
    const MouseEffect e = WavePress(0, wave, RightButton, 50, 45, W, H);
    // The press returns the wish for a menu as an effect, while the point stays in the document
    // and can still be read once the call is over.
    EXPECT_TRUE(e.popup);
    EXPECT_FLOAT_EQ(Doc().PopupX, 50);
    EXPECT_FLOAT_EQ(Doc().PopupY, 45);
}

TEST_F(MouseTest, DoubleClickOnARowOrMemberOpensTheValueDialog) {
    DocBuilder().Dots(100).Channel("A", 0).Expanded("B", {1, 2}).Build();
    struct Case {
        float y;
        bool opens;
        int row;
        bool member;
    };
    // The lines are A, B's head and B's two members, ending at y 120. So y 70 is member 0 of row
    // 1, and y 200 hits no line and must open nothing.
    for (const Case& c : {Case{10, true, 0, false}, Case{70, true, 1, true}, Case{200, false, 0, false}}) {
        WavePress(0, wave, LeftButton, 400, c.y, W, H);
        WaveRelease(0, wave, LeftButton, 400, c.y, W, H);
        // The double click is given no point of its own and has to rely on what the press before
        // it left behind.
        const MouseEffect e = WaveDoubleClick(0, wave);
        EXPECT_EQ(e.evaluate, c.opens) << c.y;
        if (c.opens) {
            EXPECT_EQ(EvaluateRow, c.row);
            EXPECT_EQ(EvaluateIsMember, c.member);
        }
        ClearDigitSelection(0);
    }
}

// ---- The channel list ----

TEST_F(MouseTest, ListPressesSelectAddAndArmADrag) {
    Channels(4);
    ListPress(0, list, LeftButton, false, 50, 10);
    EXPECT_EQ(ListSelected(), (std::vector<std::string>{"0"}));
    EXPECT_TRUE(Doc().ListSelectMode);
    ListPress(0, list, LeftButton, true, 50, 70);
    EXPECT_EQ(ListSelected(), (std::vector<std::string>{"0", "2"}));
    EXPECT_TRUE(Doc().BranchToBusEnabled);
    // A plain press on an unselected row replaces the selection, but on a selected one it keeps
    // the whole set and arms a drag. Otherwise several rows could never be dragged together.
    const MouseEffect e = ListPress(0, list, LeftButton, false, 50, 70);
    EXPECT_TRUE(list.dragArmed);
    EXPECT_EQ(e.pointer, PointerBusy);
    EXPECT_EQ(ListSelected(), (std::vector<std::string>{"0", "2"})) << "the selection stays for the drag";
    ListRelease(0, list, LeftButton, 50, 70);
    EXPECT_FALSE(list.dragArmed);
    EXPECT_EQ(Names(), (std::vector<std::string>{"C0", "C1", "C2", "C3"})) << "no target, no move";
}

TEST_F(MouseTest, RowDragShowsItsMarkerAndDrops) {
    Channels(4);
    ListPress(0, list, LeftButton, false, 50, 10);
    // The first press selects the row and the second, finding it selected, arms the drag.
    ListPress(0, list, LeftButton, false, 50, 10);
    ASSERT_TRUE(list.dragArmed);
    MouseEffect e = ListMove(0, list, LeftButton, 50, 75);
    EXPECT_EQ(e.pointer, PointerBusy);
    EXPECT_TRUE(Doc().ShowDropMarker);
    EXPECT_EQ(Doc().DropLine, 3);
    EXPECT_TRUE(Doc().DragMovingDown);
    e = ListMove(0, list, LeftButton, 50, 15);
    EXPECT_EQ(e.pointer, PointerNoDrop) << "over the dragged row itself";
    EXPECT_EQ(Doc().DropLine, 3) << "the marker stays at the last valid target";
    ListMove(0, list, LeftButton, 50, 75);
    ListRelease(0, list, LeftButton, 50, 75);
    EXPECT_FALSE(Doc().ShowDropMarker);
    EXPECT_EQ(Names(), (std::vector<std::string>{"C1", "C2", "C0", "C3"}));
}

TEST_F(MouseTest, ListLineZeroDoesNothing) {
    Channels(2);
    for (const bool ctrl : {false, true}) {
        ListPress(0, list, LeftButton, ctrl, 50, 200);
        EXPECT_TRUE(ListSelected().empty());
        EXPECT_FALSE(list.dragArmed);
        EXPECT_FALSE(ListDoubleClick(0, list).evaluate);
    }
    ListPress(0, list, LeftButton, false, 10, 200);  // in the expander zone
    EXPECT_TRUE(ListSelected().empty());
}

TEST_F(MouseTest, ExpanderTogglesABusAndIgnoresChannels) {
    DocBuilder().Dots(100).Channel("A", 0).Bus("B", {1, 2, 3}).Build();
    // Entry 1 is the width of the name column and entry 2 that of the value column.
    Doc().ListColumnWidths = {0, 120, 80};
    ListPress(0, list, LeftButton, false, 10, 40);
    EXPECT_TRUE(Doc().Rows[1].Expanded);
    // A press on the expander also selects the bus. On a channel, which has nothing to expand, the
    // same spot acts as an ordinary press.
    EXPECT_EQ(ListSelected(), (std::vector<std::string>{"1"}));
    ListPress(0, list, LeftButton, false, 10, 10);
    EXPECT_EQ(ListSelected(), (std::vector<std::string>{"0"}));
    // A double click on the expander: toggled by the press and again by the double click.
    ListPress(0, list, LeftButton, false, 10, 40);
    EXPECT_FALSE(Doc().Rows[1].Expanded);
    EXPECT_FALSE(ListDoubleClick(0, list).evaluate);
    EXPECT_TRUE(Doc().Rows[1].Expanded);
    // A name column 12 px wide makes a 12 px zone.
    Doc().ListColumnWidths[1] = 12;
    // The zone starts at x 1 and includes its last pixel, so 12 is inside while 0 and 13 are not.
    EXPECT_TRUE(InExpanderZone(0, 12));
    EXPECT_FALSE(InExpanderZone(0, 13));
    EXPECT_FALSE(InExpanderZone(0, 0));
}

TEST_F(MouseTest, ListDoubleClickOpensTheValueDialogForLineKinds) {
    DocBuilder().Dots(100).Channel("A", 0).Expanded("B", {1, 2}).Build();
    struct Case {
        float y;
        bool member;
    };
    // With y 40 on the bus head, y 70 on its first member and x outside the expander zone, all
    // three open the dialog. Just the member line sets EvaluateIsMember.
    for (const Case c : {Case{10, false}, Case{40, false}, Case{70, true}}) {
        ListPress(0, list, LeftButton, false, 60, c.y);
        const MouseEffect e = ListDoubleClick(0, list);
        EXPECT_TRUE(e.evaluate) << c.y;
        EXPECT_EQ(EvaluateIsMember, c.member) << c.y;
    }
}

TEST_F(MouseTest, RightClickInTheListStoresItsPoint) {
    Channels(2);
    EXPECT_TRUE(ListPress(0, list, RightButton, false, 33, 44).popup);
    EXPECT_FLOAT_EQ(Doc().PopupX, 33);
    EXPECT_FLOAT_EQ(Doc().PopupY, 44);
}

TEST_F(MouseTest, SeparatorStaysWithinTheHeader) {
    Channels(2);
    struct Case {
        int wanted, left, name, value;
    };
    // Header 155 px (2325 twips).
    for (const Case c : {Case{1000, 1000, 67, 88}, Case{10, 30, 2, 153}, Case{5000, 2280, 152, 3}}) {
        EXPECT_EQ(DragColumnSeparator(0, c.wanted, 155), c.left) << c.wanted;
        EXPECT_EQ(Doc().ListColumnWidths[1], c.name) << c.wanted;
        EXPECT_EQ(Doc().ListColumnWidths[2], c.value) << c.wanted;
    }
}

// ---- The thumbs ----

TEST_F(MouseTest, ThumbsAreGrabbedByTheirBodiesOnly) {
    Channels(2);
    Doc().HThumbX = 100;
    Doc().HThumbY = 300;
    // The stored point is the thumb's base. The body takes a point 6 px to the side and 13 px
    // inwards, but not 7 px to the side, nor 19 px inwards at the tip. The vertical thumb has the
    // same shape turned on its side.
    EXPECT_TRUE(OverHorizontalThumb(0, 106, 287));
    EXPECT_FALSE(OverHorizontalThumb(0, 100, 281)) << "the tip";
    EXPECT_FALSE(OverHorizontalThumb(0, 107, 290));
    Doc().VThumbX = 500;
    Doc().VThumbY = 60;
    // This point lies on the thumb's body, so the hidden bar alone must refuse it. The vertical
    // checks that follow need VScrollVisible set first.
    EXPECT_FALSE(OverVerticalThumb(0, 495, 60)) << "bar hidden";
    Doc().VScrollVisible = true;
    EXPECT_TRUE(OverVerticalThumb(0, 487, 66));
    EXPECT_FALSE(OverVerticalThumb(0, 481, 60)) << "the tip";
}

}  // namespace
