// The real Qt message box and file dialog behind the seams, driven as a user
// would: every button of every button set the program uses gives its own
// answer back, closing a box gives the safe one, and the file dialog gives the
// typed path or nothing when cancelled. Dialogs shown again show the very
// pictures the last one showed, and forms made again with their own colours
// find their pictures in the cache, so none leaves pictures behind.
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/QtDialogs.h"
#include "platform/SharedPictureStyle.h"
#include "tests/support/DialogDriver.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QSpinBox>
#include <QStyle>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>

#include <malloc.h>

#include <memory>
#include <new>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace quillon;

using namespace platform;

namespace {

QWidget* NoParent() { return nullptr; }

class QtDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousMessages = SetMessageResponder({});
        previousFiles = SetFileDialogResponder({});
        InstallSharedPictureStyle();  // as the program's start-up does
        InstallQtDialogs(&NoParent);
    }
    void TearDown() override {
        SetMessageResponder(previousMessages);
        SetFileDialogResponder(previousFiles);
    }
    MessageResponder previousMessages;
    FileDialogResponder previousFiles;
};

struct ButtonCase {
    MsgButtons buttons;
    QMessageBox::StandardButton press;  // NoButton: closed with Escape
    MsgAnswer expected;
};

TEST_F(QtDialogsTest, EveryButtonOfEveryButtonSetGivesItsAnswer) {
    const ButtonCase cases[] = {
        {MsgButtons::Ok, QMessageBox::Ok, MsgAnswer::Ok},
        {MsgButtons::Ok, QMessageBox::NoButton, MsgAnswer::Ok},
        {MsgButtons::OkCancel, QMessageBox::Ok, MsgAnswer::Ok},
        {MsgButtons::OkCancel, QMessageBox::Cancel, MsgAnswer::Cancel},
        {MsgButtons::OkCancel, QMessageBox::NoButton, MsgAnswer::Cancel},
        {MsgButtons::YesNo, QMessageBox::Yes, MsgAnswer::Yes},
        {MsgButtons::YesNo, QMessageBox::No, MsgAnswer::No},
        {MsgButtons::YesNo, QMessageBox::NoButton, MsgAnswer::No},
        {MsgButtons::YesNoCancel, QMessageBox::Yes, MsgAnswer::Yes},
        {MsgButtons::YesNoCancel, QMessageBox::No, MsgAnswer::No},
        {MsgButtons::YesNoCancel, QMessageBox::Cancel, MsgAnswer::Cancel},
        {MsgButtons::YesNoCancel, QMessageBox::NoButton, MsgAnswer::Cancel},
    };
    const QMessageBox::StandardButtons shown[] = {
        QMessageBox::Ok, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Yes | QMessageBox::No,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel};
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.buttons) * 100 + static_cast<int>(c.press));
        DialogDriver driver;
        if (c.press == QMessageBox::NoButton)
            driver.EscapeMessage();
        else
            driver.PressMessageButton(c.press);
        driver.Start();
        EXPECT_EQ(ShowMessage("The question", "Quillon", c.buttons, MsgIcon::Question), c.expected);
        EXPECT_TRUE(driver.Done());
        EXPECT_EQ(driver.Unexpected(), 0u);
        ASSERT_EQ(driver.seenTexts.size(), 1u);
        EXPECT_EQ(driver.seenTexts[0], "The question");
        EXPECT_EQ(driver.seenButtons[0], shown[static_cast<int>(c.buttons)]);
    }
}

TEST_F(QtDialogsTest, FileDialogGivesTheTypedPathAndNothingWhenCancelled) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    const std::string existing = folder + "/old.txt";
    std::ofstream(existing) << "1\n";

    FileDialogRequest open{false, "Open File", "Text (*.txt)|*.txt|CSV (*.csv)|*.csv", folder, "", 1};
    FileDialogRequest save{true, "Save File", "Text (*.txt)|*.txt|CSV (*.csv)|*.csv", folder, "", 2};
    struct Case {
        FileDialogRequest request;
        std::string typed;  // empty: cancelled
        std::optional<std::string> expected;
        int expectedFilter;
    } cases[] = {
        {open, existing, existing, 1},
        {open, "", std::nullopt, 0},
        {save, folder + "/new.csv", folder + "/new.csv", 2},
        // The program asks about an existing file itself: the dialog does not.
        {save, existing, existing, 2},
        {save, "", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.title + " " + c.typed);
        DialogDriver driver;
        if (c.typed.empty())
            driver.CancelFileDialog();
        else
            driver.TypePath(c.typed);
        driver.Start();
        const auto chosen = AskForFile(c.request);
        EXPECT_TRUE(driver.Done());
        EXPECT_EQ(driver.Unexpected(), 0u);
        ASSERT_EQ(driver.seenFileDialogs.size(), 1u);
        EXPECT_EQ(driver.seenFileDialogs[0], c.request.title);
        ASSERT_EQ(chosen.has_value(), c.expected.has_value());
        if (chosen) {
            EXPECT_EQ(chosen->path, *c.expected);
            EXPECT_EQ(chosen->filterIndex, c.expectedFilter);
        }
    }
}

TEST_F(QtDialogsTest, DialogsShownAgainShowTheSamePictures) {
    // Installed again, the style and the dialogs keep the icons they had.
    const qint64 sign = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).cacheKey();
    InstallSharedPictureStyle();
    InstallQtDialogs(&NoParent);
    EXPECT_EQ(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).cacheKey(), sign);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    std::ofstream(folder + "/wave.txt") << "1\n";

    // A message box's sign and a file dialog's buttons, twice each: the
    // second shows the pictures of the first, not new ones of its own.
    std::vector<qint64> signs, backs, folders;
    DialogDriver driver;
    for (int i = 0; i < 2; ++i) {
        driver.Then<QMessageBox>([&](QMessageBox* box) {
            signs.push_back(box->iconPixmap().cacheKey());
            box->accept();
        });
        driver.Then<QFileDialog>([&](QFileDialog* dialog) {
            auto* back = dialog->findChild<QToolButton*>("backButton");
            auto* newFolder = dialog->findChild<QToolButton*>("newFolderButton");
            backs.push_back(back ? back->icon().cacheKey() : 0);
            folders.push_back(newFolder ? newFolder->icon().cacheKey() : 0);
            dialog->reject();
        });
    }
    driver.Start();
    for (int i = 0; i < 2; ++i) {
        ShowMessage("Not enough memory.", "Quillon", MsgButtons::Ok, MsgIcon::Warning);
        AskForFile({false, "Open File", "Text (*.txt)|*.txt", folder, "", 1});
    }
    EXPECT_TRUE(driver.Done());
    ASSERT_EQ(signs.size(), 2u);
    ASSERT_EQ(backs.size(), 2u);
    EXPECT_NE(signs[0], 0);
    EXPECT_EQ(signs[0], signs[1]);
    EXPECT_NE(backs[0], 0);
    EXPECT_EQ(backs[0], backs[1]);
    EXPECT_EQ(folders[0], folders[1]);

    // Arrows still point the way the text runs: Back points left while the
    // text runs left to right, and right while it runs right to left.
    QStyle* style = QApplication::style();
    auto picture = [style](QStyle::StandardPixmap icon) {
        return style->standardIcon(icon).pixmap(16, 16).toImage();
    };
    const QImage back = picture(QStyle::SP_ArrowBack);
    EXPECT_EQ(back, picture(QStyle::SP_ArrowLeft));
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    const QImage backRightToLeft = picture(QStyle::SP_ArrowBack);
    EXPECT_EQ(backRightToLeft, picture(QStyle::SP_ArrowRight));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    EXPECT_NE(back, backRightToLeft);
}

// The bytes the process holds allocated.
std::size_t HeldBytes() {
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

TEST_F(QtDialogsTest, TheFileListHeaderPaintedAgainKeepsNothingAndLooksTheSame) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::ofstream(dir.path().toStdString() + "/wave.txt") << "1\n";
    // The file dialog's list: a file system model under a tree view, whose
    // header asks the model for its first title's blank picture at each paint.
    QFileSystemModel model;
    model.setRootPath(dir.path());
    QTreeView list;
    list.setModel(&model);
    list.setRootIndex(model.index(dir.path()));
    list.resize(400, 200);
    QHeaderView* header = list.header();
    for (int i = 0; i < 20; ++i) header->grab();
    const std::size_t before = HeldBytes();
    for (int i = 0; i < 400; ++i) header->grab();
    const std::size_t after = HeldBytes();
    // Each picture kept would hold well over 300 bytes (its pixels, its
    // data and its cache key): 400 paints keep less than one each.
    EXPECT_LT(after > before ? after - before : 0, 400u * 300u / 4);

    // Drawn as the style under it draws it.
    auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(proxy, nullptr);
    std::unique_ptr<QStyle> plain(QStyleFactory::create(proxy->baseStyle()->name()));
    ASSERT_NE(plain, nullptr);
    QTreeView plainList;
    plainList.setStyle(plain.get());
    plainList.header()->setStyle(plain.get());
    plainList.setModel(&model);
    plainList.setRootIndex(model.index(dir.path()));
    plainList.resize(400, 200);
    EXPECT_EQ(plainList.header()->grab().toImage(), header->grab().toImage());

    // So is the header's first title drawn from an option of the first
    // version (as a caller other than the header view gives it), with a
    // blank made anew each time, and it keeps nothing either.
    auto drawTitle = [&](QStyle* style) {
        QStyleOptionHeader title;
        title.initFrom(header);
        title.rect = QRect(0, 0, 120, header->height());
        title.section = 0;
        title.text = "Name";
        QPixmap blank(16, 1);
        blank.fill(Qt::transparent);
        title.icon = QIcon(blank);
        QImage picture(title.rect.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        style->drawControl(QStyle::CE_Header, &title, &painter, header);
        return picture;
    };
    for (int i = 0; i < 20; ++i) drawTitle(QApplication::style());
    const std::size_t titlesBefore = HeldBytes();
    for (int i = 0; i < 400; ++i) drawTitle(QApplication::style());
    const std::size_t titlesAfter = HeldBytes();
    EXPECT_LT(titlesAfter > titlesBefore ? titlesAfter - titlesBefore : 0, 400u * 300u / 4);
    EXPECT_EQ(drawTitle(plain.get()), drawTitle(QApplication::style()));

    // A header's own pictures are drawn as they are.
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QPixmap thin(16, 1);
    thin.fill(Qt::blue);
    QStandardItemModel table(1, 2);
    table.setHorizontalHeaderItem(0, new QStandardItem(QIcon(thin), "Blue"));
    table.setHorizontalHeaderItem(1, new QStandardItem(QIcon(red), "Red"));
    QHeaderView own(Qt::Horizontal), plainOwn(Qt::Horizontal);
    plainOwn.setStyle(plain.get());
    for (QHeaderView* h : {&own, &plainOwn}) {
        h->setModel(&table);
        h->resize(300, 30);
    }
    EXPECT_EQ(plainOwn.grab().toImage(), own.grab().toImage());
}

// A form as the program makes one for each showing: a combo box and a spin
// box, each given a palette of its own in the form's colours.
struct ColouredForm {
    explicit ColouredForm(const QColor& text, bool enabled = true) {
        QPalette colours;
        colours.setColor(QPalette::Base, Qt::black);
        colours.setColor(QPalette::Text, text);
        colours.setColor(QPalette::ButtonText, text);
        for (QWidget* w : {static_cast<QWidget*>(&list), static_cast<QWidget*>(&number)}) {
            w->setPalette(colours);
            w->setEnabled(enabled);
        }
        list.addItem("Sine");
        list.resize(100, 21);
        number.resize(80, 21);
    }
    QComboBox list;
    QSpinBox number;
};

TEST_F(QtDialogsTest, FormsMadeAgainWithTheirOwnColoursKeepNoPictures) {
    const QColor yellow(255, 255, 0);
    // Shown, then painted again (hovered, focused) while it is up.
    auto showOnce = [&] {
        ColouredForm form(yellow);
        for (int paint = 0; paint < 2; ++paint) {
            form.list.grab();
            form.number.grab();
        }
    };
    for (int i = 0; i < 10; ++i) showOnce();
    const std::size_t before = HeldBytes();
    for (int i = 0; i < 100; ++i) showOnce();
    const std::size_t after = HeldBytes();
    // The combo box's frame alone is a picture of 100 x 21 x 4 bytes: 100
    // forms keep less than a tenth of one each.
    EXPECT_LT(after > before ? after - before : 0, 100u * 8400u / 10);
}

TEST_F(QtDialogsTest, ControlsDrawnWithTheKeptPaletteOfTheirColoursLookAsTheirOwn) {
    auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(proxy, nullptr);
    std::unique_ptr<QStyle> plain(QStyleFactory::create(proxy->baseStyle()->name()));
    ASSERT_NE(plain, nullptr);
    struct Look {
        QImage list, number;
    };
    auto look = [](ColouredForm& form, QStyle* style) {
        if (style) {
            form.list.setStyle(style);
            form.number.setStyle(style);
        }
        return Look{form.list.grab().toImage(), form.number.grab().toImage()};
    };
    // Each colour and state, drawn after forms of the other colours and
    // states have left their palettes kept, looks as the style under it
    // draws it with the form's own palette.
    const QColor colours[] = {QColor(255, 255, 0), QColor(0, 255, 0)};
    std::vector<Look> shared;
    for (int round = 0; round < 2; ++round)
        for (const QColor& c : colours)
            for (bool enabled : {true, false}) {
                ColouredForm form(c, enabled), plainForm(c, enabled);
                const Look mine = look(form, nullptr);
                const Look theirs = look(plainForm, plain.get());
                EXPECT_TRUE(mine.list == theirs.list) << c.name().toStdString() << " enabled " << enabled;
                EXPECT_TRUE(mine.number == theirs.number) << c.name().toStdString() << " enabled " << enabled;
                if (round == 0) shared.push_back(mine);
            }
    // And the colours stay apart: yellow and green, enabled and not, differ.
    ASSERT_EQ(shared.size(), 4u);
    for (std::size_t i = 0; i < shared.size(); ++i)
        for (std::size_t j = i + 1; j < shared.size(); ++j) EXPECT_FALSE(shared[i].list == shared[j].list) << i << " " << j;

    // More kinds of colours than are kept are drawn with their own palettes.
    for (int red = 0; red < 100; ++red) {
        ColouredForm form(QColor(red * 2, 128, 255)), plainForm(QColor(red * 2, 128, 255));
        EXPECT_TRUE(look(form, nullptr).list == look(plainForm, plain.get()).list) << "red " << red * 2;
    }

    // The option drawn with is the caller's: it comes back with its own
    // palette, as the caller goes on drawing with it.
    ColouredForm form(QColor(255, 255, 0));
    QStyleOptionComboBox option;
    option.initFrom(&form.list);
    const qint64 own = option.palette.cacheKey();
    QImage canvas(100, 21, QImage::Format_ARGB32_Premultiplied);
    for (int paint = 0; paint < 2; ++paint) {
        QPainter painter(&canvas);
        QApplication::style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, &form.list);
        EXPECT_EQ(option.palette.cacheKey(), own);
    }
}

// A canvas whose drawing runs out of memory once it is armed: each drawing
// call throws, as an allocation deep in a drawing does.
class FailingCanvas : public QPaintDevice {
public:
    bool armed = false;
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth: return 100;
            case PdmHeight: return 21;
            case PdmDepth: return 32;
            case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
            default: return QPaintDevice::metric(metric);
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(const FailingCanvas& canvas) : QPaintEngine(AllFeatures), canvas_(canvas) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override { Fail(); }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { Fail(); }
        void drawPath(const QPainterPath&) override { Fail(); }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { Fail(); }
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { Fail(); }
        Type type() const override { return User; }

    private:
        void Fail() const {
            if (canvas_.armed) throw std::bad_alloc();
        }
        const FailingCanvas& canvas_;
    };
    mutable Engine engine_{*this};
};

TEST_F(QtDialogsTest, TheOptionDrawnWithKeepsItsPaletteWhenTheDrawingFails) {
    // A form of these colours drawn first: its palette is the one kept.
    ColouredForm first(QColor(255, 255, 0)), form(QColor(255, 255, 0));
    first.list.grab();
    // Each control drawn with an option of the second form's own palette,
    // into a canvas that runs out of memory: the option the caller holds
    // has its own palette whether the drawing ended or not.
    QStyleOptionComboBox list;
    list.initFrom(&form.list);
    QStyleOptionSpinBox number;
    number.initFrom(&form.number);
    QStyleOptionButton button;
    button.initFrom(&form.list);
    const qint64 own = list.palette.cacheKey();
    ASSERT_EQ(number.palette.cacheKey(), form.number.palette().cacheKey());
    QStyle* style = QApplication::style();
    const std::function<void(QPainter&)> draws[] = {
        [&](QPainter& p) { style->drawComplexControl(QStyle::CC_ComboBox, &list, &p, &form.list); },
        [&](QPainter& p) { style->drawComplexControl(QStyle::CC_SpinBox, &number, &p, &form.number); },
        [&](QPainter& p) { style->drawControl(QStyle::CE_PushButton, &button, &p, &form.list); },
        [&](QPainter& p) { style->drawPrimitive(QStyle::PE_PanelButtonCommand, &button, &p, &form.list); },
    };
    for (std::size_t d = 0; d < std::size(draws); ++d) {
        SCOPED_TRACE(d);
        for (bool fails : {false, true}) {
            FailingCanvas canvas;
            QPainter painter(&canvas);
            canvas.armed = fails;
            bool failed = false;
            try {
                draws[d](painter);
            } catch (const std::bad_alloc&) {
                failed = true;
            }
            canvas.armed = false;
            EXPECT_EQ(failed, fails);
            EXPECT_EQ(list.palette.cacheKey(), own);
            EXPECT_EQ(number.palette.cacheKey(), form.number.palette().cacheKey());
            EXPECT_EQ(button.palette.cacheKey(), own);
        }
    }
}

}  // namespace
