/*
 * Supplies the English and Chinese texts of the main window's toolbar, menus and side-bar band as
 * constant rows, grouped by menu or bar. MainWindowCaptionTables joins the groups with their form
 * names, and ApplyMainWindowLanguage passes them one by one to ApplyCaptionTable together with the
 * editor mode and link state. A control whose text depends on that state has two rows with
 * opposing CaptionWhen values. The headers of the digital lists stay in a table of their own,
 * because they are set per open window. MainWindowCaptionControlNames flattens the main tables
 * into a list of distinct control names.
 */
#include "captions/MainWindowCaptions.h"

#include <set>

namespace quillon::captions {

namespace {
// Texts are exact, blanks and spellings included: "Zoomin Center " ends in a
// blank, the Chinese menu-bar texts have a blank between their characters,
// and "vlaue", "delete", "CurSor Track" are spelt as the program shows them.

constexpr CaptionRow kToolbarTips[] = {
    {"NewAnaWaveAresBtn", CaptionProperty::ToolTipText, "Create Analog Waveform", "新建模拟波形"},
    {"OpenAresBtn", CaptionProperty::ToolTipText, "Open Analog Saved", "打开已存模拟波形"},
    {"SaveAresBtn", CaptionProperty::ToolTipText, "Save", "保存波形"},
    {"PrintAresBtn", CaptionProperty::ToolTipText, "Print", "打印波形"},
    {"CopyAresBtn", CaptionProperty::ToolTipText, "Copy", "复制"},
    {"CutAresBtn", CaptionProperty::ToolTipText, "Cut", "剪切"},
    {"PasteAresBtn", CaptionProperty::ToolTipText, "Repaste Channel", "重复粘贴通道", CaptionWhen::DigitalToolSet},
    {"PasteAresBtn", CaptionProperty::ToolTipText, "Paste", "粘贴", CaptionWhen::AnalogToolSet},
    {"DeletAresBtn", CaptionProperty::ToolTipText, "delete", "删除"},
    {"UndoAresBtn", CaptionProperty::ToolTipText, "Undo", "撤销"},
    {"ResumeAresBtn", CaptionProperty::ToolTipText, "Resume", "恢复"},
    {"SelectAresBtn", CaptionProperty::ToolTipText, "Select Mode", "选择模式"},
    {"CursorTrackAresBtn", CaptionProperty::ToolTipText, "Cursor Track Mode", "光标跟随模式"},
    {"HandDrawAresBtn", CaptionProperty::ToolTipText, "HandDraw Mode", "手绘模式"},
    {"LineDrawAresBtn", CaptionProperty::ToolTipText, "LineDraw Mode", "连线绘制模式"},
    {"EditPointAresBtn", CaptionProperty::ToolTipText, "Edit Point Mode", "编辑点模式"},
    {"ConnectAresBtn", CaptionProperty::ToolTipText, "Connect to instrument", "连接到仪器", CaptionWhen::LinkDown},
    {"ConnectAresBtn", CaptionProperty::ToolTipText, "Disconnect", "断开连接", CaptionWhen::LinkUp},
    {"TransAresBtn", CaptionProperty::ToolTipText, "Send Waveform", "发送波形"},
    {"LoadAresBtn", CaptionProperty::ToolTipText, "Upload Analog waveform", "上传模拟波形"},
    {"HelpAresBtn", CaptionProperty::ToolTipText, "Help", "帮助"},
    {"MarkAresBtn", CaptionProperty::ToolTipText, "Region Limit", "绘图区域限制"},
    {"MarkXAresBtn", CaptionProperty::ToolTipText, "Abscissa Limit", "横坐标限制"},
    {"MarkYAresBtn", CaptionProperty::ToolTipText, "Ordinate Limit", "纵坐标限制"},
    {"MarkFixAresBtn", CaptionProperty::ToolTipText, "Fixup Region", "固定限制区域"},
    {"GridAresBtn", CaptionProperty::ToolTipText, "Draw Grid", "网格"},
    {"ExpandsuitAresBtn", CaptionProperty::ToolTipText, "Expand to suit", "扩展以适合"},
    {"ZoomXAresBtn", CaptionProperty::ToolTipText, "Zoom on Abscissa", "横向缩放"},
    {"ZoomYAresBtn", CaptionProperty::ToolTipText, "Zoom on Ordinate", "纵向缩放"},
    {"ZoomOutCenterAresBtn", CaptionProperty::ToolTipText, "Zoomin Center ", "中心缩放 "},
    {"ZoomUndoAresBtn", CaptionProperty::ToolTipText, "Zoom Undo", "撤销上一次缩放"},
    {"ZoomRegionAresBtn", CaptionProperty::ToolTipText, "Zoom Region", "区域缩放"},
    {"ZoomNotAresBtn", CaptionProperty::ToolTipText, "Zoom Disable", "缩放失效"},
};

// The number in parentheses is part of the control name and selects one of nine buttons, 0 for
// File up to 8 for Help. These rows set Text, while the menus below set Caption. Button and menu
// wording are independent: the Math button shows "数 学", but the MnuMath heading in kMathMenu shows
// "运算".
constexpr CaptionRow kMenuBarButtons[] = {
    {"MnuBtnAresBtn(0)", CaptionProperty::Text, "File", "文 件"},
    {"MnuBtnAresBtn(1)", CaptionProperty::Text, "Edit", "编 辑"},
    {"MnuBtnAresBtn(2)", CaptionProperty::Text, "View", "视 图"},
    {"MnuBtnAresBtn(3)", CaptionProperty::Text, "Draw", "绘 图"},
    {"MnuBtnAresBtn(4)", CaptionProperty::Text, "Rework", "修 改"},
    {"MnuBtnAresBtn(5)", CaptionProperty::Text, "Math", "数 学"},
    {"MnuBtnAresBtn(6)", CaptionProperty::Text, "Tool", "工 具"},
    {"MnuBtnAresBtn(7)", CaptionProperty::Text, "Window", "窗 口"},
    {"MnuBtnAresBtn(8)", CaptionProperty::Text, "Help", "帮 助"},
};

// The first row captions the menu itself and the rest its items. "Analog Waveform" and "Digit
// Waveform" each occur twice, once for New and once for Open, so the control name is what tells
// such rows apart, not the text.
constexpr CaptionRow kFileMenu[] = {
    {"MnuFile", CaptionProperty::Caption, "File", "文件"},
    {"MnuFile_New", CaptionProperty::Caption, "New", "新建"},
    {"MnuFile_Open", CaptionProperty::Caption, "Open", "打开"},
    {"MnuFile_New_Analog", CaptionProperty::Caption, "Analog Waveform", "模拟波形"},
    {"MnuFile_Open_Analog", CaptionProperty::Caption, "Analog Waveform", "模拟波形"},
    {"MnuFile_New_Digit", CaptionProperty::Caption, "Digit Waveform", "数字波形"},
    {"MnuFile_Open_Digit", CaptionProperty::Caption, "Digit Waveform", "数字波形"},
    {"MnuFile_ImportWave", CaptionProperty::Caption, "Import wave from wfm file...", "从wfm文件载入..."},
    {"MnuFile_Save", CaptionProperty::Caption, "Save", "保存"},
    {"MnuFile_SaveAs", CaptionProperty::Caption, "Save as...", "另存为..."},
    {"MnuFile_PrinterSetup", CaptionProperty::Caption, "Printer Setup...", "打印设置..."},
    {"MnuFile_PrintView", CaptionProperty::Caption, "Print View...", "打印预览..."},
    {"MnuFile_Print", CaptionProperty::Caption, "Print", "打印..."},
    {"MnuFile_Exit", CaptionProperty::Caption, "Exit", "退出"},
};

// Resume reads "重复" here and in kIdleMenu, but "恢复" on the toolbar and in the digital menus. The
// wording is held per control, so changing one row leaves the others as they are.
constexpr CaptionRow kEditMenu[] = {
    {"MnuEdit", CaptionProperty::Caption, "Edit", "编辑"},
    {"MnuEdit_Undo", CaptionProperty::Caption, "Undo", "撤销"},
    {"MnuEdit_Resume", CaptionProperty::Caption, "Resume", "重复"},
    {"MnuEdit_Cut", CaptionProperty::Caption, "Cut", "剪切"},
    {"MnuEdit_Copy", CaptionProperty::Caption, "Copy", "复制"},
    {"MnuEdit_Paste", CaptionProperty::Caption, "Paste", "粘贴"},
    {"MnuEdit_delet", CaptionProperty::Caption, "Delete", "删除"},
    {"MnuEdit_SelAll", CaptionProperty::Caption, "Select All", "全选"},
};

// The control names mix "mnuDraw", "MnuDraw_" and "MNuDraw_". The name list built at the end of
// the file compares them with case, so a name respelt in one place would count as a different
// control.
constexpr CaptionRow kDrawMenu[] = {
    {"mnuDraw", CaptionProperty::Caption, "Draw", "绘图"},
    {"MnuDraw_HandDraw", CaptionProperty::Caption, "Hand Draw", "手绘模式"},
    {"MnuDraw_LineDraw", CaptionProperty::Caption, "Line Draw", "线绘模式"},
    {"MnuDraw_PointEdit", CaptionProperty::Caption, "Point Edit", "编辑点模式"},
    {"MnuDraw_InsertStandardWave", CaptionProperty::Caption, "Insert Standard Wave...", "插入标准波形..."},
    {"MNuDraw_AreaLimit", CaptionProperty::Caption, "Region Limit", "绘图区域限制"},
    {"MnuDraw_XLimit", CaptionProperty::Caption, "Abscissa Limit", "横坐标限制"},
    {"MnuDraw_YLimit", CaptionProperty::Caption, "Ordinate Limit", "纵坐标限制"},
    {"MnuDraw_FixupLimit", CaptionProperty::Caption, "Fixup Region", "固定限制区域"},
};

// MnuView_ZoomOutCenter shows "Zoomin Center" without the closing blank that the tooltip of
// ZoomOutCenterAresBtn has, so the two texts are not interchangeable.
constexpr CaptionRow kViewMenu[] = {
    {"MnuView", CaptionProperty::Caption, "View", "视图"},
    {"MnuView_Grid", CaptionProperty::Caption, "Grid", "网格"},
    {"MnuView_CurSorTrack", CaptionProperty::Caption, "CurSor Track", "光标跟随模式"},
    {"MnuView_DotLink", CaptionProperty::Caption, "Link Dot", "连接点"},
    {"MnuView_SegmentMark", CaptionProperty::Caption, "Segment Marker", "波形段标记"},
    {"MnuView_ZoomOutFit", CaptionProperty::Caption, "Expand to Suit", "扩展以适合"},
    {"MnuView_ZoomX", CaptionProperty::Caption, "Zoom on Abscissa", "横向缩放"},
    {"MnuView_ZoomY", CaptionProperty::Caption, "Zoom on Ordinate", "纵向缩放"},
    {"MnuView_ZoomW", CaptionProperty::Caption, "Zoom Region", "区域缩放"},
    {"MnuView_ZoomOutCenter", CaptionProperty::Caption, "Zoomin Center", "中心缩放"},
    {"MnuView_ZoomUndo", CaptionProperty::Caption, "Zoom Undo", "撤销上一次缩放"},
    {"MnuView_ZoomDisable", CaptionProperty::Caption, "Zoom Disable", "缩放失效"},
    {"MnuView_ShowTime", CaptionProperty::Caption, "Time coordinate", "显示时间坐标"},
};

// Holds the analog Rework texts; the digital windows have a shorter menu with the same heading in
// kDigitChangeMenu.
constexpr CaptionRow kReworkMenu[] = {
    {"MnuRework", CaptionProperty::Caption, "Rework", "修改"},
    {"MnuRework_property", CaptionProperty::Caption, "Property...", "属性..."},
    {"MnuRework_Resize", CaptionProperty::Caption, "Resize...", "调整大小..."},
    {"MnuRework_Invert", CaptionProperty::Caption, "Invert", "上下翻转"},
    {"MnuRework_Mirror", CaptionProperty::Caption, "Mirror", "左右镜像"},
};

// Submenus are not nested in the data: MnuMath_Filter and MnuMath_Win are plain rows followed by
// the rows of their entries. MnuMath_WinMath, "Window Math...", is a separate control from
// MnuMath_Win, "Window", in spite of the similar name.
constexpr CaptionRow kMathMenu[] = {
    {"MnuMath", CaptionProperty::Caption, "Math", "运算"},
    {"MnuMath_WaveMath", CaptionProperty::Caption, "Wave Math...", "波形运算..."},
    {"MnuMath_WinMath", CaptionProperty::Caption, "Window Math...", "窗口运算..."},
    {"MnuMath_MathCut", CaptionProperty::Caption, "Math Cut", "数学剪切"},
    {"MnuMath_ABS", CaptionProperty::Caption, "Absolute", "绝对值"},
    {"MnuMath_Filter", CaptionProperty::Caption, "Filter", "滤波"},
    {"MnuMath_Filter_LowPass", CaptionProperty::Caption, "Low Pass...", "低通..."},
    {"MnuMath_Filter_Smooth", CaptionProperty::Caption, "Smoothing...", "平滑..."},
    {"MnuMath_Win", CaptionProperty::Caption, "Window", "窗口"},
    {"MnuMath_Win_ExtendCos", CaptionProperty::Caption, "Extend Cosine", "余弦扩展"},
    {"MnuMath_Win_Raisedcos", CaptionProperty::Caption, "Raised Cosine", "余弦上升"},
    {"MnuMath_Win_Hamming", CaptionProperty::Caption, "Hamming", "汉明"},
};

// Connect and Disconnect are two controls with fixed texts, so neither row needs a CaptionWhen. On
// the toolbar a single button, ConnectAresBtn, carries both meanings and has one row for LinkDown
// and one for LinkUp.
constexpr CaptionRow kToolMenu[] = {
    {"MnuTool", CaptionProperty::Caption, "Tool", "工具"},
    {"MnuTool_InstrumenuSel", CaptionProperty::Caption, "Instrument Selection...", "仪器选择..."},
    {"MnuTool_Connect", CaptionProperty::Caption, "Connect", "连接"},
    {"MnuTool_Disconnect", CaptionProperty::Caption, "Disconnect", "断开连接"},
    {"MnuTool_Load", CaptionProperty::Caption, "Upload Wave...", "上传波形..."},
    {"MnuTool_Send", CaptionProperty::Caption, "Send Wave...", "发送波形..."},
    {"MnuTool_Com", CaptionProperty::Caption, "Communication...", "通信设置..."},
};

// The language names are translated as well: with Chinese captions the MnuHelp_Lang_En item reads
// "英语", and with English captions the MnuHelp_Lang_Ch item reads "Chinese".
constexpr CaptionRow kHelpMenu[] = {
    {"MnuHelp", CaptionProperty::Caption, "Help", "帮助"},
    {"MnuHelp_Help", CaptionProperty::Caption, "Help...", "帮助..."},
    {"MnuHelp_About", CaptionProperty::Caption, "About...", "关于..."},
    {"MnuHelp_Lang", CaptionProperty::Caption, "Language", "语言"},
    {"MnuHelp_Lang_En", CaptionProperty::Caption, "English", "英语"},
    {"MnuHelp_Lang_Ch", CaptionProperty::Caption, "Chinese", "中文"},
};

// Repeats entries of the Edit and Draw menus under control names of its own. The Chinese drawing
// texts are shorter here, for example "手绘" where kDrawMenu has "手绘模式", so the rows cannot simply
// be copied across.
constexpr CaptionRow kIdleMenu[] = {
    {"MnuIdle", CaptionProperty::Caption, "Idle", "空闲"},
    {"MnuIdle_Undo", CaptionProperty::Caption, "Undo", "撤销"},
    {"MnuIdle_Resume", CaptionProperty::Caption, "Resume", "重复"},
    {"MnuIdle_Handdraw", CaptionProperty::Caption, "Hand Draw", "手绘"},
    {"MnuIdle_LineDraw", CaptionProperty::Caption, "Line Draw", "线绘"},
    {"MnuIdle_pointEdit", CaptionProperty::Caption, "Point Edit", "编辑点"},
    {"MnuIdle_Insert", CaptionProperty::Caption, "Insert Standard Wave...", "插入标准波形..."},
    {"MnuIdle_SelAll", CaptionProperty::Caption, "Select All", "全选"},
};

// Gathers entries that also occur in the Edit, Draw, Math and Rework menus, with the same texts in
// both languages. A wording change in one of those menus has to be repeated here to keep them
// alike. Mnuselect_Smooth has a small "s", unlike its neighbours.
constexpr CaptionRow kSelectMenu[] = {
    {"MnuSelect", CaptionProperty::Caption, "Select", "选择"},
    {"MnuSelect_Cut", CaptionProperty::Caption, "Cut", "剪切"},
    {"MnuSelect_Copy", CaptionProperty::Caption, "Copy", "复制"},
    {"MnuSelect_Paste", CaptionProperty::Caption, "Paste", "粘贴"},
    {"MnuSelect_Delete", CaptionProperty::Caption, "Delete", "删除"},
    {"MnuSelect_Insert", CaptionProperty::Caption, "Insert Standard Wave...", "插入标准波形..."},
    {"MnuSelect_Wavemath", CaptionProperty::Caption, "Wave Math...", "波形运算..."},
    {"MnuSelect_MathCut", CaptionProperty::Caption, "Math Cut", "数学剪切"},
    {"MnuSelect_Abs", CaptionProperty::Caption, "Absolute", "绝对值"},
    {"Mnuselect_Smooth", CaptionProperty::Caption, "Smoothing...", "平滑..."},
    {"MnuSelect_Resize", CaptionProperty::Caption, "Resize...", "调整大小..."},
    {"MnuSelect_Invert", CaptionProperty::Caption, "Invert", "上下翻转"},
    {"MnuSelect_Mirror", CaptionProperty::Caption, "Mirror", "左右镜像"},
};

// These controls are listed under Mainfrm, not under Mnufrm as most menus are, and there is no
// heading row. The two texts of MnuMin_Show are not translations of each other: the English one
// names the program, the Chinese one says "return".
constexpr CaptionRow kTrayMenu[] = {
    {"MnuMin_About", CaptionProperty::Caption, "About", "关于"},
    {"MnuMin_Show", CaptionProperty::Caption, "Show Quillon", "返回"},
    {"MnuMin_Exit", CaptionProperty::Caption, "Exit", "退出"},
};

// Listed under Mainfrm like the tray entries and also without a heading row; the visible word
// "Window" comes from MnuBtnAresBtn(7) in kMenuBarButtons.
constexpr CaptionRow kWindowsMenu[] = {
    {"Mnuwin_Arrayicons", CaptionProperty::Caption, "Arrange Icons", "排列图标"},
    {"Mnuwin_Cascade", CaptionProperty::Caption, "Cascade", "层叠"},
    {"Mnuwin_Horizon", CaptionProperty::Caption, "Horizontally", "水平"},
    {"Mnuwin_Vertical", CaptionProperty::Caption, "Vertically", "垂直"},
};

// The digital menus have their own controls beside the analog ones. Their rows carry no
// CaptionWhen, so both sets are handed over with no condition on the editor mode when the language
// is applied.
constexpr CaptionRow kDigitViewMenu[] = {
    {"mnuDigitView", CaptionProperty::Caption, "View", "视图"},
    {"mnuDigitViewZoomIn", CaptionProperty::Caption, "Zoom In", "放大"},
    {"mnuDigitViewZoomOut", CaptionProperty::Caption, "Zoom Out", "缩小"},
    {"mnuDigitViewZoomDisable", CaptionProperty::Caption, "Zoom Disable", "缩放失效"},
    {"mnuDigitView_ShowTime", CaptionProperty::Caption, "Time coordinate", "显示时间坐标"},
};

// The insert entry ends in dots, as in the two digital context menus, while the tooltip of
// InsertNodeAresBtn in kDigitToolbarTips has the same words without them.
constexpr CaptionRow kDigitDrawMenu[] = {
    {"mnuDigitDraw", CaptionProperty::Caption, "Draw", "绘图"},
    {"mnuDigitDrawFind", CaptionProperty::Caption, "Find", "查找"},
    {"mnuDigitDrawInsertNode", CaptionProperty::Caption, "Insert Node or Bus...", "插入总线或分支..."},
    {"mnuDigitDrawPointEdit", CaptionProperty::Caption, "Point Edit", "编辑点模式"},
};

// Offers Repaste where the analog Edit menu has Paste, matching the digital tooltip "Repaste
// Channel" of PasteAresBtn. Copy is "拷贝" in the digital menus but "复制" in the analog ones.
constexpr CaptionRow kDigitEditMenu[] = {
    {"mnuDigitEdit", CaptionProperty::Caption, "Edit", "编辑"},
    {"MnuDigitEdit_Undo", CaptionProperty::Caption, "Undo", "撤销"},
    {"MnuDigitEdit_Resume", CaptionProperty::Caption, "Resume", "恢复"},
    {"MnuDigitEdit_Cut", CaptionProperty::Caption, "Cut", "剪切"},
    {"MnuDigitEdit_Copy", CaptionProperty::Caption, "Copy", "拷贝"},
    {"MnuDigitEdit_Repaste", CaptionProperty::Caption, "Repaste", "重复粘贴"},
    {"MnuDigitEdit_Delete", CaptionProperty::Caption, "Delete", "删除"},
    {"mnuDigitEdit_SelectAll", CaptionProperty::Caption, "Select All", "全选"},
};

// The controls are called Change, but the heading shown is "Rework", the same pair of texts as
// MnuRework.
constexpr CaptionRow kDigitChangeMenu[] = {
    {"mnuDigitChange", CaptionProperty::Caption, "Rework", "修改"},
    {"mnuDigitChange_Property", CaptionProperty::Caption, "Property...", "属性..."},
};

// The heading row holds the control's own name in both language columns, so switching the language
// leaves that text unchanged. The entries under Value follow their parent as ordinary rows.
// Assemble Bus, Split Bus and Channel Property occur in this context menu and not in
// kDigitWavePicPopMenu.
constexpr CaptionRow kDigitListPopMenu[] = {
    {"mnuDigitListPopMenu", CaptionProperty::Caption, "DigitListPopMenu", "DigitListPopMenu"},
    {"mnuDigitListPopMenu_Undo", CaptionProperty::Caption, "Undo", "撤销"},
    {"mnuDigitListPopMenu_Resume", CaptionProperty::Caption, "Resume", "恢复"},
    {"mnuDigitListPopMenu_Cut", CaptionProperty::Caption, "Cut", "剪切"},
    {"mnuDigitListPopMenu_Copy", CaptionProperty::Caption, "Copy", "拷贝"},
    {"mnuDigitListPopMenu_Repaste", CaptionProperty::Caption, "Repaste", "重复粘贴"},
    {"mnuDigitListPopMenu_Delete", CaptionProperty::Caption, "Delete", "删除"},
    {"mnuDigitListPopMenu_SelectEntire", CaptionProperty::Caption, "Select Entire Waveform", "选择整个波形段"},
    {"mnuDigitListPopMenu_Insert", CaptionProperty::Caption, "Insert Node or Bus...", "插入总线或分支..."},
    {"mnuDigitListPopMenu_Value", CaptionProperty::Caption, "vlaue", "赋值"},
    {"mnuDigitListPopMenu_Value_Invert", CaptionProperty::Caption, "Invert", "取反"},
    {"mnuDigitListPopMenu_Value_Clock", CaptionProperty::Caption, "Clock", "时钟"},
    {"mnuDigitListPopMenu_Value_Arbitrary", CaptionProperty::Caption, "Arbitrary...", "任意值..."},
    {"mnuDigitListPopMenu_Value_Counting", CaptionProperty::Caption, "Counting...", "计数器..."},
    {"mnuDigitListPopMenu_AssembleBus", CaptionProperty::Caption, "Assemble Bus", "合并总线"},
    {"mnuDigitListPopMenu_SplitBus", CaptionProperty::Caption, "Split Bus", "拆分总线"},
    {"mnuDigitListPopMenu_Property", CaptionProperty::Caption, "Channel Property...", "通道属性..."},
};

// Close to kDigitListPopMenu, but with different control names and both Paste and Repaste, where
// the list menu has Repaste alone. Entries found in both menus have the same texts, so a wording
// change belongs in both arrays.
constexpr CaptionRow kDigitWavePicPopMenu[] = {
    {"mnuDigitWavePicPopMenu", CaptionProperty::Caption, "DigitWavePicPopMenu", "DigitWavePicPopMenu"},
    {"mnuDigitWavePicPopMenu_Undo", CaptionProperty::Caption, "Undo", "撤销"},
    {"mnuDigitWavePicPopMenu_Resume", CaptionProperty::Caption, "Resume", "恢复"},
    {"mnuDigitWavePicPopMenu_Cut", CaptionProperty::Caption, "Cut", "剪切"},
    {"mnuDigitWavePicPopMenu_Copy", CaptionProperty::Caption, "Copy", "拷贝"},
    {"mnuDigitWavePicPopMenu_Paste", CaptionProperty::Caption, "Paste", "粘贴"},
    {"mnuDigitWavePicPopMenu_Repaste", CaptionProperty::Caption, "Repaste", "重复粘贴"},
    {"mnuDigitWavePicPopMenu_Delete", CaptionProperty::Caption, "Delete", "删除"},
    {"mnuDigitWavePicPopMenu_Value", CaptionProperty::Caption, "vlaue", "赋值"},
    {"mnuDigitWavePicPopMenu_Value_Invert", CaptionProperty::Caption, "Invert", "取反"},
    {"mnuDigitWavePicPopMenu_Value_Clock", CaptionProperty::Caption, "Clock", "时钟"},
    {"mnuDigitWavePicPopMenu_Value_Arbitrary", CaptionProperty::Caption, "Arbitrary...", "任意值..."},
    {"mnuDigitWavePicPopMenu_Value_Counting", CaptionProperty::Caption, "Counting...", "计数器..."},
    {"mnuDigitWavePicPopMenu_Insert", CaptionProperty::Caption, "Insert Node or Bus...", "插入总线或分支..."},
    {"mnuDigitWavePicPopMenu_SelectEntire", CaptionProperty::Caption, "Select Entire Waveform", "选择整个波形段"},
};

// These buttons exist beside the analog ones, for example LoadDigitAresBtn next to LoadAresBtn, so
// their tips need no CaptionWhen. The control names describe the direction of the action:
// BusToBranchAresBtn shows "Split Bus" and BranchToBusAresBtn "Assemble Bus". SortAresBtn is the
// ascending sort, although its name does not say so.
constexpr CaptionRow kDigitToolbarTips[] = {
    {"NewDigitWaveAresBtn", CaptionProperty::ToolTipText, "Create Digit Waveform", "新建数字波形"},
    {"OpenDigitAresBtn", CaptionProperty::ToolTipText, "Open Digit Saved", "打开已存数字波形"},
    {"InsertNodeAresBtn", CaptionProperty::ToolTipText, "Insert Node or Bus", "插入总线或分支"},
    {"FindAresBtn", CaptionProperty::ToolTipText, "Find Data Mode", "查找某点数据"},
    {"LoadDigitAresBtn", CaptionProperty::ToolTipText, "Upload Digit Waveform", "上传数字波形"},
    {"SortAresBtn", CaptionProperty::ToolTipText, "Sort Ascending", "升序排列"},
    {"SortDescendAresBtn", CaptionProperty::ToolTipText, "Sort Descending", "降序排列"},
    {"BusToBranchAresBtn", CaptionProperty::ToolTipText, "Split Bus", "拆分总线"},
    {"BranchToBusAresBtn", CaptionProperty::ToolTipText, "Assemble Bus", "合并总线"},
    {"ExpandAllAresBtn", CaptionProperty::ToolTipText, "Expand All Bus", "展开所有总线"},
    {"CloseAllAresBtn", CaptionProperty::ToolTipText, "Collapse All Bus", "折叠所有总线"},
    {"ZoomInAresBtn", CaptionProperty::ToolTipText, "Zoom In", "放大"},
    {"ZoomOutAresBtn", CaptionProperty::ToolTipText, "Zoom Out", "缩小"},
};

// One control with two possible texts, told apart by the tool set. The second row uses
// NotAnalogToolSet, a different condition from the DigitalToolSet on PasteAresBtn, so keep the two
// apart when adding rows.
constexpr CaptionRow kSideBarBand[] = {
    {"ActiveBar21", CaptionProperty::Caption, "Standard Waveform", "标准波形", CaptionWhen::AnalogToolSet},
    {"ActiveBar21", CaptionProperty::Caption, "Digital Waveform", "数字波形", CaptionWhen::NotAnalogToolSet},
};

// The order is fixed: ApplyDigitListHeaders reads row 0 as the name header and row 1 as the value
// header by index. Swapping the rows, or putting one before them, would put the wrong text over
// the columns.
constexpr CaptionRow kDigitListHeaders[] = {
    {"NameLbl", CaptionProperty::Caption, "Name", "名称"},
    {"ValueLbl", CaptionProperty::Caption, "Value", "数值"},
};
}  // namespace

// A row array takes effect only once it is listed here, because both the language switch and the
// control-name list start from this vector. Each entry gives a description, the form that owns the
// controls and the rows. The form is needed to identify a control: LoadAresBtn is a toolbar button
// on Mainfrm and also a button on DownLoadWaveFrm in LinkCaptions.cpp.
const std::vector<CaptionTable>& MainWindowCaptionTables() {
    // Built once, on the first call. Later calls return the same vector, so references to its
    // tables stay valid until the program ends.
    static const std::vector<CaptionTable> tables = {
        {"toolbar tooltips", "Mainfrm", kToolbarTips},
        {"menu-bar buttons", "Mainfrm", kMenuBarButtons},
        {"File menu", "Mnufrm", kFileMenu},
        {"Edit menu", "Mnufrm", kEditMenu},
        {"Draw menu", "Mnufrm", kDrawMenu},
        {"View menu", "Mnufrm", kViewMenu},
        {"Rework menu", "Mnufrm", kReworkMenu},
        {"Math menu", "Mnufrm", kMathMenu},
        {"Tool menu", "Mnufrm", kToolMenu},
        {"Help menu", "Mnufrm", kHelpMenu},
        {"Idle context menu", "Mnufrm", kIdleMenu},
        {"Select context menu", "Mnufrm", kSelectMenu},
        {"tray menu", "Mainfrm", kTrayMenu},
        {"Windows menu", "Mainfrm", kWindowsMenu},
        {"digital View menu", "Mnufrm", kDigitViewMenu},
        {"digital Draw menu", "Mnufrm", kDigitDrawMenu},
        {"digital Edit menu", "Mnufrm", kDigitEditMenu},
        {"digital Rework menu", "Mnufrm", kDigitChangeMenu},
        {"digital channel-list context menu", "Mnufrm", kDigitListPopMenu},
        {"digital wave-picture context menu", "Mnufrm", kDigitWavePicPopMenu},
        {"digital toolbar tooltips", "Mainfrm", kDigitToolbarTips},
        {"side-bar band", "Mainfrm", kSideBarBand},
    };
    return tables;
}

// Stands apart from MainWindowCaptionTables because its texts do not go through ApplyCaptionTable.
// ApplyDigitListHeaders reads them and passes them to each open digital window by slot, and there
// any language but English gets the Chinese text.
const CaptionTable& DigitListHeaderTable() {
    static const CaptionTable table{"digital list headers", "DigitWaveFrm", kDigitListHeaders};
    return table;
}

// Walks the tables in order and keeps each control name at its first appearance. The 33 rows of
// kToolbarTips give 31 names, since PasteAresBtn and ConnectAresBtn have two rows each;
// ActiveBar21 is likewise listed once. NameLbl and ValueLbl are absent, because the digital list
// headers are not among these tables.
std::vector<std::string> MainWindowCaptionControlNames() {
    std::vector<std::string> names;
    // The views point at the text of the constant rows, which outlives this call, so nothing is
    // copied to test for duplicates. The set is sorted, but it decides membership alone; the order
    // of the result comes from the vector.
    std::set<std::string_view> seen;
    // insert reports true in second only for a name not met before, which lets one call both test
    // and record it. The form is not part of the key, so equal names on two forms would merge into
    // one entry.
    for (const CaptionTable& table : MainWindowCaptionTables())
        for (const CaptionRow& row : table.rows)
            if (seen.insert(row.control).second) names.emplace_back(row.control);
    return names;
}

}  // namespace quillon::captions
