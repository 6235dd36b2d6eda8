#pragma once
// The colour block of the person and link dialogs: the 20 palette colours as 26 × 26 swatches in
// wrapping rows, a white check mark on the current choice, and below them the custom swatch with
// "选择自定义颜色", which opens the colour picker. A click makes a colour the current choice; a
// picked colour becomes both the choice and the custom colour (shared by every dialog of the page).
// An unreadable colour text shows as a white swatch.
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class RelationPalette : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSwatch = 26;
    static constexpr int kSpacing = 12;
    static constexpr int kCustomGap = 16;

    // `choice` and `custom` live in the controller, which outlives every dialog of the page.
    RelationPalette(const QStringList& colors, std::optional<QString>* choice, std::optional<QString>* custom,
                    bool linkDialog, QWidget* parent = nullptr);

    // Where swatch `index` lies (the palette's, then index colors.size() for the custom one).
    QRect swatchRect(int index) const;
    QRect customRowRect() const;
    // Picks the colour (as a click does), or the custom row for index colors.size().
    void choose(int index);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int columns(int width) const;

    QStringList _colors;
    std::optional<QString>* _choice;
    std::optional<QString>* _custom;
    bool _linkDialog;
};
