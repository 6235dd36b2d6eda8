#pragma once
// The close cross of a dialog: size 20, white in the dark theme and black otherwise, on a rounded
// ink well with 12 of padding.
#include <QWidget>
#include <functional>

class RvInkWell;

class CloseDialogButton : public QWidget {
    Q_OBJECT
public:
    explicit CloseDialogButton(std::function<void()> onTap, QWidget* parent = nullptr);

    RvInkWell* inkWell() const { return _inkWell; }

private:
    RvInkWell* _inkWell;
};
