/*
 * Lays out one painted button per light theme and hands the id of a clicked one to the callback
 * given at construction. The theme list is read once, while the grid is built. A tile holds its
 * colour and text and leaves press, focus and keyboard handling to QAbstractButton, reading that
 * state back when it paints.
 */
#include "app/pages/function_setting/theme_choice_grid.h"

#include "app/utils/tessel_style_util.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QPainter>

namespace theme_choice_grid_detail {

// One theme: its colour with radius 6 and its name centred in white at 14.
class ThemeTile : public QAbstractButton {
public:
    explicit ThemeTile(const LightTheme& theme, QWidget* parent = nullptr)
        : QAbstractButton(parent), _color(QColor::fromRgba(theme.primary))
    {
        setText(theme.name);
        setAccessibleName(theme.name);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // Four equal columns across the sheet.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QFont f = font();
        f.setPixelSize(14);
        setFont(f);
    }

    QSize sizeHint() const override { return {96, 44}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(hasFocus() ? QPen(QColor(255, 255, 255, 200), 2) : Qt::NoPen);
        p.setBrush(isDown() ? _color.darker(115) : _color);
        // The focus ring's pen is 2 wide and reaches 1 to each side of the outline, so the inset
        // of 1 keeps the whole ring inside the tile.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    QColor _color;
};

} // namespace theme_choice_grid_detail

ThemeChoiceGrid::ThemeChoiceGrid(std::function<void(const QString&)> onPick, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("themeChoiceGrid"));
    auto* grid = new QGridLayout(this);
    // 10 inside the sheet, and 10 around each tile (two neighbours' margins make 20 between).
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setSpacing(20);
    const auto& themes = TesselStyleUtil::lightThemes();
    for (int i = 0; i < int(themes.size()); ++i) {
        auto* tile = new theme_choice_grid_detail::ThemeTile(themes[size_t(i)]);
        // The callback and the id are captured by copy, since a click comes after the
        // constructor's parameter is gone.
        connect(tile, &QAbstractButton::clicked, this, [onPick, id = themes[size_t(i)].id] {
            if (onPick)
                onPick(id);
        });
        // Rows fill from the left: tile 5 goes to row 1, column 1. Adding a tile also gives it the
        // grid widget as parent.
        grid->addWidget(tile, i / 4, i % 4);
        _tiles << tile;
    }
}
