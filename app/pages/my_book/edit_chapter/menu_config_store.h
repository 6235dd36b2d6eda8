#pragma once
// The editor toolbar's three preferences: the chosen actions ("edit_action_menus", ids joined by
// ","), right alignment and labels. The settings backup reads them under the same names.
#include "platform/core/result.h"

#include <QString>
#include <QStringList>
#include <optional>

class MenuConfigStore {
public:
    static inline const QString kMenusKey = QStringLiteral("edit_action_menus");
    static inline const QString kReverseKey = QStringLiteral("edit_action_menus_is_reverse");
    static inline const QString kShowTextKey = QStringLiteral("edit_action_menus_show_text");

    // The stored ids split at every ","; the default choice when nothing is stored. An empty text
    // is an empty choice.
    static QStringList load();
    static std::optional<QString> loadString();
    static bool isReverse();
    static bool isShowText();

    static platform::Status save(const QString& text);
    static platform::Status saveReverse(bool on);
    static platform::Status saveShowText(bool on);
};
