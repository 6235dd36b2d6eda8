#pragma once
// The button of title bars and head bars: an icon on a 32 round ink well, or a text (white, 14)
// on a rounded ink well. With the guard on, a tap within 500 ms of the last accepted guarded click
// is dropped.
#include <QWidget>
#include <functional>

class RvInkWell;

enum class RvHeadButtonType { icon, text };

class RvHeadButton : public QWidget {
    Q_OBJECT
public:
    RvHeadButton(RvHeadButtonType type, QWidget* child, std::function<void()> onTap = {},
                 const QString& tooltip = QString(), bool guard = false, QWidget* parent = nullptr);

    RvHeadButtonType type() const { return _type; }
    RvInkWell* inkWell() const { return _inkWell; }

private:
    RvHeadButtonType _type;
    RvInkWell* _inkWell = nullptr;
};
