#pragma once
// The page each home module shows in the content area: "0" the book shelf, "1" recent edits,
// "2" services, "3" statistics, "4" the settings tab. A module's part adds its page here; a module
// without a page shows the window strip over an empty area.
#include <QString>
#include <QWidget>
#include <functional>

struct AppContext;

class HomeModulePages {
public:
    using Factory = std::function<QWidget*(AppContext&)>;

    // The module's page, or null while its part has no page.
    static QWidget* build(const QString& moduleId, AppContext& context);
    static bool hasPage(const QString& moduleId);
};
