#pragma once
// What the text buttons share: a centred label on an ink well whose tap passes the click guard.
#include <QColor>
#include <QWidget>
#include <functional>

class QLabel;
class RvInkWell;

class RvTextButtonBase : public QWidget {
    Q_OBJECT
public:
    RvInkWell* inkWell() const { return _well; }
    QLabel* label() const { return _label; }

protected:
    RvTextButtonBase(const QString& text, double fontSize, const QColor& textColor, QWidget* parent);
    // Taps that pass the guard call onTap.
    void setGuardedTap(std::function<void()> onTap);

    RvInkWell* _well;
    QLabel* _label;
};
