// The start-up pictures drawn on a pool thread while the user-interface
// thread asks for the same pictures are, pixel for pixel, the pictures the
// user-interface thread draws alone (texts and faces included).
#include "platform/Resources.h"
#include "resources/Artwork.h"

#include <gtest/gtest.h>

#include <QThreadPool>

#include <future>
#include <map>
#include <vector>

using namespace quillon;
using namespace quillon::resources;

namespace {

std::vector<int> StartPictures() {
    std::vector<int> ids{resources::SplashPicture, resources::MenuButtonNormal, resources::MenuButtonHover, resources::ExitNormal,
                         resources::ConnectStatusFirst, resources::FaceHelp, resources::FaceSave, resources::FaceLoad, 107, 142};
    for (int t = 0; t < 15; ++t) ids.push_back(resources::FirstSideBarTool + t);
    return ids;
}

TEST(ArtworkThreads, PicturesDrawnBesideTheUserInterfaceThreadAreTheSame) {
    RegisterArtwork();  // nothing drawn yet
    std::promise<void> done;
    QThreadPool::globalInstance()->start([&done] {
        resources::PrepareMainWindowArtwork();
        done.set_value();
    });
    std::map<int, QImage> together;
    const std::vector<int> ids = StartPictures();
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) together[*it] = platform::LoadBitmapResource(*it);
    done.get_future().wait();

    RegisterArtwork();  // drawn again, on this thread alone
    for (int id : ids) {
        const QImage alone = platform::LoadBitmapResource(id);
        ASSERT_FALSE(alone.isNull()) << id;
        EXPECT_EQ(together[id], alone) << "picture " << id;
    }
}

}  // namespace
