/*
 * Maps a module id to a factory that makes its page. hasPage and build look in the same table, so
 * they agree on which ids have a page, and an unknown id gives false or null.
 */
#include "app/pages/home/home_module_pages.h"

#include "app/pages/com_service/com_service_page.h"
#include "app/pages/data_count/data_count_page.h"
#include "app/pages/function_setting/function_setting_page.h"
#include "app/pages/my_book/my_book_page.h"
#include "app/pages/recent_edit/recent_edit_page.h"

#include <map>

namespace home_module_pages_detail {

const std::map<QString, HomeModulePages::Factory>& factories()
{
    // Built on the first call and shared afterwards. Each factory makes a new page without a
    // parent, so whoever calls build must take ownership of it.
    static const std::map<QString, HomeModulePages::Factory> table = {
        {QStringLiteral("0"), [](AppContext& context) { return static_cast<QWidget*>(new MyBookPage(context)); }},
        {QStringLiteral("1"), [](AppContext& context) { return static_cast<QWidget*>(new RecentEditPage(context)); }},
        {QStringLiteral("2"),
         [](AppContext& context) { return static_cast<QWidget*>(new ComServicePage(context)); }},
        {QStringLiteral("3"), [](AppContext& context) { return static_cast<QWidget*>(new DataCountPage(context)); }},
        {QStringLiteral("4"),
         [](AppContext& context) { return static_cast<QWidget*>(new FunctionSettingPage(context)); }},
    };
    return table;
}

} // namespace home_module_pages_detail

bool HomeModulePages::hasPage(const QString& moduleId)
{
    const auto& table = home_module_pages_detail::factories();
    auto it = table.find(moduleId);
    return it != table.end() && bool(it->second);
}

QWidget* HomeModulePages::build(const QString& moduleId, AppContext& context)
{
    const auto& table = home_module_pages_detail::factories();
    auto it = table.find(moduleId);
    // The condition groups as (found && factory set), so an empty factory is never called: id "9"
    // gives null.
    return it != table.end() && it->second ? it->second(context) : nullptr;
}
