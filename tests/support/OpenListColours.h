#pragma once
// What an open drop-down list shows, read from its painted pixels: the
// background of each entry.
#include <QAbstractItemView>
#include <QColor>
#include <QImage>

#include <string>
#include <vector>

// The selection colour of the program's drop-down lists.
inline const QColor ListSelectionColour(0x30, 0x50, 0xa0);

// The background of each entry of the open list, as painted: the colour at
// both ends of the entry's middle line, clear of its text, or an invalid
// colour when the two ends differ.
inline std::vector<QColor> EntryBackgrounds(QAbstractItemView* view) {
    const QImage shown = view->viewport()->grab().toImage();
    const qreal scale = shown.devicePixelRatio();
    std::vector<QColor> backgrounds;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QRect entry = view->visualRect(view->model()->index(row, 0)) & view->viewport()->rect();
        const int y = static_cast<int>(entry.center().y() * scale);
        const QColor left = shown.pixelColor(static_cast<int>((entry.left() + 2) * scale), y);
        const QColor right = shown.pixelColor(static_cast<int>((entry.right() - 2) * scale), y);
        backgrounds.push_back(left == right ? left : QColor());
    }
    return backgrounds;
}

// The backgrounds of a list of `rows` entries whose entry `current` is
// current: the selection colour there, black elsewhere; as names.
inline std::string ExpectedBackgrounds(int rows, int current) {
    std::string text;
    for (int row = 0; row < rows; ++row)
        text += (row == current ? ListSelectionColour : QColor(Qt::black)).name().toStdString() + " ";
    return text;
}

inline std::string BackgroundNames(const std::vector<QColor>& colours) {
    std::string text;
    for (const QColor& c : colours) text += (c.isValid() ? c.name().toStdString() : "mixed") + " ";
    return text;
}
