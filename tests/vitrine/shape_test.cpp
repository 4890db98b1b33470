// Shaping the host: the mask, when it follows a change, the client size, the
// cut-out picture and the property bag.
#include "tests/vitrine/VitrineFixture.h"

#include <QColor>

using namespace quillon;

using namespace vitrine_test;
using vitrine::Vitrine;

namespace {

// Put on the host before shaping, so that a cleared mask can be told from one that was never set.
const QRegion kOldMask(0, 0, 5, 5);

struct MaskCase {
    const char* name;
    std::function<QImage()> picture;
    bool transparent;
    bool shaped;  // else the host's mask is cleared
};

// All picture formats have to give the same region, because colours are compared only after
// conversion to 32-bit values. The expected region comes from the unconverted BorderedPicture.
TEST_F(VitrineTest, HostMaskIsThePictureOutsideTheMaskColour) {
    const MaskCase cases[] = {
        {"mask-coloured border", [] { return BorderedPicture(); }, true, true},
        {"RGBA8888 picture",
         [] { return BorderedPicture().convertToFormat(QImage::Format_RGBA8888); }, true, true},
        {"premultiplied picture",
         [] { return BorderedPicture().convertToFormat(QImage::Format_ARGB32_Premultiplied); },
         true, true},
        {"indexed picture",
         [] { return BorderedPicture().convertToFormat(QImage::Format_Indexed8); }, true, true},
        {"RGB888 picture", [] { return BorderedPicture().convertToFormat(QImage::Format_RGB888); },
         true, true},
        {"all mask colour",
         [] {
             // Every pixel is cut here, which leaves an empty region. The host then gets no mask
             // at all and keeps its size, as if it had no picture.
             QImage image(40, 30, QImage::Format_RGB32);
             image.fill(kGrey);
             return image;
         },
         true, false},
        {"no picture", [] { return QImage(); }, true, false},
        {"Transparent false", [] { return BorderedPicture(); }, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.picture());
        rig.host->setMask(kOldMask);
        rig.ReadAll({{"Transparent", c.transparent}});
        if (c.shaped) {
            EXPECT_TRUE(SameRegion(rig.host->mask(), PixelsOtherThan(BorderedPicture(), kGrey)));
            EXPECT_FALSE(rig.host->mask().contains(QPoint(0, 0)));
            EXPECT_FALSE(rig.host->mask().contains(QPoint(10, 12)));  // the hole
            EXPECT_TRUE(rig.host->mask().contains(QPoint(30, 20)));
            EXPECT_EQ(rig.host->size(), QSize(40, 30));
        } else {
            EXPECT_TRUE(rig.host->mask().isEmpty());
            // Resizing belongs to a successful shaping only; clearing the mask leaves the size
            // alone.
            EXPECT_EQ(rig.host->size(), QSize(200, 150));
        }
        EXPECT_TRUE(messages.empty());
    }
}

// The setter itself shapes or clears the host, so no Refresh is needed in between.
TEST_F(VitrineTest, TransparentSwitchesTheShapeAtOnce) {
    Rig rig(BorderedPicture());
    rig.ReadAll();
    ASSERT_FALSE(rig.host->mask().isEmpty());

    rig.First().SetTransparent(false);
    EXPECT_TRUE(rig.host->mask().isEmpty());

    // Resizing an unshaped host has no lasting effect: turning the shape on again pulls it back to
    // the picture's 40 by 30.
    rig.host->resize(300, 200);
    rig.First().SetTransparent(true);
    EXPECT_TRUE(SameRegion(rig.host->mask(), PixelsOtherThan(BorderedPicture(), kGrey)));
    EXPECT_EQ(rig.host->size(), QSize(40, 30));
}

// SetMaskColor only stores the colour and signals. Each trigger ends in ApplyRegion, which sees
// that the colour differs from the one its cached region was made with and scans again.
TEST_F(VitrineTest, MaskColourChangeShowsOnlyAfterRefreshActivationOrTransparent) {
    const QImage picture = BorderedPicture();
    const std::pair<const char*, std::function<void(Rig&)>> triggers[] = {
        {"Refresh", [](Rig& rig) { rig.First().Refresh(); }},
        {"activation", [](Rig& rig) { rig.Activate(); }},
        {"Transparent set", [](Rig& rig) { rig.First().SetTransparent(true); }},
    };
    for (const auto& [name, trigger] : triggers) {
        SCOPED_TRACE(name);
        Rig rig(picture);
        rig.ReadAll();
        ASSERT_TRUE(SameRegion(rig.host->mask(), PixelsOtherThan(picture, kGrey)));

        // Red becomes the cut colour: the grey border and hole will stay.
        rig.First().SetMaskColor(QColor::fromRgb(kRed));
        EXPECT_TRUE(SameRegion(rig.host->mask(), PixelsOtherThan(picture, kGrey)));
        trigger(rig);
        EXPECT_TRUE(SameRegion(rig.host->mask(), PixelsOtherThan(picture, kRed)));
        // (5, 5) is red and now cut, while the grey corner at (0, 0) has become part of the
        // window.
        EXPECT_FALSE(rig.host->mask().contains(QPoint(5, 5)));
        EXPECT_TRUE(rig.host->mask().contains(QPoint(0, 0)));
    }
}

// The cached region is tied to the picture's cache key, not its size, so a new 40 by 30 picture
// must not get the old region back.
TEST_F(VitrineTest, ANewPictureOfTheSameSizeIsScannedAgain) {
    Rig rig(BorderedPicture());
    rig.ReadAll();
    QImage changed = BorderedPicture();
    changed.fill(kGrey);
    // The temporary painter is destroyed at the end of this statement, so painting is finished
    // before the image goes into the property.
    QPainter(&changed).fillRect(5, 5, 4, 4, QColor::fromRgb(kBlue));
    rig.host->setProperty("Picture", changed);
    rig.Activate();
    EXPECT_TRUE(SameRegion(rig.host->mask(), QRegion(5, 5, 4, 4)));

    // No pixel has the mask colour, so the region is the full 64 by 48 rectangle and the host
    // grows to fit.
    QImage larger(64, 48, QImage::Format_RGB32);
    larger.fill(kRed);
    rig.host->setProperty("Picture", larger);
    rig.First().Refresh();
    EXPECT_TRUE(SameRegion(rig.host->mask(), QRegion(0, 0, 64, 48)));
    EXPECT_EQ(rig.host->size(), QSize(64, 48));
}

TEST_F(VitrineTest, CutOutPictureIsTransparentExactlyOutsideTheRegion) {
    const QImage picture = BorderedPicture().convertToFormat(QImage::Format_RGB888);
    const QImage cut = Vitrine::CutOut(picture, QColor::fromRgb(kGrey));
    const QRegion region = Vitrine::RegionOf(picture, QColor::fromRgb(kGrey));
    ASSERT_EQ(cut.size(), picture.size());
    for (int y = 0; y < cut.height(); ++y) {
        for (int x = 0; x < cut.width(); ++x) {
            const QRgb pixel = cut.pixel(x, y);
            // CutOut and RegionOf decide separately which pixels match the colour; this pins them
            // to the same answer, pixel by pixel.
            if (region.contains(QPoint(x, y))) {
                ASSERT_EQ(pixel, picture.pixel(x, y)) << x << "," << y;
            } else {
                ASSERT_EQ(qAlpha(pixel), 0) << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(Vitrine::CutOut(QImage(), QColor::fromRgb(kGrey)).isNull());

    Rig rig(BorderedPicture());
    EXPECT_TRUE(rig.First().TransparentPicture().isNull());  // no host yet
    rig.ReadAll();
    EXPECT_EQ(rig.First().TransparentPicture(), Vitrine::CutOut(BorderedPicture(), QColor::fromRgb(kGrey)));
}

TEST_F(VitrineTest, PropertyBagDefaultsAndRoundTrip) {
    Rig fresh(QImage{});
    const QVariantMap defaults = fresh.First().WriteProperties();
    EXPECT_EQ(defaults.value("AutoDrag").toInt(), 2);
    EXPECT_EQ(defaults.value("Transparent").toBool(), true);
    // 12632256 is 0xC0C0C0, a grey that reads the same in either byte order, so only the colour
    // further down tests the layout.
    EXPECT_EQ(defaults.value("MaskColor").toLongLong(), 12632256);
    EXPECT_EQ(defaults.size(), 3);

    Rig source(QImage{});
    int notices = 0;
    Vitrine& v = source.First();
    QObject::connect(&v, &Vitrine::AutoDragChanged, [&](int) { ++notices; });
    QObject::connect(&v, &Vitrine::TransparentChanged, [&](bool) { ++notices; });
    QObject::connect(&v, &Vitrine::MaskColorChanged, [&](const QColor&) { ++notices; });
    v.SetAutoDrag(5);  // kept although it is no AutoDragConstants value
    v.SetTransparent(false);
    v.SetMaskColor(QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(notices, 3);
    const QVariantMap bag = v.WriteProperties();
    // Red lands in the lowest byte: 0x12 + (0x34 << 8) + (0x56 << 16) gives 0x563412.
    EXPECT_EQ(bag.value("MaskColor").toLongLong(), 0x563412);

    Rig target(QImage{});
    target.ReadAll(bag);
    EXPECT_EQ(target.First().AutoDrag(), 5);
    EXPECT_FALSE(target.First().Transparent());
    EXPECT_EQ(target.First().MaskColor(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(target.First().WriteProperties(), bag);
}

TEST_F(VitrineTest, PropertyBagReadingTakesDefaultsForMissingOrUnreadableKeys) {
    struct BagCase {
        const char* name;
        QVariantMap bag;
        int autoDrag;
        bool transparent;
        QColor mask;
    };
    const QColor grey = QColor::fromRgb(kGrey);
    // Numbers carry red in the low byte, so 255 is pure red and 16711680, or 0xFF0000, is pure
    // blue. Any number other than 0 counts as true for Transparent, and key names are
    // case-sensitive, so "autodrag" does not match.
    const BagCase cases[] = {
        {"empty", {}, 2, true, grey},
        {"numbers", {{"AutoDrag", 1}, {"Transparent", 0}, {"MaskColor", 255}}, 1, false, QColor(255, 0, 0)},
        {"texts as a settings file gives them",
         {{"AutoDrag", "0"}, {"Transparent", "false"}, {"MaskColor", "16711680"}}, 0, false,
         QColor(0, 0, 255)},
        {"true as -1", {{"Transparent", -1}}, 2, true, grey},
        {"AutoDrag out of range kept", {{"AutoDrag", 7}}, 7, true, grey},
        {"a QColor", {{"MaskColor", QColor(Qt::green)}}, 2, true, QColor(Qt::green)},
        {"unreadable values",
         {{"AutoDrag", "often"}, {"Transparent", "maybe"}, {"MaskColor", "grey"}}, 2, true, grey},
        {"other keys ignored", {{"Picture", 1}, {"autodrag", 0}}, 2, true, grey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(QImage{});
        // Values unlike the defaults go in first; a missing key must replace them with its
        // default, not leave them standing.
        rig.First().SetAutoDrag(9);
        rig.First().SetTransparent(false);
        rig.First().SetMaskColor(Qt::black);
        rig.ReadAll(c.bag);
        EXPECT_EQ(rig.First().AutoDrag(), c.autoDrag);
        EXPECT_EQ(rig.First().Transparent(), c.transparent);
        EXPECT_EQ(rig.First().MaskColor(), c.mask);
    }
}

// All three settings are read before the host is shaped, so the first mask already uses the colour
// from the bag rather than the default grey.
TEST_F(VitrineTest, ReadingTheBagShapesTheHostWithTheColourRead) {
    Rig rig(BorderedPicture());
    rig.host->setMask(kOldMask);
    rig.ReadAll({{"MaskColor", qlonglong(0x2020D0)}});  // kRed laid out 0x00BBGGRR
    EXPECT_TRUE(SameRegion(rig.host->mask(), PixelsOtherThan(BorderedPicture(), kRed)));
}

}  // namespace
