#pragma once
// The compact search field that filters lists as the user types: the library's search bar with the
// icon, text and hint in one colour (the hint at 50%, the field at 5%), 30 high in a 40 row (times
// the text scale), no cancel button, and a clear mark while it holds text. The text is reported
// 500 ms after the last change; clearing reports the empty text at once and again after the pause.
#include <QColor>
#include <QWidget>
#include <functional>

class QAbstractButton;
class RvSearchBar;

class VnSearchBar : public QWidget {
    Q_OBJECT
public:
    VnSearchBar(const QColor& color, const QString& hint, std::function<void(const QString&)> onText,
                double textScale = 1.0, QWidget* parent = nullptr);

    RvSearchBar* bar() const { return _bar; }
    QAbstractButton* clearButton() const { return _clear; }
    // What the clear mark does.
    void clear();

private:
    RvSearchBar* _bar;
    QAbstractButton* _clear;
    std::function<void(const QString&)> _onText;
};
