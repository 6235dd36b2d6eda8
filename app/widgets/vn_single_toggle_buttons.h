#pragma once
// A row of two or three segments in a bordered box ("按天" / "按月" / "按年"), one of them shown as
// selected. The row keeps no choice of its own: a click on a segment (also the selected one) reports
// its index, and the screen sets the index it wants shown.
#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>

struct VnToggleStyle {
    QColor borderColor;
    QColor selectedTextColor;
    QColor textColor;
    QColor selectedBgColor;
    double fontSize = 14;
};

class VnToggleSegment : public QAbstractButton {
    Q_OBJECT
public:
    VnToggleSegment(QWidget* child, QWidget* parent = nullptr);
    QWidget* child() const { return _child; }
    void setLook(bool selected, const VnToggleStyle& style);
    bool isSelected() const { return _selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* _child;
    bool _selected = false;
    QColor _fill;
};

class VnSingleToggleButtons : public QWidget {
    Q_OBJECT
public:
    VnSingleToggleButtons(int selectedIndex, const VnToggleStyle& style, const QList<QWidget*>& children,
                          std::function<void(int)> onSelect, QWidget* parent = nullptr);

    // The screen's rebuild with another index.
    void setSelectedIndex(int index);
    int selectedIndex() const { return _selected; }
    QList<VnToggleSegment*> segments() const { return _segments; }
    int dividerCount() const { return _dividers; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    VnToggleStyle _style;
    QList<VnToggleSegment*> _segments;
    int _selected;
    int _dividers = 0;
};
