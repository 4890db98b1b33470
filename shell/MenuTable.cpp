/*
 * Holds the menus as constant tables and maps a drawn menu button to the one it pops. One table
 * describes the menu form, the other the main window's own menus; both are built on first use and
 * handed out by reference. MenuForButton answers with a position, so the order of the menu form's
 * table is part of the contract: its first nine menus stand in button order. Moving, inserting or
 * removing a menu there changes what the buttons after it reach.
 */
#include "shell/MenuTable.h"

namespace quillon::shell {

namespace {
using platform::MenuItemSpec;
using platform::MenuSpec;

// Makes a leaf item, one without a submenu. A hidden item still gets its place and its name in the
// table.
MenuItemSpec I(const char* name, const char* caption, bool visible = true) {
    return MenuItemSpec{name, caption, visible, {}};
}
// A separator is an item with the caption "-" and no name. Its own visible flag lets it be hidden
// together with the items it sets apart.
MenuItemSpec Sep(bool visible = true) { return MenuItemSpec{"", "-", visible, {}}; }
// Makes an item that opens a submenu. It has no visible argument: the parent item is shown, and
// hiding applies to the items inside.
MenuItemSpec Sub(const char* name, const char* caption, std::vector<MenuItemSpec> items) {
    return MenuItemSpec{name, caption, true, std::move(items)};
}

// Builds the six value items for one popup, with the popup's name put before each suffix:
// "mnuDigitListPopMenu" gives "mnuDigitListPopMenu_Value_0". The two digital popups can thus share
// the list and still have distinct item names. The prefix must not contain "_Value" itself, as the
// suffixes bring it.
std::vector<MenuItemSpec> DigitValueItems(const std::string& prefix) {
    auto n = [&](const char* suffix) { return prefix + suffix; };
    return {MenuItemSpec{n("_Value_0"), "0", true, {}},
            MenuItemSpec{n("_Value_1"), "1", true, {}},
            MenuItemSpec{n("_Value_Invert"), "Invert", true, {}},
            MenuItemSpec{n("_Value_Clock"), "Clock", true, {}},
            MenuItemSpec{n("_Value_Arbitrary"), "Arbitrary...", true, {}},
            MenuItemSpec{n("_Value_Counting"), "Counting...", true, {}}};
}
}  // namespace

// The lambda runs once, on the first call, and later calls return the same table. The reference
// stays valid until the program ends, and callers can't change the table through it.
const std::vector<MenuSpec>& MenuFormTable() {
    static const std::vector<MenuSpec> table = [] {
        std::vector<MenuSpec> m;
        // Position 0, popped by button 0 when editorMode is 0. New and Open branch into analog and
        // digital, so one File menu covers both kinds of waveform.
        m.push_back({"MnuFile", "&File", true,
                     {Sub("MnuFile_New", "&New",
                          {I("MnuFile_New_Analog", "Analog Waveform"), I("MnuFile_New_Digit", "Digital Waveform")}),
                      Sub("MnuFile_Open", "Open",
                          {I("MnuFile_Open_Analog", "Analog Waveform"), I("MnuFile_Open_Digit", "Digital Waveform")}),
                      Sep(), I("MnuFile_ImportWave", "Import wave from oscilloscope "), Sep(),
                      I("MnuFile_Save", "Save"), I("MnuFile_SaveAs", "Save as..."),
                      I("MnuFile_SaveAll", "Save All", false), Sep(),
                      I("MnuFile_PrinterSetup", "Printer Setup..."), I("MnuFile_PrintView", "Print View..."),
                      I("MnuFile_Print", "Print"), Sep(), I("MnuFile_Exit", "Exit")}});
        // The last separator is hidden along with the Select item after it; shown alone, it would
        // leave a line at the bottom of the menu.
        m.push_back({"MnuEdit", "Edit", true,
                     {I("MnuEdit_Undo", "Undo"), I("MnuEdit_Resume", "Resume"), Sep(), I("MnuEdit_Cut", "Cut"),
                      I("MnuEdit_Copy", "Copy"), I("MnuEdit_Paste", "Paste"), I("MnuEdit_delet", "Delete"), Sep(),
                      I("MnuEdit_SelAll", "Select All"), Sep(false), I("MnuEdit_SelectMode", "Select", false)}});
        m.push_back({"MnuView", "View", true,
                     {I("MnuView_Grid", "Grid"), I("MnuView_SetGrid", "Grid Setting...", false), Sep(),
                      I("MnuView_CurSorTrack", "Cursor Track"), Sep(), I("MnuView_DotLink", "Dot Link"),
                      I("MnuView_SegmentMark", "Segment Marker"),
                      I("MnuView_SetWave", "Wave Display Setting...", false), Sep(),
                      I("MnuView_ZoomOutFit", "Expand to suit"), I("MnuView_ZoomX", "ZoomX"),
                      I("MnuView_ZoomY", "ZoomY"), I("MnuView_ZoomW", "Zoom Region"),
                      I("MnuView_ZoomOutCenter", "ZoomOut Center"), I("MnuView_ZoomUndo", "Zoom Undo"),
                      I("MnuView_ZoomDisable", "Zoom Disable"), Sep(), I("MnuView_ShowTime", "Time coordinate")}});
        // The separator before Function Edit is hidden with that item. If it were visible, it
        // would meet the next separator and draw two lines in a row, because the three items above
        // it are hidden too.
        m.push_back({"mnuDraw", "Draw", true,
                     {I("MnuDraw_HandDraw", "Hand Draw"), I("MnuDraw_LineDraw", "Line Draw"),
                      I("MnuDraw_PointEdit", "Point Edit"), Sep(),
                      I("MnuDraw_InsertStandardWave", "Insert Standard Wave..."),
                      I("MnuDraw_InsertMathWave", "Insert Math Wave...", false),
                      I("MnuDraw_InsertfromFile", "Insert Wave From File...", false),
                      I("MnuDraw_InsertFromClipBoard", "Insert Wave From ClipBoard", false), Sep(false),
                      I("MnuDraw_FunctionEdit", "Function Edit...", false), Sep(),
                      I("MNuDraw_AreaLimit", "Area Limit"), I("MnuDraw_XLimit", "X Limit"),
                      I("MnuDraw_YLimit", "Y Limit"), I("MnuDraw_FixupLimit", "Fixup Limit")}});
        m.push_back({"MnuRework", "Rework", true,
                     {I("MnuRework_property", "Property..."), Sep(), I("MnuRework_Resize", "Resize..."), Sep(),
                      I("MnuRework_Invert", "Invert"), I("MnuRework_Mirror", "Mirror")}});
        // Modulate and the separator before it are hidden as a pair, for the same reason as in the
        // Draw menu.
        m.push_back({"MnuMath", "Math", true,
                     {I("MnuMath_WaveMath", "Wave Math..."), I("MnuMath_WinMath", "Window Math..."), Sep(false),
                      I("MnuMath_Mod", "Modulate...", false), Sep(), I("MnuMath_MathCut", "Math Cut"),
                      I("MnuMath_ABS", "Absolute"), Sep(),
                      Sub("MnuMath_Filter", "Filter",
                          {I("MnuMath_Filter_LowPass", "LowPass..."), I("MnuMath_Filter_Smooth", "Smoothing...")}),
                      Sep(),
                      Sub("MnuMath_Win", "Window",
                          {I("MnuMath_Win_ExtendCos", "Extend Cosine"), I("MnuMath_Win_Raisedcos", "Raised Cosine"),
                           I("MnuMath_Win_Hamming", "Hamming")})}});
        m.push_back({"MnuTool", "Tool", true,
                     {I("MnuTool_InstrumenuSel", "Instrument Selection..."), Sep(),
                      I("MnuTool_Com", "Communication..."), Sep(), I("MnuTool_Connect", "Connect"),
                      I("MnuTool_Disconnect", "Disconnect"), Sep(), I("MnuTool_Load", "Load Wave"),
                      I("MnuTool_Send", "Send Wave")}});
        // The menu form's own Windows menu: never popped; the main window's
        // MnuWin serves the Window button.
        {
            // These names carry the "Mnufrm_" prefix because the main window's own menu has items
            // such as "Mnuwin_Cascade"; without it the two sets would clash.
            std::vector<MenuItemSpec> items = {I("Mnufrm_Mnuwin_Horizon", "Horizontally"),
                                               I("Mnufrm_Mnuwin_Vertical", "Vertically"),
                                               I("Mnufrm_Mnuwin_Cascade", "Cascade"),
                                               I("Mnufrm_Mnuwin_Arrayicons", "Array Icons"), Sep()};
            for (int i = 1; i <= 10; ++i)
                items.push_back(MenuItemSpec{"Mnufrm_Mnuwin_Waveform" + std::to_string(i),
                                             "Waveform" + std::to_string(i), true, {}});
            // This menu has to stay although it is not popped: it fills position 7 and so keeps
            // Help at 8, the position that button 8 returns. Its name differs from the main
            // window's MnuWin only in case.
            m.push_back({"Mnuwin", "Windows", true, items});
        }
        m.push_back({"MnuHelp", "Help", true,
                     {I("MnuHelp_Help", "Help..."), I("MnuHelp_About", "About..."), Sep(),
                      Sub("MnuHelp_Lang", "Language",
                          {I("MnuHelp_Lang_En", "English"), I("MnuHelp_Lang_Ch", "Chinese")})}});
        // Positions 9 and up lie beyond the button range, so an analog button never returns this
        // menu. Its commands repeat some from Edit and Draw, but as separate items with their own
        // names.
        m.push_back({"MnuIdle", "Idle", true,
                     {I("MnuIdle_Undo", "Undo"), I("MnuIdle_Resume", "Resume"), Sep(),
                      I("MnuIdle_Handdraw", "Hand Draw"), I("MnuIdle_LineDraw", "Line Draw"),
                      I("MnuIdle_pointEdit", "Point Edit"), Sep(), I("MnuIdle_Insert", "Insert Standard Wave..."),
                      Sep(), I("MnuIdle_SelAll", "Select All")}});
        m.push_back({"MnuSelect", "Select", true,
                     {I("MnuSelect_Cut", "Cut"), I("MnuSelect_Copy", "Copy"), I("MnuSelect_Paste", "Paste"),
                      I("MnuSelect_Delete", "Delete"), Sep(), I("MnuSelect_Insert", "Insert Standard Wave..."),
                      Sep(), I("MnuSelect_Wavemath", "Wave Math..."), I("MnuSelect_MathCut", "MathCut"),
                      I("MnuSelect_Abs", "Absolute"), I("Mnuselect_Smooth", "Smoothing..."), Sep(),
                      I("MnuSelect_Resize", "Resize..."), I("MnuSelect_Invert", "Invert"),
                      I("MnuSelect_Mirror", "Mirror")}});
        // The digital menus stand here as View, Draw, Edit, while their buttons run Edit, View,
        // Draw (1, 2, 3). That is why MenuForButton picks them by named position and not by index.
        m.push_back({"mnuDigitView", "&View", true,
                     {I("mnuDigitViewZoomIn", "Zoom In"), I("mnuDigitViewZoomOut", "Zoom Out"),
                      I("mnuDigitViewZoomDisable", "Zoom Disable"), Sep(),
                      I("mnuDigitView_ShowTime", "Time coordinate")}});
        m.push_back({"mnuDigitDraw", "Draw",  true,
                     {I("mnuDigitDrawFind", "Find"), I("mnuDigitDrawInsertNode", "Insert Node or Bus..."),
                      I("mnuDigitDrawPointEdit", "Point Edit")}});
        m.push_back({"mnuDigitEdit", "Edit", true,
                     {I("MnuDigitEdit_Undo", "Undo"), I("MnuDigitEdit_Resume", "Resume"), Sep(),
                      I("MnuDigitEdit_Cut", "Cut"), I("MnuDigitEdit_Copy", "Copy"),
                      I("MnuDigitEdit_Repaste", "Repaste"), I("MnuDigitEdit_Delete", "Delete"), Sep(),
                      I("mnuDigitEdit_SelectAll", "Select All")}});
        m.push_back({"mnuDigitListPopMenu", "DigitListPopMenu", true,
                     {I("mnuDigitListPopMenu_Undo", "Undo"), I("mnuDigitListPopMenu_Resume", "Resume"), Sep(),
                      I("mnuDigitListPopMenu_Cut", "Cut"), I("mnuDigitListPopMenu_Copy", "Copy"),
                      I("mnuDigitListPopMenu_Repaste", "Repaste"), I("mnuDigitListPopMenu_Delete", "Delete"), Sep(),
                      I("mnuDigitListPopMenu_SelectEntire", "Select Entire Waveform"),
                      I("mnuDigitListPopMenu_Insert", "Insert Node or Bus..."), Sep(),
                      Sub("mnuDigitListPopMenu_Value", "vlaue", DigitValueItems("mnuDigitListPopMenu")), Sep(),
                      I("mnuDigitListPopMenu_AssembleBus", "Assemble Bus"),
                      I("mnuDigitListPopMenu_SplitBus", "Split Bus"), Sep(),
                      I("mnuDigitListPopMenu_Property", "Channel Property...")}});
        // Unlike the list popup, this one offers Paste as well as Repaste.
        m.push_back({"mnuDigitWavePicPopMenu", "DigitWavePicPopMenu", true,
                     {I("mnuDigitWavePicPopMenu_Undo", "Undo"), I("mnuDigitWavePicPopMenu_Resume", "Resume"), Sep(),
                      I("mnuDigitWavePicPopMenu_Cut", "Cut"), I("mnuDigitWavePicPopMenu_Copy", "Copy"),
                      I("mnuDigitWavePicPopMenu_Paste", "Paste"), I("mnuDigitWavePicPopMenu_Repaste", "Repaste"),
                      I("mnuDigitWavePicPopMenu_Delete", "Delete"), Sep(),
                      Sub("mnuDigitWavePicPopMenu_Value", "vlaue", DigitValueItems("mnuDigitWavePicPopMenu")),
                      Sep(), I("mnuDigitWavePicPopMenu_Insert", "Insert Node or Bus..."),
                      I("mnuDigitWavePicPopMenu_SelectEntire", "Select Entire Waveform")}});
        m.push_back({"mnuDigitChange", "DigitChange", true, {I("mnuDigitChange_Property", "Property...")}});
        // New and Open are plain items here, without the analog and digital branches of MnuFile,
        // and Save All is visible. As the last entry it marks the place for a further menu: added
        // after it, a menu leaves the existing positions unchanged.
        m.push_back({"MnuFileAnalog", "&FileAnalog", true,
                     {I("MnuFileAnalog_New", "&New..."), I("MnuFileAnalog_Open", "Open..."), Sep(),
                      I("MnuFileAnalog_Import", "Import wave from oscilloscope"), Sep(),
                      I("MnuFileAnalog_Save", "Save"), I("MnuFileAnalog_SaveAs", "Save as..."),
                      I("MnuFileAnalog_SaveAll", "Save All"), Sep(),
                      I("MnuFileAnalog_PrintView", "Print View..."), I("MnuFileAnalog_Print", "Print"), Sep(),
                      I("MnuFileAnalog_Exit", "Exit")}});
        return m;
    }();
    return table;
}

// A separate table with its own order; the positions of MenuFormTable don't apply to it. MnuMin is
// hidden as a whole, though its items are marked visible.
const std::vector<MenuSpec>& MainWindowMenuTable() {
    static const std::vector<MenuSpec> table = {
        {"MnuWin", "Windows", true,
         {I("Mnuwin_Cascade", "&Cascade"), I("Mnuwin_Horizon", "Horizontal"), I("Mnuwin_Vertical", "Vertical"),
          I("Mnuwin_Arrayicons", "ArrayIcons")}},
        {"MnuMin", "Minimize", false,
         {I("MnuMin_Show", "Show Editor"), I("MnuMin_About", "About"), I("MnuMin_Exit", "Exit")}},
    };
    return table;
}

// The answer has three forms: acts false when the button does nothing, windowMenu true for the
// main window's own menu, or else a position with the refresh that belongs to it. Paths that don't
// set a field rely on its default in MenuButtonTarget.
MenuButtonTarget MenuForButton(int index, int editorMode) {
    MenuButtonTarget t;
    // This also protects the lookup below: the analog array has nine entries, so an index of 9 or
    // -1 would read outside it.
    if (index < 0 || index > 8) {
        t.acts = false;
        return t;
    }
    // Decided before the mode is looked at, so the Windows button gives the same answer in both
    // modes. Left to the analog branch, it would yield plain position 7 without windowMenu.
    if (index == 7) {
        t.windowMenu = true;
        t.position = PosWindows;
        return t;
    }
    if (editorMode == 0) {
        // One entry for each button index. Slot 7 is not read, since that button has already
        // returned, but it must stay so that Help remains at slot 8.
        static const MenuRefresh analog[] = {MenuRefresh::File, MenuRefresh::Edit, MenuRefresh::View,
                                             MenuRefresh::Draw, MenuRefresh::Rework, MenuRefresh::Math,
                                             MenuRefresh::None, MenuRefresh::None, MenuRefresh::None};
        // Index and position agree for these menus: button 5 gives position 5, where MnuMath
        // stands, and the Math refresh.
        t.position = index;
        t.refresh = analog[index];
        return t;
    }
    // Reached for any editorMode other than 0. Button 2, for example, gives PosDigitView and the
    // DigitView refresh, where the analog branch gives position 2 and View.
    switch (index) {
        case 0: t.position = PosFile; t.refresh = MenuRefresh::File; break;
        case 1: t.position = PosDigitEdit; t.refresh = MenuRefresh::DigitEdit; break;
        case 2: t.position = PosDigitView; t.refresh = MenuRefresh::DigitView; break;
        case 3: t.position = PosDigitDraw; t.refresh = MenuRefresh::DigitDraw; break;
        case 4: t.position = PosDigitChange; t.refresh = MenuRefresh::DigitChange; break;
        // Button 5 pops Math in analog mode; here it has no menu, so the click is reported as
        // doing nothing.
        case 5: t.acts = false; break;
        // Only 6 and 8 get here, as 7 and everything outside 0 to 8 returned earlier. Both modes
        // share these two menus, so the index serves as the position.
        default: t.position = index; break;  // 6 Tool, 8 Help: no refresh
    }
    return t;
}

}  // namespace quillon::shell
