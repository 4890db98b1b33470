#include "platform/Resources.h"

#include <map>
#include <utility>

namespace platform {
namespace {
struct Registry {
    std::map<int, ArtworkPainter> painters;
    std::map<int, QImage> cache;
};
Registry& Bitmaps() { static Registry r; return r; }
Registry& Icons() { static Registry r; return r; }

QImage Load(Registry& registry, int id) {
    auto cached = registry.cache.find(id);
    if (cached != registry.cache.end()) return cached->second;
    auto painter = registry.painters.find(id);
    if (painter == registry.painters.end()) return QImage();
    QImage image = painter->second();
    registry.cache[id] = image;
    return image;
}
}  // namespace

void RegisterBitmapResource(int id, ArtworkPainter painter) {
    Bitmaps().painters[id] = std::move(painter);
    Bitmaps().cache.erase(id);
}
QImage LoadBitmapResource(int id) { return Load(Bitmaps(), id); }
bool HasBitmapResource(int id) { return Bitmaps().painters.count(id) != 0; }

void RegisterIconResource(int id, ArtworkPainter painter) {
    Icons().painters[id] = std::move(painter);
    Icons().cache.erase(id);
}
QImage LoadIconResource(int id) { return Load(Icons(), id); }

}  // namespace platform
