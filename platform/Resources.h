#pragma once
// The program's own artwork by number: button faces, pictures and cursors.
// Each is drawn by a function registered under its number: resources/, a
// layer above, registers the drawings at start-up; the controls here only
// ask for them by number.
#include <QImage>

#include <functional>

namespace quillon::platform {

// The close box of the program's dialogs (18 x 18): normal, hover, pressed
// (the main window's Exit button wears the same faces).
constexpr int ExitNormal = 377;
constexpr int ExitHover = 378;
constexpr int ExitDown = 379;

using ArtworkPainter = std::function<QImage()>;

void RegisterBitmapResource(int id, ArtworkPainter painter);
// The bitmap of number id; a null image when there is none.
QImage LoadBitmapResource(int id);
bool HasBitmapResource(int id);

// Icons used as mouse pointers (hot spot in the image's text "hotX"/"hotY").
void RegisterIconResource(int id, ArtworkPainter painter);
QImage LoadIconResource(int id);

}  // namespace quillon::platform
