#pragma once
// Registers the program's own artwork (button faces, pictures, cursors)
// under their resource numbers. Called once at start-up.
#include <QImage>

#include <string>

namespace quillon::resources {

void RegisterArtwork();

// Faces of the toolbar buttons whose picture never changes with a state
// (resource numbers of this program).
constexpr int FaceNewAnalog = 300;
constexpr int FaceNewDigital = 301;
constexpr int FaceOpen = 302;
constexpr int FaceOpenDigital = 303;
constexpr int FaceSave = 304;
constexpr int FacePrint = 305;
constexpr int FaceCut = 306;
constexpr int FaceCopy = 307;
constexpr int FaceDelete = 308;
constexpr int FaceHelp = 311;
constexpr int FaceZoomUndo = 312;
constexpr int FaceZoomNot = 313;
constexpr int FaceInsertNode = 314;
constexpr int FaceSort = 315;
constexpr int FaceSortDescend = 316;
constexpr int FaceBusToBranch = 317;
constexpr int FaceBranchToBus = 318;
constexpr int FaceExpandAll = 319;
constexpr int FaceCloseAll = 320;
constexpr int FaceZoomIn = 321;
constexpr int FaceZoomOut = 322;
constexpr int FaceLoadDigital = 323;
constexpr int FaceLoad = 324;
constexpr int FaceSend = 325;
// Side-bar tool pictures (32 x 32): tool i is FirstSideBarTool + i.
constexpr int FirstSideBarTool = 330;
// The splash and About pictures.
constexpr int SplashPicture = 350;
constexpr int AboutPicture = 351;
// The drawn menu buttons (52 x 25): normal, hover, pressed.
constexpr int MenuButtonNormal = 380;
constexpr int MenuButtonHover = 381;
constexpr int MenuButtonDown = 382;
// Window buttons (18 x 18): Minimize and Exit, normal, hover, pressed.
constexpr int MinimizeNormal = 374;
constexpr int MinimizeHover = 375;
constexpr int MinimizeDown = 376;
constexpr int ExitNormal = 377;
constexpr int ExitHover = 378;
constexpr int ExitDown = 379;
// The connection status image frames (16 x 16).
constexpr int ConnectStatusFirst = 152;
// Pointers (icons): the open and the closed hand over a scroll thumb.
constexpr int OpenHandPointer = 153;
constexpr int ClosedHandPointer = 154;

// Draws every picture the main window shows when it first appears (and the
// splash), and keeps them, so that building the window finds them drawn.
// Start-up runs it on a worker thread beside the user-interface thread:
// the pictures are drawn on images only, and each is drawn once, by
// whichever thread asks for it first.
void PrepareMainWindowArtwork();

// The design face of a toolbar button by its control name (0 when none).
int DesignFace(const std::string& control);

// Image i (1..4) of the window buttons' image list: the Max button's faces,
// 1 and 2 maximize (normal, pressed), 3 and 4 restore.
QImage SystemButtonImage(int index);

// Pieces of the window's skin, sized to the chrome's layers.
QImage MenuLayerLeft();    // 705 x 99: logo, menu strip and toolbar ground
QImage MenuLayerRight();   // 95 x 99: window-button ground
QImage MenuLayerFiller();  // 800 x 99
QImage TopBorderLeft();    // 186 x 11
QImage TopBorderRight();   // 55 x 11
QImage TopBorderFiller();  // 1600 x 11
QImage BottomBorderLeft();   // 150 x 10
QImage BottomBorderRight();  // 94 x 10
QImage BottomBorderFiller(); // 1600 x 10
QImage SideBorder(bool left);  // 12 x 1200
QImage StatusLeft();       // 35 x 52
QImage StatusFiller();     // 800 x 52
QImage StatusPanel();      // 765 x 52
QImage Separator();        // 2 x 24

}  // namespace quillon::resources
