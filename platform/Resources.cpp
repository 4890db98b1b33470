#include "platform/Resources.h"

#include <map>
#include <mutex>
#include <utility>

namespace quillon::platform {
namespace {
struct Registry {
    std::map<int, ArtworkPainter> painters;
    std::map<int, QImage> cache;
};
Registry& Bitmaps() { static Registry r; return r; }
Registry& Icons() { static Registry r; return r; }
// Pictures may be asked for from a worker thread (start-up draws the main
// window's pictures beside the user-interface thread): the registries are
// guarded, and a picture is drawn under the guard, so each is drawn once.
std::recursive_mutex& Guard() {
    static std::recursive_mutex guard;
    return guard;
}

QImage Load(Registry& registry, int id) {
    std::lock_guard<std::recursive_mutex> lock(Guard());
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
    std::lock_guard<std::recursive_mutex> lock(Guard());
    Bitmaps().painters[id] = std::move(painter);
    Bitmaps().cache.erase(id);
}
QImage LoadBitmapResource(int id) { return Load(Bitmaps(), id); }
bool HasBitmapResource(int id) {
    std::lock_guard<std::recursive_mutex> lock(Guard());
    return Bitmaps().painters.count(id) != 0;
}

void RegisterIconResource(int id, ArtworkPainter painter) {
    std::lock_guard<std::recursive_mutex> lock(Guard());
    Icons().painters[id] = std::move(painter);
    Icons().cache.erase(id);
}
QImage LoadIconResource(int id) { return Load(Icons(), id); }

}  // namespace quillon::platform
