#pragma once
// One row of the settings tab: the library's details row with the title, an optional trailing
// control and an optional arrow in the main text colour, and a full-width divider under it.
#include <QWidget>
#include <functional>

class RvDetailsItemView;

class VnSettingItemView : public QWidget {
    Q_OBJECT
public:
    VnSettingItemView(const QString& title, bool showArrow, std::function<void()> onTap = {},
                      QWidget* trailing = nullptr, QWidget* parent = nullptr);

    RvDetailsItemView* row() const { return _row; }

private:
    RvDetailsItemView* _row;
};
