#pragma once
// A one-line label of plain text (outside text is never read as markup) that ends in an ellipsis
// when it is narrower than its text; its size hint is the whole text's.
#include <QWidget>

class RvElidedLabel : public QWidget {
    Q_OBJECT
public:
    explicit RvElidedLabel(const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter,
                           QWidget* parent = nullptr);

    QString text() const { return _text; }
    void setText(const QString& text);
    // What is drawn at the current width.
    QString shownText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _text;
    Qt::Alignment _alignment;
};
