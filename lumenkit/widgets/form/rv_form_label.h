#pragma once
// The texts of form rows (titles, values, units, counters, radio labels): always plain text, at a
// pixel size and colour, either on one line cut with an ellipsis or wrapping.
#include <QColor>
#include <QLabel>

class RvFormLabel : public QLabel {
    Q_OBJECT
public:
    enum Lines { oneLine, wrap };

    explicit RvFormLabel(Lines lines, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return _text; }
    void setPixelSize(double size);
    void setColor(const QColor& color);
    QColor color() const { return _color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Lines _lines;
    QString _text;
    QColor _color;
};
