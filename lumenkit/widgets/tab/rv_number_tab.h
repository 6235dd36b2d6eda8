#pragma once
// A text tab 46 high: the label centred on one line (fading out at the end when too long) and a
// badge slot hanging at its top right, badgeTop below the top and 16 beyond the label's end, so
// a badge never widens the tab. The label is drawn in the palette's text colour, which the tab
// strip sets as the selection moves.
#include <QWidget>
#include <functional>

class RvNumberTab : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 46;

    RvNumberTab(const QString& text, int badgeTop = 2, std::function<QWidget*()> badgeBuilder = {},
                QWidget* parent = nullptr);

    QString text() const { return _text; }
    QWidget* badge() const { return _badge; }
    // The width of the label's text at the tab's font.
    int labelWidth() const;
    void setLabelColor(const QColor& color);
    void setPixelSize(int pixelSize);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeBadge();

    QString _text;
    int _badgeTop;
    QWidget* _badge = nullptr;
};
