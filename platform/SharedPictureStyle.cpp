#include "platform/SharedPictureStyle.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOption>

#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quillon::platform {

namespace {

// The options a control is drawn with, by their exact kind: a drawing is
// made with a copy of the caller's option when it is one of these. An option
// of another kind (a later version of one of these, or one Qt keeps to
// itself) would lose what it adds in the copy: it is drawn as it is.
template <typename... Options>
struct OptionKinds {};

using ComplexOptions = OptionKinds<QStyleOptionComboBox, QStyleOptionSpinBox, QStyleOptionSlider,
                                   QStyleOptionToolButton, QStyleOptionTitleBar, QStyleOptionGroupBox,
                                   QStyleOptionSizeGrip, QStyleOptionComplex>;
using AllOptions =
    OptionKinds<QStyleOptionComboBox, QStyleOptionSpinBox, QStyleOptionSlider, QStyleOptionToolButton,
                QStyleOptionTitleBar, QStyleOptionGroupBox, QStyleOptionSizeGrip, QStyleOptionComplex,
                QStyleOption, QStyleOptionFocusRect, QStyleOptionFrame, QStyleOptionTabWidgetFrame,
                QStyleOptionTabBarBase, QStyleOptionHeader, QStyleOptionHeaderV2, QStyleOptionButton,
                QStyleOptionTab, QStyleOptionToolBar, QStyleOptionProgressBar, QStyleOptionMenuItem,
                QStyleOptionDockWidget, QStyleOptionViewItem, QStyleOptionToolBox, QStyleOptionRubberBand>;

// Runs `draw` with a copy of `option` that has `palette` (in the option's
// own colour group), when the option is of the kind `Option`.
template <typename Option, typename Draw>
bool DrawCopyAs(const QStyleOption& option, const QPalette& palette, Draw& draw) {
    if (option.type != Option::Type || option.version != Option::Version) return false;
    Option copy(static_cast<const Option&>(option));
    copy.palette = palette;
    copy.palette.setCurrentColorGroup(option.palette.currentColorGroup());
    draw(&copy);
    return true;
}

template <typename... Options, typename Draw>
bool DrawCopy(OptionKinds<Options...>, const QStyleOption& option, const QPalette& palette, Draw& draw) {
    return (DrawCopyAs<Options>(option, palette, draw) || ...);
}

// The application's style, which keeps no picture twice. Its standard icons
// are made once: a style makes a new icon each time a dialog asks for one
// (the file dialog's buttons and listing, a message box's sign), and each
// new icon's pictures go into the pixmap cache under keys of their own, to
// stay there until the cache is full: every dialog shown left its icons
// behind. A shared icon is drawn into the cache once, and found there the
// next time.
//
// The same holds for palettes: the style keys the pictures it keeps of a
// drawn control (a combo box's frame and arrow, a spin box) by the palette's
// cache key, which every palette set on a widget has of its own. A form made
// anew for each showing (its fields and lists coloured as the program
// colours them) thus left its pictures behind each time. Here every control
// is drawn with the one palette kept of its colours, so a form shown again
// finds its pictures in the cache.
class SharedPictureStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        WithKeptPalette(AllOptions{}, option, [&](const QStyleOption* drawn) {
            QProxyStyle::drawPrimitive(element, drawn, painter, widget);
        });
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        WithKeptPalette(ComplexOptions{}, option, [&](const QStyleOptionComplex* drawn) {
            QProxyStyle::drawComplexControl(control, drawn, painter, widget);
        });
    }

    // A file list's header (a file system model's) holds its first title
    // clear of the file icons below with a blank picture, 16 by 1, that the
    // model makes anew each time the header is painted; it is drawn here
    // from one made once (the header's title, drawn within the header, is
    // given it from there).
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        auto drawControl = [&](const QStyleOption* drawn) {
            QProxyStyle::drawControl(element, drawn, painter, widget);
        };
        if (element == CE_Header)
            if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option))
                if (header->section == 0 && !header->icon.isNull() &&
                    header->icon.cacheKey() != blank_.cacheKey() && ShowsFiles(widget) &&
                    header->icon.availableSizes() == QList<QSize>{BlankSize} &&
                    (DrawWithBlank<QStyleOptionHeaderV2>(*header, drawControl) ||
                     DrawWithBlank<QStyleOptionHeader>(*header, drawControl)))
                    return;
        WithKeptPalette(AllOptions{}, option, drawControl);
    }

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
        // Arrows point the way the text runs (the option's, else the
        // application's): the direction is part of the key.
        const Qt::LayoutDirection direction = option ? option->direction : QGuiApplication::layoutDirection();
        const std::pair<int, int> key{static_cast<int>(icon), static_cast<int>(direction)};
        auto found = icons_.find(key);
        if (found == icons_.end()) found = icons_.emplace(key, QProxyStyle::standardIcon(icon, option, widget)).first;
        return found->second;
    }

private:
    // Runs `draw` with a copy of the header's option, of the kind `Header`,
    // that shows the blank made once.
    template <typename Header, typename Draw>
    bool DrawWithBlank(const QStyleOptionHeader& header, Draw& draw) const {
        if (header.version != Header::Version) return false;
        Header copy(static_cast<const Header&>(header));
        copy.icon = blank_;
        WithKeptPalette(AllOptions{}, &copy, draw);
        return true;
    }

    // Runs `draw` with the option, or with a copy of it that has the one
    // palette kept of its colours (the caller's option is left as it is).
    template <typename Kinds, typename Option, typename Draw>
    void WithKeptPalette(Kinds kinds, const Option* option, Draw draw) const {
        const QPalette* kept = option ? KeptPalette(option->palette) : nullptr;
        if (!kept || kept->cacheKey() == option->palette.cacheKey() || !DrawCopy(kinds, *option, *kept, draw))
            draw(option);
    }

    // The palette kept of `palette`'s colours: the first of those colours
    // drawn with, null when more than KeptPalettes kinds of colours were.
    // Which palette stands for which is remembered by cache key (a bounded
    // memo: it is started again when full), so a palette is compared by its
    // colours only the first time it is drawn with.
    const QPalette* KeptPalette(const QPalette& palette) const {
        const qint64 key = palette.cacheKey();
        if (const auto known = keptFor_.find(key); known != keptFor_.end())
            return known->second < 0 ? nullptr : &palettes_[static_cast<std::size_t>(known->second)];
        if (keptFor_.size() >= RememberedKeys) keptFor_.clear();
        palettes_.reserve(KeptPalettes);  // the pointers given out stay valid
        int index = -1;
        for (std::size_t i = 0; i < palettes_.size() && index < 0; ++i)
            if (palettes_[i] == palette) index = static_cast<int>(i);
        if (index < 0 && palettes_.size() < KeptPalettes) {
            palettes_.push_back(palette);
            index = static_cast<int>(palettes_.size()) - 1;
        }
        keptFor_.emplace(key, index);
        return index < 0 ? nullptr : &palettes_[static_cast<std::size_t>(index)];
    }

    static constexpr std::size_t KeptPalettes = 64;
    static constexpr std::size_t RememberedKeys = 256;
    mutable std::vector<QPalette> palettes_;
    mutable std::unordered_map<qint64, int> keptFor_;

    static bool ShowsFiles(const QWidget* widget) {
        const auto* header = qobject_cast<const QHeaderView*>(widget);
        return header && qobject_cast<const QFileSystemModel*>(header->model());
    }
    static constexpr QSize BlankSize{16, 1};
    static QIcon Blank() {
        QPixmap blank(BlankSize);
        blank.fill(Qt::transparent);
        return QIcon(blank);
    }
    const QIcon blank_ = Blank();
    mutable std::map<std::pair<int, int>, QIcon> icons_;
};

}  // namespace

void InstallSharedPictureStyle() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (dynamic_cast<SharedPictureStyle*>(QApplication::style())) return;
    QApplication::setStyle(new SharedPictureStyle);
}

}  // namespace quillon::platform
