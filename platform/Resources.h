#pragma once
// The program's own artwork by number: button faces, pictures and cursors.
// Each is drawn by a function registered under its number (see resources/).
#include <QImage>

#include <functional>

namespace quillon::platform {

using ArtworkPainter = std::function<QImage()>;

void RegisterBitmapResource(int id, ArtworkPainter painter);
// The bitmap of number id; a null image when there is none.
QImage LoadBitmapResource(int id);
bool HasBitmapResource(int id);

// Icons used as mouse pointers (hot spot in the image's text "hotX"/"hotY").
void RegisterIconResource(int id, ArtworkPainter painter);
QImage LoadIconResource(int id);

}  // namespace quillon::platform
