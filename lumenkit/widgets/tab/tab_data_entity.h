#pragma once
// One tab of a tabbed pane, made by the screen that shows the pane.
#include <QString>
#include <optional>

struct TabDataEntity {
    QString title;
    int number = 0;           // count for the badge
    bool hideNumber = false;  // true: no badge at all
    std::optional<QString> code; // carried for the caller
    std::optional<QString> tag;  // carried for the caller
};

enum class IndicatorType { underline };
