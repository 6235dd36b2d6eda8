#pragma once
// One of the library's pictures at a fixed size, optionally tinted, centred in its box; pointer
// events pass to the control around it.
#include <QColor>
#include <QWidget>

class RvFormIcon : public QWidget {
    Q_OBJECT
public:
    RvFormIcon(const QString& name, QSize imageSize, QWidget* parent = nullptr);

    void setName(const QString& name);
    QString name() const { return _name; }
    void setTint(const QColor& tint);
    QSize sizeHint() const override { return _imageSize; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _name;
    QSize _imageSize;
    QColor _tint;
};
