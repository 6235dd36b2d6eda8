/*
 * Shows the theme panel's cards for text colour, background colour, packaged pictures with their
 * opacity, and online pictures. Clicks change nothing on screen directly: they go to _state, which
 * was given refresh() as its callback, and refresh() brings swatches, marks, slider and online
 * tiles in line with what the state then holds. Widgets are rebuilt only where a list has changed;
 * otherwise just their marks are set. The lists of widgets and of shown data run in parallel by
 * index, so they must be changed together.
 */
#include "app/pages/my_book/edit_chapter/setting/theme_setting_view.h"

#include "app/config/global.h"
#include "app/pages/my_book/edit_chapter/setting/setting_panel_parts.h"
#include "app/pages/my_book/edit_chapter/setting/theme_swatches.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/aligned_wrap.h"
#include "app/widgets/color_picker.h"
#include "app/widgets/common_actions.h"
#include "app/widgets/setting_card_view.h"
#include "app/widgets/vn_seek_bar.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/button/rv_outline_button.h"
#include "platform/desktop/desktop_services.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace parts = setting_panel_parts;
using namespace theme_swatches;
using CustomColor = ThemeSettingViewState::CustomColor;

namespace theme_setting_view_widget {

// The AlignedWrap is given w as its parent and becomes its layout, which is how callers add items
// later through layout().
QWidget* wrapOf(double itemWidth, double spacing)
{
    auto* w = new QWidget;
    new AlignedWrap({.itemWidth = itemWidth, .spacing = spacing, .runSpacing = spacing}, {}, w);
    w->layout()->setContentsMargins(0, 0, 0, 0);
    return w;
}

} // namespace theme_setting_view_widget

using namespace theme_setting_view_widget;

ThemeSettingView::ThemeSettingView(AppContext& app, const QColor& cardColor, std::optional<QColor> textColor,
                                   std::function<bool()> isNight, QWidget* parent)
    : QWidget(parent), _state(app, [this] { refresh(); }, std::move(isNight)), _cardColor(cardColor),
      _textColor(textColor)
{
    // The order matters: the cards create the widgets that refresh() touches, _built then lets it
    // run, and loading the online pictures comes last so that an answer finds its card and grid in
    // place.
    parts::fillPanel(this, {colorCard(Kind::Text), colorCard(Kind::Background), pictureCard(), onlineCardWidget()});
    _built = true;
    refresh();
    _state.loadOnlinePics(this);
}

QColor ThemeSettingView::text() const
{
    return _textColor.value_or(QColor::fromRgba(parts::kDefaultText));
}

// The title gets stretch 1 and the buttons 0, so the title takes the spare width and the buttons
// stay at the right edge.
QWidget* ThemeSettingView::heading(const QString& title, const QList<QWidget*>& buttons) const
{
    QList<QWidget*> children{parts::label(title, text())};
    QList<int> stretches{1};
    for (QWidget* button : buttons) {
        children.append(button);
        stretches.append(0);
    }
    return parts::row(children, stretches);
}

QWidget* ThemeSettingView::colorCard(Kind kind)
{
    const bool isText = kind == Kind::Text;
    ColorRow& r = row(kind);
    auto* reset = parts::smallButton(QStringLiteral("恢复默认"), [this, isText] {
        isText ? _state.resetTextColor() : _state.resetBgColor();
    });
    r.wrap = wrapOf(ColorSwatch::kSize, 4);
    // The swatches are appended in the order of the presets, because refresh() pairs the two lists
    // by index.
    for (QRgb preset : ThemeSettingViewState::presets(kind)) {
        auto* swatch = new ColorSwatch(QColor::fromRgba(preset), text());
        connect(swatch, &QAbstractButton::clicked, this, [this, kind, preset] { _state.apply(kind, preset); });
        r.wrap->layout()->addWidget(swatch);
        r.presets.append(swatch);
    }
    r.add = new AddColorButton(_textColor.value_or(QColor::fromRgba(parts::kDefaultText)));
    connect(r.add, &QAbstractButton::clicked, this, [this, kind] { addColor(kind); });
    r.wrap->layout()->addWidget(r.add);
    // The add button must exist by now: when there are saved colours, refreshCustom takes it out
    // of the wrap and puts it back behind them.
    refreshCustom(kind);
    return new SettingCardView(
        _cardColor, {heading(isText ? QStringLiteral("文字颜色") : QStringLiteral("背景颜色"), {reset}), r.wrap});
}

QWidget* ThemeSettingView::pictureCard()
{
    auto* local = parts::smallButton(QStringLiteral("本地图片"), [this] { chooseLocalPicture(); });
    auto* reset = parts::smallButton(QStringLiteral("恢复默认"), [this] { _state.resetBgPic(); });
    QWidget* wrap = wrapOf(PictureTile::kSize, 10);
    const QString folder = Global::getBgPicPath();
    for (const QString& name : ThemeSettingViewState::builtInPictures()) {
        auto* tile = new PictureTile(folder + name, name, ThemeUtils::withOpacity(text(), 0.25));
        // The state is given the bare file name, not the path; refresh() compares by the same name
        // through tile->name().
        connect(tile, &QAbstractButton::clicked, this, [this, name] { _state.setBgPic(name); });
        wrap->layout()->addWidget(tile);
        _pictures.append(tile);
    }
    auto* alphaReset = parts::smallButton(QStringLiteral("恢复默认"), [this] { _state.resetBgPicAlpha(); });
    _alpha = new VnSeekBar({.value = double(_state.picAlpha()),
                            .min = 0,
                            .max = 255,
                            .color = _textColor,
                            .onChanged = [this](int value) { _state.setBgPicAlpha(value); }});
    return new SettingCardView(_cardColor, {heading(QStringLiteral("背景图片"), {local, reset}), wrap,
                                            heading(QStringLiteral("背景图片不透明度"), {alphaReset}), _alpha});
}

QWidget* ThemeSettingView::onlineCardWidget()
{
    _onlineGrid = new QWidget;
    auto* grid = new QGridLayout(_onlineGrid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(12);
    _onlineCard = new SettingCardView(_cardColor, {heading(QStringLiteral("在线背景图片"), {}), _onlineGrid});
    // Hiding it here is needed: while the first list is still empty, refreshOnline sees no change
    // and does not touch the card's visibility.
    _onlineCard->hide();
    return _onlineCard;
}

// Presets come first, then the saved colours, as they stand in the wrap before the add button.
QList<ColorSwatch*> ThemeSettingView::swatches(Kind kind) const
{
    return row(kind).presets + row(kind).custom;
}

AddColorButton* ThemeSettingView::addButton(Kind kind) const
{
    return row(kind).add;
}

void ThemeSettingView::refresh()
{
    // The state receives its callback before the cards are built; a refresh that early would reach
    // for a slider and add buttons that do not exist yet.
    if (!_built)
        return;
    for (Kind kind : {Kind::Text, Kind::Background}) {
        // Must run before the marks are set: it brings r.custom and r.shown to the same length and
        // order, and the second loop below indexes both.
        refreshCustom(kind);
        const ColorRow& r = row(kind);
        const QList<QRgb>& presets = ThemeSettingViewState::presets(kind);
        for (int i = 0; i < r.presets.size(); ++i)
            r.presets[i]->setMarked(_state.isPresetSelected(kind, presets[i]));
        for (int i = 0; i < r.custom.size(); ++i)
            r.custom[i]->setMarked(_state.isCustomSelected(kind, r.shown[i]));
    }
    for (PictureTile* tile : _pictures)
        tile->setMarked(_state.isPictureSelected(tile->name()));
    // The reset button changes the opacity in the state without going through the slider, so the
    // slider is given the state's value again here. The callback is passed anew with the other
    // settings.
    _alpha->reconfigure({.value = double(_state.picAlpha()),
                         .currentValue = double(_state.picAlpha()),
                         .min = 0,
                         .max = 255,
                         .color = _textColor,
                         .onChanged = [this](int value) { _state.setBgPicAlpha(value); }});
    refreshOnline();
}

void ThemeSettingView::refreshCustom(Kind kind)
{
    ColorRow& r = row(kind);
    const QList<CustomColor>& colors = _state.customColors(kind);
    // All three fields are compared, so that a colour changed under the same id is noticed as
    // well.
    const auto same = [](const CustomColor& a, const CustomColor& b) {
        return a.id == b.id && a.colorString == b.colorString && a.colorValue == b.colorValue;
    };
    // With an unchanged list the swatches stay alive, so a click that only moves the selection
    // does not delete the swatch that sent it. The size check also makes sure that there is a
    // swatch for each colour.
    if (std::equal(colors.begin(), colors.end(), r.shown.begin(), r.shown.end(), same) && r.custom.size() == colors.size())
        return;
    // Only the saved swatches are made again; the presets and their marks stay.
    qDeleteAll(r.custom);
    r.custom.clear();
    // The add button is kept and only moved: it leaves the wrap here and is added again after the
    // last saved swatch, so it stays at the end.
    r.wrap->layout()->removeWidget(r.add);
    for (const CustomColor& color : colors) {
        auto* swatch = new ColorSwatch(color.color(), text());
        connect(swatch, &QAbstractButton::clicked, this,
                [this, kind, value = color.color().rgba()] { _state.apply(kind, value); });
        // A rebuild deletes the swatches, so the handler holds a guarded pointer and opens no menu
        // on one that is gone. The colour is captured as a copy, which stays valid after the
        // state's list has changed.
        QPointer<ColorSwatch> guard(swatch);
        swatch->onSecondaryTap = [this, kind, guard, color](QPointF local) {
            if (guard)
                openSwatchMenu(kind, guard, color, local);
        };
        r.wrap->layout()->addWidget(swatch);
        r.custom.append(swatch);
    }
    r.wrap->layout()->addWidget(r.add);
    // Recorded last, once r.custom matches it; the next refresh compares against this copy to
    // decide whether to rebuild.
    r.shown = colors;
}

void ThemeSettingView::refreshOnline()
{
    const QList<OnlineBgPic>& pictures = _state.onlinePics();
    // The tiles are made again only for a different list; a mere change of selection goes straight
    // to the marks below.
    if (pictures != _onlineShown) {
        qDeleteAll(_onlineTiles);
        _onlineTiles.clear();
        // The cast holds because onlineCardWidget gives this widget a QGridLayout.
        auto* grid = static_cast<QGridLayout*>(_onlineGrid->layout());
        for (int i = 0; i < pictures.size(); ++i) {
            const OnlineBgPic picture = pictures[i];
            auto* tile = new OnlinePicTile(picture.url, ThemeUtils::withOpacity(text(), 0.2));
            connect(tile, &QAbstractButton::clicked, this, [this, picture] { _state.setOnlineBgPic(picture); });
            // Two tiles to a row: i = 3 lands in row 1, column 1, and i = 4 starts row 2.
            grid->addWidget(tile, i / 2, i % 2);
            _onlineTiles.append(tile);
        }
        // An odd last picture keeps the width of one column.
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        _onlineShown = pictures;
        _onlineCard->setVisible(!pictures.isEmpty());
    }
    // Runs on each call, also without a rebuild, since the selection can change while the list
    // stays the same.
    for (int i = 0; i < _onlineTiles.size(); ++i)
        _onlineTiles[i]->setMarked(_state.isOnlinePicSelected(_onlineShown[i]));
}

void ThemeSettingView::openSwatchMenu(Kind kind, ColorSwatch* swatch, const CustomColor& color, QPointF local)
{
    // Both entries check this pointer, so choosing one after the panel has been closed does
    // nothing. They carry the kind and a copy of the colour, not the swatch, which may have been
    // replaced by then.
    QPointer<ThemeSettingView> self(this);
    showRightPop(swatch, local,
                 {{QStringLiteral("编辑颜色"), menuIcon(QStringLiteral("edit")),
                   [self, kind, color] {
                       if (self)
                           self->editColor(kind, color);
                   }},
                  {QStringLiteral("删除颜色"), menuIcon(QStringLiteral("delete")), [self, kind, color] {
                       if (self)
                           platform::ignoreResult(self->_state.deleteCustomColor(kind, color),
                                                  "the swatch list shows what the store holds");
                   }}});
}

void ThemeSettingView::addColor(Kind kind)
{
    // A new text colour starts from the panel's text colour, or from kNewTextStart when none was
    // given; a new background starts from the reset colour.
    const QRgb start = kind == Kind::Text
                           ? _textColor.value_or(QColor::fromRgba(ThemeSettingViewState::kNewTextStart)).rgba()
                           : QRgb(ThemeSettingViewState::kBackgroundReset);
    QPointer<ThemeSettingView> self(this);
    // Nothing is added until the picker reports a colour, and by then the panel may be gone, hence
    // the check.
    pickColor(start, [self, kind](QRgb picked) {
        if (self)
            platform::ignoreResult(self->_state.addCustomColor(kind, picked), "the swatch list shows what the store holds");
    });
}

void ThemeSettingView::editColor(Kind kind, const CustomColor& color)
{
    QPointer<ThemeSettingView> self(this);
    // The old colour goes along with the picked one, so that the state can tell which saved entry
    // to change.
    pickColor(color.color().rgba(), [self, kind, color](QRgb picked) {
        if (self)
            platform::ignoreResult(self->_state.editCustomColor(kind, color, picked),
                                   "the swatch list shows what the store holds");
    });
}

void ThemeSettingView::chooseLocalPicture()
{
    auto* dialogs = platform::desktop::DesktopServices::current().fileDialogs.get();
    // Without a file dialog service the button does nothing.
    if (!dialogs)
        return;
    QPointer<ThemeSettingView> self(this);
    dialogs->openFile(QStringLiteral("选择背景图片"),
                      {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("webp"),
                       QStringLiteral("bmp"), QStringLiteral("gif")},
                      this, [self](std::optional<QString> path) {
                          // No path means that no file was chosen, and the background stays as it
                          // is.
                          if (!self || !path)
                              return;
                          const platform::Status chosen = self->_state.chooseBgPic(*path);
                          // The error is shown to the author word for word, so it has to be a
                          // readable message; success shows no toast.
                          if (!chosen.ok())
                              RvToast::showNormal(chosen.error());
                      });
}
