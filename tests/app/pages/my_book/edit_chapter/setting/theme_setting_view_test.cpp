// The theme panel on screen (offscreen): a picture tile and a swatch clicked, the marks moving,
// the opacity slider, a saved swatch deleted from its right-click menu, the author's own picture
// through the file dialog, the online card appearing with the server's pictures, and pictures of
// the panel by day and by night.
#include "app/pages/my_book/edit_chapter/setting/theme_setting_view.h"

#include "../../../../network/server_fixture.h"
#include "app/config/app_context.h"
#include "app/config/global.h"
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/text_color_dao.h"
#include "app/pages/my_book/edit_chapter/setting/recording_settings_editor.h"
#include "app/pages/my_book/edit_chapter/setting/theme_setting_online_pics.h"
#include "app/pages/my_book/edit_chapter/setting/theme_swatches.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/color_input.h"
#include "app/widgets/color_picker.h"
#include "app/widgets/vn_seek_bar.h"
#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/button/rv_outline_button.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/widgets/dropDownMenu/rv_drop_menu_data.h"
#include "lumenkit/widgets/view/rv_image.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu_item.h"
#include "support/fake_desktop.h"
#include "support/overlay_fixture.h"
#include "support/scoped_env.h"
#include "support/wait_until.h"

#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace theme_swatches;
using Kind = ThemeSettingViewState::Kind;

// Puts the real widget on a host page with the overlay for menus, dialogs and toasts, above the
// same store, database and loopback server as the state tests. Clicks go in as mouse events, and
// results are read from the store, the marks and the log.
class ThemeSettingViewTest : public OverlayFixtureOn<ServerFixtureOn<DaoTest>> {
protected:
    void SetUp() override
    {
        OverlayFixtureOn<ServerFixtureOn<DaoTest>>::SetUp();
        ASSERT_TRUE(temp.isValid());
        // The temporary folder and the save path are set before the packaged pictures are
        // unpacked, so that the unpacking already runs with them in place.
        tmpDir.emplace("TMPDIR", temp.path().toUtf8());
        ASSERT_TRUE(WriteSpUtil::setSavePath(temp.path() + u"/store"_s).ok());
        ASSERT_TRUE(Global::unZipBgPic().ok());
        desktop.install();
        app.settingsEditor = &editor;
        app.onlineBgPics = &theme_setting_view::getOnlineBgPic;
    }
    void TearDown() override
    {
        // The view is a child of the host's page, and Qt deletes children with their parent. Here
        // the pointer is just dropped, so that it cannot be used after the page is gone.
        view = nullptr;
        tmpDir.reset();
        OverlayFixtureOn<ServerFixtureOn<DaoTest>>::TearDown();
    }

    // The panel over the host's page, at a side bar's width.
    void make(std::optional<QColor> text = std::nullopt, QColor card = QColor(0xFF4CAF50))
    {
        // Deleting null is harmless, so the first call needs no check. On a later call the old
        // panel must go, or two would lie over each other on the page.
        delete view;
        view = new ThemeSettingView(app, card, text, [this] { return night; }, page);
        view->setGeometry(0, 0, 320, 800);
        view->show();
        // Delivers the pending layout requests now, so that the widgets have their places before a
        // test clicks at the centre of one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        log.clear();
    }

    // Clicks the middle of the widget itself. A widget inside the scrolling column is brought into
    // sight with scrollTo() first in most tests.
    static void click(QWidget* w, Qt::MouseButton button = Qt::LeftButton)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, button, {}, w->rect().center());
    }

    // Shows the part of the scrolling column that holds the widget.
    void scrollTo(QWidget* w)
    {
        auto* area = view->findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr);
        area->ensureWidgetVisible(w);
        QCoreApplication::processEvents();
    }

    // Picks the entry of the right-click menu that a click on the widget opened.
    void pickFromMenu(QWidget* w, const QString& entry)
    {
        // Opens the menu by a real right click, waits for its opening animation to finish
        // (progress 1.0) and then finds the entry by its visible text. The return ends a
        // successful search, so reaching the end of the loop means there was no such entry.
        scrollTo(w);
        click(w, Qt::RightButton);
        auto* card = top<RvPopupMenuCard>();
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(waitUntil([&] { return card->isVisible() && card->progress() >= 1.0; }));
        for (RvPopupMenuItem* item : card->entries()) {
            if (item->value().value<RvDropMenuData>().text == entry) {
                tap(item);
                return;
            }
        }
        FAIL() << "no entry " << entry.toStdString();
    }

    // The colour dialog that is open: checks where it started, types a code and confirms.
    void pickInDialog(const QString& start, const QString& code)
    {
        // A menu's entry acts once its card has closed.
        ASSERT_TRUE(waitUntil([&] { return top<ColorPickerPanel>() != nullptr; }));
        auto* dialog = top<ColorPickerPanel>();
        ASSERT_NE(dialog, nullptr);
        // The starting code tells which colour the caller handed to the dialog: the swatch's own
        // when editing, a default when adding.
        EXPECT_EQ(dialog->codeField()->text(), start);
        QLineEdit* edit = dialog->codeField()->field()->lineEdit();
        // Selects the old code so that the typed one replaces it instead of being added to it.
        edit->selectAll();
        QTest::keyClicks(edit, code);
        RvMultiClickUtil::reset();
        tap(dialog->confirmButton()->inkWell());
        // No route is left on the overlay, so confirming has closed the dialog and the caller can
        // look at the panel again.
        ASSERT_EQ(overlay->topRoute(), nullptr);
    }

    // The panel alone, on the background the side bar would give it.
    void screenshot(const QString& name, QColor background)
    {
        // A window of its own, so the image holds the panel without the host's page around it. The
        // panel is moved into it for the time of the grab.
        QWidget frame;
        frame.setAutoFillBackground(true);
        QPalette palette = frame.palette();
        palette.setColor(QPalette::Window, background);
        frame.setPalette(palette);
        auto* layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        view->setParent(&frame);
        layout->addWidget(view);
        view->show();
        frame.resize(320, 1150);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        // The pictures are read off the UI thread; the picture waits for the tiles in sight.
        ASSERT_TRUE(waitUntil([&] {
            // Each pass paints the frame again, as a tile may start reading its picture when it is
            // first drawn. Tiles outside the visible region are skipped, because waiting for them
            // could last until the time runs out.
            frame.grab();
            for (PictureTile* tile : view->pictureTiles())
                if (!tile->visibleRegion().isEmpty() && !tile->isDecoded())
                    return false;
            return true;
        }));
        // Written to /tmp as theme_setting_day.png or theme_setting_night.png for a person to look
        // at; the test checks that saving worked and compares no pixels.
        ASSERT_TRUE(frame.grab().save(u"/tmp/theme_setting_"_s + name + u".png"_s));
        layout->removeWidget(view);
        // The frame is a local object and deletes its children when it goes, so the panel has to
        // return to the page before the function ends. Otherwise `view` would point to a deleted
        // widget.
        view->setParent(page);
    }

    // The folder comes before the members that may use it, and `log` before the editor bound to
    // it, since members are built in this order and destroyed in reverse.
    QTemporaryDir temp;
    std::optional<ScopedEnv> tmpDir;
    FeedbackRecorder feedback;
    ApiFeedback::Override useFeedback{feedback};
    fakes::FakeDesktop desktop;
    AppContext app;
    QStringList log;
    RecordingSettingsEditor editor{log};
    bool night = false;
    ThemeSettingView* view = nullptr;
};

TEST_F(ThemeSettingViewTest, ClickingATileOrASwatchStoresItAndMovesTheMark)
{
    make();
    // The tiles are numbered from 01, so index 6 is the picture 07.webp.
    const QList<PictureTile*>& tiles = view->pictureTiles();
    ASSERT_EQ(tiles.size(), 20);
    EXPECT_EQ(tiles.first()->name(), u"01.webp"_s);
    EXPECT_TRUE(view->swatches(Kind::Background).first()->isMarked()) << "white, the day default";

    scrollTo(tiles[6]);
    click(tiles[6]);
    EXPECT_EQ(WriteSpUtil::getBgPic(false), u"07.webp"_s);
    EXPECT_TRUE(tiles[6]->isMarked());
    EXPECT_TRUE(waitUntil([&] { return tiles[6]->isDecoded(); })) << "read off the UI thread, then drawn";
    // The log has no "rebuild" entry as in the state tests, because here the panel's rebuild
    // callback belongs to the widget and does not write to it.
    EXPECT_EQ(log, (QStringList{u"initTheme"_s}));
    for (ColorSwatch* swatch : view->swatches(Kind::Background))
        EXPECT_FALSE(swatch->isMarked()) << "no colour is marked while a picture is shown";

    ColorSwatch* blue = view->swatches(Kind::Text)[7];
    scrollTo(blue);
    click(blue);
    EXPECT_EQ(WriteSpUtil::getTextColor(false), 0xFF2196F3u);
    EXPECT_TRUE(blue->isMarked());
    EXPECT_FALSE(view->swatches(Kind::Text)[0]->isMarked());
    EXPECT_TRUE(tiles[6]->isMarked()) << "a text colour leaves the picture";

    ColorSwatch* pink = view->swatches(Kind::Background)[2];
    scrollTo(pink);
    click(pink);
    EXPECT_TRUE(pink->isMarked());
    EXPECT_FALSE(tiles[6]->isMarked());
    // Choosing a background colour has removed the picture from the store too, not just its mark.
    EXPECT_TRUE(WriteSpUtil::getBgPic(false).isEmpty());
}

TEST_F(ThemeSettingViewTest, TheOpacitySliderStoresWholeValuesAndItsResetShows255)
{
    make();
    VnSeekBar* bar = view->alphaBar();
    ASSERT_NE(bar, nullptr);
    scrollTo(bar);
    Slider* slider = bar->slider();
    // A click at the inset, where the track begins, stands for the lowest value, 0; the middle of
    // the height makes sure the track is hit.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(int(Slider::kTrackInset), slider->height() / 2));
    EXPECT_EQ(WriteSpUtil::getBgPicAlpha(), 0);
    EXPECT_TRUE(log.isEmpty()) << "only a colour is shown: the editor is not told";

    // The reset goes through the state and not through the bar, so the bar and its number have to
    // be refreshed by the rebuild that follows.
    view->state().resetBgPicAlpha();
    EXPECT_EQ(bar->shownValue(), 255);
    EXPECT_EQ(bar->number()->text(), u"255"_s);
}

TEST_F(ThemeSettingViewTest, ASavedSwatchIsAddedToItsRowAndDeletedFromItsMenu)
{
    // Saved before the panel is made, so the swatch comes from the database and not from an
    // addition in the running panel.
    ASSERT_TRUE(TextColorDao::add(u"#FF336699"_s, 0xFF336699).ok());
    make();
    // The presets fill 30 places and saved colours follow them, so a single saved one is number 31
    // and the last in the row.
    ASSERT_EQ(view->swatches(Kind::Text).size(), 31);
    ColorSwatch* saved = view->swatches(Kind::Text).last();
    EXPECT_EQ(saved->color(), QColor::fromRgba(0xFF336699));

    click(saved);
    EXPECT_TRUE(saved->isMarked());

    scrollTo(saved);
    click(saved, Qt::RightButton);
    auto* card = top<RvPopupMenuCard>();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(waitUntil([&] { return card->isVisible() && card->progress() >= 1.0; }));
    QStringList entries;
    RvPopupMenuItem* remove = nullptr;
    // Collects the texts in the order shown and keeps the delete entry on the way, so that one
    // pass serves both the check and the tap.
    for (RvPopupMenuItem* item : card->entries()) {
        entries << item->value().value<RvDropMenuData>().text;
        if (entries.last() == u"删除颜色"_s)
            remove = item;
    }
    EXPECT_EQ(entries, (QStringList{u"编辑颜色"_s, u"删除颜色"_s}));
    tap(remove);
    // The deletion happens after the menu has closed, so the count is waited for. `saved` may
    // belong to a removed widget from here on and is not used again.
    ASSERT_TRUE(waitUntil([&] { return view->swatches(Kind::Text).size() == 30; }));
    EXPECT_EQ(WriteSpUtil::getTextColor(false), 0xFF336699u) << "the colour in use stays";
    EXPECT_EQ(view->addButton(Kind::Text)->toolTip(), u"添加自定义颜色"_s);
}

TEST_F(ThemeSettingViewTest, ColoursAreAddedAndEditedThroughTheColourDialog)
{
    make();
    // Adding starts from a colour the panel proposes, here the same value as the default card
    // colour of make(), and for the background below from white.
    click(view->addButton(Kind::Text));
    pickInDialog(u"#FF4CAF50"_s, u"#FF112233"_s);
    ASSERT_EQ(view->swatches(Kind::Text).size(), 31);
    ColorSwatch* added = view->swatches(Kind::Text).last();
    EXPECT_EQ(added->color(), QColor::fromRgba(0xFF112233));
    EXPECT_FALSE(added->isMarked()) << "a new colour is not applied";
    EXPECT_EQ(WriteSpUtil::getTextColor(false), 0xFF000000u);

    click(view->addButton(Kind::Background));
    pickInDialog(u"#FFFFFFFF"_s, u"#FFFAEAC9"_s);
    ASSERT_EQ(view->swatches(Kind::Background).size(), 31);

    // `added` was fetched before the background row grew, so this relies on the text row keeping
    // its widgets when the other row changes.
    click(added);
    EXPECT_TRUE(added->isMarked());
    pickFromMenu(added, u"编辑颜色"_s);
    pickInDialog(u"#FF112233"_s, u"#FF445566"_s);
    EXPECT_EQ(WriteSpUtil::getTextColor(false), 0xFF445566u) << "the swatch in use is applied again";
    // Editing may replace the swatch widget, so it is taken from the row again instead of going on
    // with `added`.
    ColorSwatch* edited = view->swatches(Kind::Text).last();
    EXPECT_EQ(edited->color(), QColor::fromRgba(0xFF445566));
    EXPECT_TRUE(edited->isMarked());
    EXPECT_FALSE(view->swatches(Kind::Text).first()->isMarked());
}

TEST_F(ThemeSettingViewTest, TheLocalPictureButtonCopiesThePickAndAnUnreadableOneIsRefused)
{
    make();
    const QString picked = temp.filePath(u"山.png"_s);
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(picked));
    // The fake dialog hands out this path instead of opening a window, and records the request, so
    // its title can be checked.
    desktop.fileDialogs->answers = {picked};
    view->chooseLocalPicture();
    ASSERT_EQ(desktop.fileDialogs->requests.size(), 1);
    EXPECT_EQ(desktop.fileDialogs->requests[0].title, u"选择背景图片"_s);
    // The stored value is the file name without its folder, since the panel refers to its own copy
    // of the picture.
    EXPECT_EQ(WriteSpUtil::getBgPic(false), u"山.png"_s);
    for (PictureTile* tile : view->pictureTiles())
        EXPECT_FALSE(tile->isMarked()) << "a picture of the author's own has no tile";

    const QString text = temp.filePath(u"notes.png"_s);
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Plain words under a .png name: the refusal has to come from trying to read the picture. The
    // message reaches the author as a toast and the earlier choice stays.
    file.write("plain words");
    file.close();
    desktop.fileDialogs->answers = {text};
    view->chooseLocalPicture();
    EXPECT_EQ(lastToastText(), u"无法读取该图片"_s);
    EXPECT_EQ(WriteSpUtil::getBgPic(false), u"山.png"_s);

    // An answer of std::nullopt stands for a dialog closed without a choice, which must cause
    // neither a change nor a call to the editor.
    desktop.fileDialogs->answers = {std::nullopt};
    log.clear();
    view->chooseLocalPicture();
    EXPECT_TRUE(log.isEmpty()) << "a cancelled dialog changes nothing";
}

// A small picture as the server would send it.
QByteArray jpeg(QColor color)
{
    // 160 by 90 is 16:9, the shape the online tiles are expected to have.
    QImage image(160, 90, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

TEST_F(ThemeSettingViewTest, OnlinePicturesShowInTwoColumnsAndATapChoosesOne)
{
    // The pictures need full web addresses, as other rows are dropped, so they are served by the
    // same loopback server as the list.
    const QString a = fake.url(u"pics/a.jpg"_s);
    const QString b = fake.url(u"pics/b.jpg"_s);
    const QString c = fake.url(u"pics/c.jpg"_s);
    fake.on("GET", u"/pics/a.jpg"_s, FakeAnswer(200, jpeg(QColor(0xFF3A559B)), {{"Content-Type", "image/jpeg"}}));
    fake.on("GET", u"/pics/b.jpg"_s, FakeAnswer(200, jpeg(QColor(0xFFE3EDF3)), {{"Content-Type", "image/jpeg"}}));
    fake.on("GET", u"/pics/c.jpg"_s, FakeAnswer(200, jpeg(QColor(0xFF68B88E)), {{"Content-Type", "image/jpeg"}}));
    QByteArray body = R"({"code":"1","data":[)";
    body += R"({"dicNote":")" + a.toUtf8() + R"(","dicNote2":"360:1920","dicNote3":"360:1920"},)";
    body += R"({"dicNote":")" + b.toUtf8() + R"(","dicNote2":"800:1920","dicNote3":"300:1920"},)";
    body += R"({"dicNote":")" + c.toUtf8() + R"(","dicNote2":"360:1920","dicNote3":"360:1920"}]})";
    fake.on("GET", u"/Orvex/v1/dic/getDicByType"_s, FakeAnswer(200, body));

    make();
    // No list is cached in this test, so the card has nothing to show until the server has
    // answered.
    EXPECT_FALSE(view->onlineCard()->isVisibleTo(view)) << "hidden until a list arrives";
    ASSERT_TRUE(waitUntil([&] { return view->onlineTiles().size() == 3; }));
    EXPECT_TRUE(view->onlineCard()->isVisibleTo(view));
    OnlinePicTile* second = view->onlineTiles()[1];
    scrollTo(second);
    // The tiles were added after make() had settled the layout, so their positions and sizes are
    // brought up to date before they are measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(second->x() > view->onlineTiles()[0]->x(), true) << "two columns";
    // 9/16 is 0.5625; the tolerance covers sizes rounded to whole pixels.
    EXPECT_NEAR(double(second->height()) / second->width(), 9.0 / 16, 0.02);

    click(second);
    EXPECT_EQ(WriteSpUtil::getOnlineBgPic(false), b);
    // The second row has shares of its own, 800:1920, so about 0.41667 proves that the ratios of
    // the clicked tile were stored and not those of its neighbours.
    EXPECT_NEAR(RvSpUtil::getDouble(u"leftOnlinePicRatioLight"_s, 0), 800.0 / 1920, 1e-9);
    EXPECT_TRUE(second->isMarked());
    EXPECT_FALSE(view->onlineTiles()[0]->isMarked());
    EXPECT_EQ(log, (QStringList{u"initTheme"_s}));
    // Four requests in total: one for the list and one for each of the three pictures.
    ASSERT_TRUE(waitUntil([&] { return fake.requests().size() >= 4; })) << "the three pictures were fetched";
}

TEST_F(ThemeSettingViewTest, PicturesOfThePanelByDayAndByNight)
{
    ASSERT_TRUE(TextColorDao::add(u"#FF8E24AA"_s, 0xFF8E24AA).ok());
    fake.on("GET", u"/pics/a.jpg"_s, FakeAnswer(200, jpeg(QColor(0xFF3A559B)), {{"Content-Type", "image/jpeg"}}));
    fake.on("GET", u"/pics/b.jpg"_s, FakeAnswer(200, jpeg(QColor(0xFFFBEDC8)), {{"Content-Type", "image/jpeg"}}));
    QByteArray body = R"({"code":"1","data":[)";
    body += R"({"dicNote":")" + fake.url(u"pics/a.jpg"_s).toUtf8() + R"(","dicNote2":"360:1920","dicNote3":"360:1920"},)";
    body += R"({"dicNote":")" + fake.url(u"pics/b.jpg"_s).toUtf8() + R"(","dicNote2":"360:1920","dicNote3":"360:1920"}]})";
    fake.on("GET", u"/Orvex/v1/dic/getDicByType"_s, FakeAnswer(200, body));

    ASSERT_TRUE(WriteSpUtil::setBgPic(u"04.webp"_s, false).ok());
    make();
    ASSERT_TRUE(waitUntil([&] { return view->onlineTiles().size() == 2; }));
    // Having the tiles does not mean that their pictures have loaded, so the image of the last one
    // is waited for before the grab.
    ASSERT_TRUE(waitUntil([&] { return view->onlineTiles()[1]->image()->shown() == RvImage::Shown::Image; }));
    screenshot(u"day"_s, Qt::white);

    // The panel asks for the mode through its callback. The night's colours are stored before
    // make() builds a new panel, which reads them at that moment.
    night = true;
    ASSERT_TRUE(WriteSpUtil::setBgColor(0xFF222222, true).ok());
    ASSERT_TRUE(WriteSpUtil::setTextColor(0xFFDDDDDD, true).ok());
    make(QColor(0xFFDDDDDD), QColor(0xFF3A559B));
    ASSERT_TRUE(waitUntil([&] { return view->onlineTiles().size() == 2; }));
    // The stored night background 0xFF222222 is the second preset, so its swatch carries the mark,
    // while the text colour 0xFFDDDDDD is not the first text preset.
    EXPECT_TRUE(view->swatches(Kind::Background)[1]->isMarked());
    EXPECT_TRUE(view->swatches(Kind::Text)[0]->isMarked() == false);
    ASSERT_TRUE(waitUntil([&] { return view->onlineTiles()[1]->image()->shown() == RvImage::Shown::Image; }));
    screenshot(u"night"_s, QColor(0xFF1E1E1E));
}

} // namespace
