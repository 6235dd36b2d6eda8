/*
 * Holds the current text colour, background and opacity in memory, answers the panel's marks from
 * them and mirrors each change into the preferences. A setter changes its members and stores them
 * before it calls rebuild and refreshEditor, so a redraw that asks for the marks gets the new
 * ones. The saved swatches take another path: a DAO call, then refreshCustomColor to read both
 * lists again whether or not the call succeeded, then rebuild. The two paths meet in
 * editCustomColor, which ends in apply when the swatch was the current colour.
 */
#include "app/pages/my_book/edit_chapter/setting/theme_setting_view_state.h"

#include "app/config/app_context.h"
#include "app/config/global.h"
#include "app/database/db_manager/bg_color_dao.h"
#include "app/database/db_manager/text_color_dao.h"
#include "app/extention/extension.h"
#include "app/pages/my_book/edit_chapter/setting/panel_store.h"
#include "app/pages/my_book/edit_chapter/setting/settings_panel_editor.h"
#include "app/pages/my_book/edit_chapter/setting/theme_bg_pic_copy.h"
#include "app/utils/theme_utils.h"
#include "app/utils/tools_util.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

namespace theme_setting_view_state {

using Kind = ThemeSettingViewState::Kind;
using CustomColor = ThemeSettingViewState::CustomColor;

template <class Box>
CustomColor customOf(const Box& box)
{
    return {box.id, box.colorString, box.colorValue};
}

// The two kinds of saved swatches share one shape; each is stored through its own DAO.
template <class Dao>
QList<CustomColor> loadAll()
{
    QList<CustomColor> colors;
    auto rows = Dao::getAll();
    if (!rows.ok())
        return colors; // the panel shows the presets; the next change reads again
    for (const auto& row : rows.value())
        colors.append(customOf(row));
    return colors;
}

// Starts from the stored row, so that any field CustomColor does not carry is written back
// unchanged. A failed read returns its error before anything is written.
template <class Dao, class Box>
platform::Status edit(const CustomColor& color, QRgb newColor)
{
    Box box;
    box.id = color.id;
    auto rows = Dao::getAll();
    if (!rows.ok())
        return platform::Status::failure(rows.error());
    for (const Box& row : rows.value()) {
        if (row.id == color.id)
            box = row;
    }
    box.colorString = Tools::colorToHex(newColor);
    // Widened without a sign, so the number stays positive: 0xFF000000 is stored as 4278190080.
    box.colorValue = qint64(quint32(newColor));
    return Dao::update(box);
}

// Needs no read first: the row is put together from the three values the panel already holds.
template <class Dao, class Box>
platform::Status remove(const CustomColor& color)
{
    Box box;
    box.id = color.id;
    box.colorString = color.colorString;
    box.colorValue = color.colorValue;
    return Dao::remove(box);
}

// The setters clear a picture by storing an empty string; this turns that back into "no picture".
std::optional<QString> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace theme_setting_view_state

using namespace theme_setting_view_state;

QColor ThemeSettingViewState::CustomColor::color() const
{
    return Tools::hexToColor(colorString, QColor::fromRgba(0xFFFFFFFF));
}

// Built on the first call and kept for the whole run, so the returned reference stays valid. The
// values are 0xAARRGGBB, and isPresetSelected compares all 32 bits: a half-transparent black,
// 0x80000000, does not mark the preset 0xFF000000.
const QList<QRgb>& ThemeSettingViewState::presets(Kind kind)
{
    static const QList<QRgb> text{
        0xFF000000, 0xFFFFFFFF, 0xFFEF9A9A, 0xFFD81B60, 0xFFBA68C8, 0xFF5E35B1, 0xFF8C9EFF, 0xFF2196F3,
        0xFF03A9F4, 0xFF00BCD4, 0xFF009688, 0xFF43A047, 0xFFC6FF00, 0xFFCDDC39, 0xFFFBC02D, 0xFFF4511E,
        0xFF5D4037, 0xFF757575, 0xFF607D8B, 0xFFF7B431, 0xFFF8B37F, 0xFFD2568C, 0xFF652B1C, 0xFF68B88E,
        0xFF6E8B74, 0xFFC3B0D6, 0xFF2474B5, 0xFF15559A, 0xFF99C3D9, 0xFF475164,
    };
    static const QList<QRgb> background{
        0xFFFFFFFF, 0xFF222222, 0xFFFBDBDB, 0xFFF3C3D5, 0xFFEBD7EF, 0xFFD4CAE9, 0xFFE0E4FC, 0xFFC5E2F9,
        0xFFBDE7FA, 0xFFBDECF2, 0xFFBDE2DF, 0xFFCDE5CE, 0xFFEEFCBD, 0xFFF0F4CB, 0xFFFBEDC8, 0xFFFAD1C4,
        0xFFD4CDCA, 0xFFDADADA, 0xFFD5DCDF, 0xFFFAEAC9, 0xFFF8E5E6, 0xFFFBE9DC, 0xFFF1D2E0, 0xFFD6C7C4,
        0xFFD7EBE0, 0xFFD8DFDA, 0xFFEDE9F2, 0xFFC6DAEA, 0xFFC2D2E3, 0xFFE3EDF3,
    };
    return kind == Kind::Text ? text : background;
}

QStringList ThemeSettingViewState::builtInPictures()
{
    return Global::builtInBgPicNames();
}

QString ThemeSettingViewState::leftRatioKey(bool night)
{
    return QStringLiteral("leftOnlinePicRatio") + (night ? QStringLiteral("Dark") : QStringLiteral("Light"));
}

QString ThemeSettingViewState::rightRatioKey(bool night)
{
    return QStringLiteral("rightOnlinePicRatio") + (night ? QStringLiteral("Dark") : QStringLiteral("Light"));
}

ThemeSettingViewState::ThemeSettingViewState(AppContext& app, std::function<void()> rebuild,
                                             std::function<bool()> isNight)
    : _app(app), _rebuild(std::move(rebuild)), _isNight(std::move(isNight))
{
    // Asked once, so the colours and both pictures are read for the same mode.
    const bool n = night();
    // Another device's backup can put any text under the picture key: only a plain file name
    // counts as a picture.
    _bgPic = StringExt::plainFileName(WriteSpUtil::getBgPic(n));
    _onlinePic = nonEmpty(WriteSpUtil::getOnlineBgPic(n));
    // The three sources exclude each other: no colour is marked while a picture is shown.
    if (!_bgPic && !_onlinePic)
        _bgColor = QColor::fromRgba(WriteSpUtil::getBgColor(n));
    _textColor = QColor::fromRgba(WriteSpUtil::getTextColor(n));
    // Clamped while still 64 bits wide, then narrowed: a stored 300 gives 255 and -5 gives 0. The
    // opacity is one value for both modes.
    _picAlpha = int(std::clamp<qint64>(WriteSpUtil::getBgPicAlpha(), 0, 255));
    refreshCustomColor();
}

// Each answer replaces the whole list. `this` is captured bare, so `context` must not outlive this
// object. The guard stops an answer that comes after the context is gone, and the timer, bound to
// the same context, drops a call that was already queued.
void ThemeSettingViewState::loadOnlinePics(QObject* context)
{
    if (!_app.onlineBgPics)
        return;
    QPointer<QObject> guard(context);
    _app.onlineBgPics(context, [this, guard](const QList<OnlineBgPic>& pictures) {
        if (!guard)
            return;
        // After the next frame, as the panel may still be in its first build.
        QTimer::singleShot(0, guard.data(), [this, pictures] {
            _onlinePics = pictures;
            rebuild();
        });
    });
}

bool ThemeSettingViewState::night() const
{
    return _isNight ? _isNight() : ThemeUtils::isDarkMode();
}

void ThemeSettingViewState::rebuild()
{
    if (_rebuild)
        _rebuild();
}

void ThemeSettingViewState::refreshEditor()
{
    // With no editor open the change is just stored and shown in the panel.
    if (SettingsPanelEditor* editor = _app.settingsEditor)
        editor->initTheme(false);
}

const QList<ThemeSettingViewState::CustomColor>& ThemeSettingViewState::customColors(Kind kind) const
{
    return kind == Kind::Text ? _customText : _customBg;
}

bool ThemeSettingViewState::isPresetSelected(Kind kind, QRgb preset) const
{
    // There is always a text colour to compare with, while the background may have none; then no
    // background preset is marked.
    if (kind == Kind::Text)
        return _textColor.rgba() == preset;
    return _bgColor && _bgColor->rgba() == preset;
}

// For example, a stored -16777216 has the low bits 0xFF000000 and marks black, just as 4278190080
// does.
bool ThemeSettingViewState::isCustomSelected(Kind kind, const CustomColor& color) const
{
    // Compared by the low 32 bits: a value written as a signed integer elsewhere is the same colour.
    if (kind == Kind::Text)
        return quint32(color.colorValue) == _textColor.rgba();
    return _bgColor && quint32(color.colorValue) == _bgColor->rgba();
}

void ThemeSettingViewState::setTextColor(QRgb color)
{
    _textColor = QColor::fromRgba(color);
    panel_store::stored(WriteSpUtil::setTextColor(color, night()));
    rebuild();
    refreshEditor();
}

void ThemeSettingViewState::setBgColor(QRgb color)
{
    // Taken once, so that all the writes below go to the same mode even if night falls between
    // them.
    const bool n = night();
    _bgColor = QColor::fromRgba(color);
    panel_store::stored(WriteSpUtil::setBgColor(color, n));
    // The pictures have to go from the preferences as well as from memory: the constructor reads
    // the colour only when it finds no picture, so a picture left in storage would win over this
    // colour the next time the panel is made.
    _bgPic.reset();
    _onlinePic.reset();
    panel_store::stored(WriteSpUtil::setBgPic(QString(), n));
    panel_store::stored(WriteSpUtil::setOnlineBgPic(QString(), n));
    rebuild();
    refreshEditor();
}

void ThemeSettingViewState::setBgPic(const std::optional<QString>& name)
{
    const bool n = night();
    _bgPic = name;
    panel_store::stored(WriteSpUtil::setBgPic(name.value_or(QString()), n));
    // Without a name the colour is left as it is. If a packaged picture was in use, its own
    // setting had already removed the colour, so after the reset none of the three is set here.
    if (name) {
        _bgColor.reset();
        _onlinePic.reset();
        panel_store::stored(WriteSpUtil::setBgColor(std::nullopt, n));
        panel_store::stored(WriteSpUtil::setOnlineBgPic(QString(), n));
    }
    rebuild();
    refreshEditor();
}

void ThemeSettingViewState::setOnlineBgPic(const OnlineBgPic& picture)
{
    const bool n = night();
    _onlinePic = picture.url;
    panel_store::stored(WriteSpUtil::setOnlineBgPic(picture.url, n));
    // The ratios belong to this picture and are stored under the mode's own keys before the editor
    // is told. The other mode keeps its pair.
    panel_store::stored(RvSpUtil::setDouble(leftRatioKey(n), picture.leftRatio));
    panel_store::stored(RvSpUtil::setDouble(rightRatioKey(n), picture.rightRadio));
    _bgColor.reset();
    _bgPic.reset();
    panel_store::stored(WriteSpUtil::setBgColor(std::nullopt, n));
    panel_store::stored(WriteSpUtil::setBgPic(QString(), n));
    rebuild();
    refreshEditor();
}

void ThemeSettingViewState::setBgPicAlpha(int alpha)
{
    _picAlpha = std::clamp(alpha, 0, 255);
    panel_store::stored(WriteSpUtil::setBgPicAlpha(_picAlpha));
    rebuild();
    if (_bgPic || _onlinePic)
        refreshEditor();
}

platform::Status ThemeSettingViewState::chooseBgPic(const QString& pickedPath)
{
    const platform::Result<QString> copied = ThemeBgPicCopy::copyInto(pickedPath, Global::getCoverImagePath());
    if (!copied.ok())
        return platform::Status::failure(copied.error());
    // The name the copy returned is applied, not the picked path: the constructor accepts a plain
    // file name, so a stored path would not come back as a picture.
    setBgPic(copied.value());
    return platform::Status::success();
}

// Reads both kinds, whichever one changed, and does not redraw; the caller has to call rebuild or
// apply afterwards. A list whose read fails becomes empty.
void ThemeSettingViewState::refreshCustomColor()
{
    _customText = loadAll<TextColorDao>();
    _customBg = loadAll<BgColorDao>();
}

platform::Status ThemeSettingViewState::addCustomColor(Kind kind, QRgb color)
{
    const QString hex = Tools::colorToHex(color);
    const qint64 value = qint64(quint32(color));
    const platform::Status added =
        kind == Kind::Text ? TextColorDao::add(hex, value) : BgColorDao::add(hex, value);
    // Done after a failed add too, so the panel shows what is really stored; the status goes back
    // to the caller.
    refreshCustomColor();
    rebuild();
    return added;
}

platform::Status ThemeSettingViewState::editCustomColor(Kind kind, const CustomColor& color, QRgb newColor)
{
    // In use when its own colour, as drawn, is the current one.
    const std::optional<QColor> current = kind == Kind::Text ? std::optional<QColor>(_textColor) : _bgColor;
    // Worked out before refreshCustomColor, because `color` may refer to an element of the list
    // which that call replaces; it must not be read afterwards. While a picture is shown there is
    // no current background colour, so editing a swatch then never replaces the picture.
    const bool inUse = current && color.color().rgba() == current->rgba();
    const platform::Status edited = kind == Kind::Text ? edit<TextColorDao, TextColorBox>(color, newColor)
                                                       : edit<BgColorDao, BgColorBox>(color, newColor);
    refreshCustomColor();
    // apply rebuilds the panel itself, so rebuild is called directly only in the other case. A
    // failed edit leaves the current colour alone.
    if (edited.ok() && inUse)
        apply(kind, newColor);
    else
        rebuild();
    return edited;
}

platform::Status ThemeSettingViewState::deleteCustomColor(Kind kind, const CustomColor& color)
{
    const platform::Status removed =
        kind == Kind::Text ? remove<TextColorDao, TextColorBox>(color) : remove<BgColorDao, BgColorBox>(color);
    // As in editCustomColor, `color` may refer into the list replaced here, so the row is removed
    // first and `color` is not read again.
    refreshCustomColor();
    rebuild();
    return removed;
}
