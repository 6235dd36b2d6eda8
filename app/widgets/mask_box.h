#pragma once
// A box whose area can be darkened behind its content: the editor's head bar, whose own background
// is transparent, is dimmed in attention mode with the same tint as the masked lines. What the
// content paints keeps its own colours. The preferred size is what a page frame reads for its bar.
#include <QWidget>

class MaskBox : public QWidget {
    Q_OBJECT
public:
    static const QColor kTint;

    MaskBox(QWidget* child, QSize preferredSize, bool enabled = false, QWidget* parent = nullptr);

    void setEnabledMask(bool enabled);
    bool isMaskEnabled() const { return _enabled; }
    QSize sizeHint() const override { return _preferredSize; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize _preferredSize;
    bool _enabled;
};
