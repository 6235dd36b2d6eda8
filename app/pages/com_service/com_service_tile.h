#pragma once
// One tile of the services home: a rounded card of 295 wide on the theme's card colour with the
// title (one line) and, 8 below it, the description (at most two lines), each cut with an ellipsis.
// Its natural height fits the text; the page may then give it a common height. A button, so the
// keyboard reaches it.
#include <QAbstractButton>
#include <optional>

class ComServiceTileButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kWidth = 295;
    static constexpr int kPadding = 12;
    static constexpr int kGap = 8;

    ComServiceTileButton(const QString& title, const QString& description, std::optional<double> height,
                         QWidget* parent = nullptr);

    QString description() const { return _description; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    static QFont titleFont();
    static QFont descriptionFont();
    // The description's lines at the tile's inner width, the second cut with an ellipsis.
    QStringList descriptionLines() const;

    QString _description;
    std::optional<double> _height;
    bool _hovered = false;
};
