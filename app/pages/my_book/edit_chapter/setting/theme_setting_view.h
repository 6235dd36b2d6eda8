#pragma once
// The editor's side-bar panel "主题": the text colours, the background colours, the packaged
// pictures with the author's own picture and the opacity, and the server's pictures, as cards over
// a scrolling column. The logic is ThemeSettingViewState; this widget shows it and moves the marks
// after each change.
#include "app/pages/my_book/edit_chapter/setting/theme_setting_view_state.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <optional>

struct AppContext;
class QGridLayout;
class VnSeekBar;
namespace theme_swatches {
class AddColorButton;
class ColorSwatch;
class OnlinePicTile;
class PictureTile;
}

class ThemeSettingView : public QWidget {
    Q_OBJECT
public:
    using Kind = ThemeSettingViewState::Kind;

    // `isNight` answers the mode at each change (none: the application's dark-mode flag).
    ThemeSettingView(AppContext& app, const QColor& cardColor, std::optional<QColor> textColor,
                     std::function<bool()> isNight = {}, QWidget* parent = nullptr);

    ThemeSettingViewState& state() { return _state; }
    // The presets of a kind, then its saved swatches, in the order shown.
    QList<theme_swatches::ColorSwatch*> swatches(Kind kind) const;
    theme_swatches::AddColorButton* addButton(Kind kind) const;
    const QList<theme_swatches::PictureTile*>& pictureTiles() const { return _pictures; }
    const QList<theme_swatches::OnlinePicTile*>& onlineTiles() const { return _onlineTiles; }
    QWidget* onlineCard() const { return _onlineCard; }
    VnSeekBar* alphaBar() const { return _alpha; }

    // The add button, "编辑颜色" and "本地图片": each opens its picker and acts on a pick.
    void addColor(Kind kind);
    void editColor(Kind kind, const ThemeSettingViewState::CustomColor& color);
    void chooseLocalPicture();

private:
    struct ColorRow {
        QWidget* wrap = nullptr;
        QList<theme_swatches::ColorSwatch*> presets;
        QList<theme_swatches::ColorSwatch*> custom;
        QList<ThemeSettingViewState::CustomColor> shown;
        theme_swatches::AddColorButton* add = nullptr;
    };

    QColor text() const;
    QWidget* heading(const QString& title, const QList<QWidget*>& buttons) const;
    QWidget* colorCard(Kind kind);
    QWidget* pictureCard();
    QWidget* onlineCardWidget();
    void refresh();
    void refreshCustom(Kind kind);
    void refreshOnline();
    void openSwatchMenu(Kind kind, theme_swatches::ColorSwatch* swatch, const ThemeSettingViewState::CustomColor& color,
                        QPointF local);
    ColorRow& row(Kind kind) { return kind == Kind::Text ? _textRow : _bgRow; }
    const ColorRow& row(Kind kind) const { return kind == Kind::Text ? _textRow : _bgRow; }

    ThemeSettingViewState _state;
    QColor _cardColor;
    std::optional<QColor> _textColor;
    ColorRow _textRow;
    ColorRow _bgRow;
    QList<theme_swatches::PictureTile*> _pictures;
    VnSeekBar* _alpha = nullptr;
    QWidget* _onlineCard = nullptr;
    QWidget* _onlineGrid = nullptr;
    QList<theme_swatches::OnlinePicTile*> _onlineTiles;
    QList<OnlineBgPic> _onlineShown;
    bool _built = false;
};
