#pragma once
// Faces of the analog tool set's mode buttons, as bitmap resource numbers:
// off, on and the locked or grey faces. The on face of a mode is the number
// after its off face.

namespace quillon::core {

namespace toolbar_face {
constexpr int SelectOn = 116, SelectOff = 117;
constexpr int HandDrawOff = 118, HandDrawOn = 119;
constexpr int LineDrawOff = 121, LineDrawOn = 122;
constexpr int EditPointOff = 124, EditPointOn = 125, EditPointLocked = 126;
constexpr int MarkOff = 127, MarkOn = 128, MarkLocked = 129;
constexpr int MarkXOff = 130, MarkXOn = 131, MarkXLocked = 132;
constexpr int MarkYOff = 133, MarkYOn = 134, MarkYLocked = 135;
constexpr int MarkFixOff = 136, MarkFixOn = 137, MarkFixNoLimits = 138;
constexpr int GridOff = 139, GridOn = 140;
constexpr int ExpandOff = 201, ExpandOn = 202;
constexpr int ZoomXOff = 203, ZoomXOn = 204;
constexpr int ZoomYOff = 205, ZoomYOn = 206;
constexpr int ZoomRegionOff = 207, ZoomRegionOn = 208;
constexpr int ZoomCenterOff = 209, ZoomCenterOn = 210;
constexpr int CursorTrackOff = 211, CursorTrackOn = 212;
}  // namespace toolbar_face

// Mouse pointers of the plot picture (icon resources; 0 is the default).
namespace plot_pointer {
constexpr int Default = 0;
constexpr int LineDraw = 101;
constexpr int HandDraw = 102;
}  // namespace plot_pointer

}  // namespace quillon::core
