#pragma once
// One choice of an action list: its label and colour, and values the caller reads back.
#include <QColor>
#include <QString>
#include <optional>

struct RvActionListData {
    QString text;
    QString value;
    std::optional<QColor> textColor;
    QString key;
};
