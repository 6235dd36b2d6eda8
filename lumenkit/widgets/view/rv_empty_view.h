#pragma once
// The empty-list state: the library's empty picture (130 × 130) over a grey text, placed 40 above
// the centre.
#include <QWidget>

class QLabel;

class RvEmptyView : public QWidget {
    Q_OBJECT
public:
    // A null text shows "暂无数据".
    explicit RvEmptyView(const QString& text = QString(), QWidget* parent = nullptr);
    QLabel* textLabel() const { return _text; }

private:
    QLabel* _text;
};
