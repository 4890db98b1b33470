#include "platform/AresButton.h"
#include "platform/DialogArt.h"
#include "platform/Resources.h"
#include "resources/Artwork.h"

#include <gtest/gtest.h>

using namespace quillon;

namespace {

// The dialogs' close box asks the registry for its faces by number; the
// artwork layer registers them at start-up under the numbers of the main
// window's Exit button. Both must meet: the close box shows exactly the Exit
// faces, three different pictures, none missing.
TEST(DialogArt, CloseBoxWearsTheExitFacesTheArtworkRegisters) {
    resources::RegisterArtwork();
    platform::AresButton close;
    close.resize(18, 18);
    platform::SetExitButtonFaces(&close);
    const struct {
        const char* face;
        QImage shown;
        int registered;
    } faces[] = {{"normal", close.pictureNormal(), resources::ExitNormal},
                 {"hover", close.pictureHover(), resources::ExitHover},
                 {"pressed", close.pictureDown(), resources::ExitDown}};
    for (const auto& f : faces) {
        SCOPED_TRACE(f.face);
        ASSERT_TRUE(platform::HasBitmapResource(f.registered));
        EXPECT_FALSE(f.shown.isNull());
        EXPECT_EQ(f.shown.size(), QSize(18, 18));
        EXPECT_EQ(f.shown, platform::LoadBitmapResource(f.registered));
    }
    EXPECT_NE(faces[0].shown, faces[1].shown);
    EXPECT_NE(faces[0].shown, faces[2].shown);
    EXPECT_NE(faces[1].shown, faces[2].shown);
}

}  // namespace
