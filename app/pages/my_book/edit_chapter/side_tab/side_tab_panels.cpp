/*
 * Joins a fixed table of tab titles and keep-alive flags with the panels that their owners
 * register. ofProgram runs the owners' register functions, add files a builder and a refresh under
 * the tab's id, and systemTabs combines both in the order of TabConfigStore::systemOrder. A tab
 * without a panel stays in that result with an empty builder, which SideTabContent uses to leave
 * it out.
 */
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_panels.h"

#include "app/pages/com_service/pin_zi/pin_zi_side_tab.h"
#include "app/pages/my_book/book_detail/planning_side_tabs.h"
#include "app/pages/my_book/book_menu_side_tab.h"
#include "app/pages/my_book/book_reader/read_preview.h"
#include "app/pages/my_book/edit_chapter/setting/chapter_preview_side_tab.h"
#include "app/pages/my_book/edit_chapter/setting/settings_side_tabs.h"
#include "app/pages/my_book/edit_chapter/side_tab/tab_config_store.h"

namespace side_tab_panels {

// Plain character pointers let the table be constexpr, which QString members would not; title
// makes the QString on request.
struct Known {
    const char16_t* id;
    const char16_t* title;
    bool keepAlive;
};

// The system tabs in system order (the order TabConfigStore::systemOrder gives).
constexpr Known kKnown[] = {
    {u"menu", u"目录", false},        {u"gang", u"大纲", false},         {u"card", u"卡片", false},
    {u"timeline", u"时间轴", true},    {u"mindmap", u"导图", true},       {u"relation", u"关系图", true},
    {u"mark", u"标记", false},        {u"previewLeft", u"预览", true},   {u"previewRight", u"预览", true},
    {u"theme", u"主题", true},        {u"format", u"排版", true},       {u"other", u"其他", true},
    {u"notes", u"灵感", false},       {u"pinzi", u"拼字", false},        {u"read", u"阅读", false},
};

// An id listed in systemOrder must also be found here, or its tab gets an empty title and is not
// kept alive.
const Known* known(const QString& id)
{
    for (const Known& k : kKnown)
        if (id == QStringView(k.id))
            return &k;
    return nullptr;
}

} // namespace side_tab_panels

using namespace side_tab_panels;

bool SideTabInputs::rebuildsFrom(const SideTabInputs& before) const
{
    // Comparing the optionals also catches a pin that appears or goes, not just a change from one
    // id to another.
    return fixLeftId != before.fixLeftId || fixRightId != before.fixRightId || floatingId != before.floatingId
           || side != before.side || stamp != before.stamp || bookId != before.bookId;
}

void SideTabPanels::add(const QString& id, SystemTabInfo::Builder builder, SystemTabInfo::Refresh refresh)
{
    // The check vanishes in builds with QT_NO_DEBUG. An unknown id is then stored, but
    // registeredIds and systemTabs walk systemOrder and pass it over.
    Q_ASSERT_X(known(id), "SideTabPanels::add", "a panel is registered for a system tab");
    // A second add for the same id replaces the earlier builder and refresh.
    _panels.insert(id, {std::move(builder), std::move(refresh)});
}

void SideTabPanels::remove(const QString& id) { _panels.remove(id); }

QStringList SideTabPanels::registeredIds() const
{
    QStringList ids;
    for (const QString& id : TabConfigStore::systemOrder())
        if (_panels.contains(id))
            ids.append(id);
    return ids;
}

QList<SystemTabInfo> SideTabPanels::systemTabs() const
{
    QList<SystemTabInfo> tabs;
    for (const QString& id : TabConfigStore::systemOrder()) {
        SystemTabInfo tab{id, title(id), keepsAlive(id), {}, {}};
        if (auto it = _panels.constFind(id); it != _panels.constEnd()) {
            tab.builder = it->first;
            tab.refresh = it->second;
        }
        tabs.append(std::move(tab));
    }
    return tabs;
}

QString SideTabPanels::title(const QString& id)
{
    const Known* k = known(id);
    return k ? QString::fromUtf16(k->title) : QString();
}

bool SideTabPanels::keepsAlive(const QString& id)
{
    const Known* k = known(id);
    return k && k->keepAlive;
}

SideTabPanels SideTabPanels::ofProgram(AppContext& app)
{
    // The order of these calls does not affect the strip, as systemTabs follows systemOrder.
    SideTabPanels panels;
    registerBookMenuSideTab(panels, app);
    registerPlanningSideTabs(panels, app);
    registerChapterPreviewSideTabs(panels, app);
    registerSettingsSideTabs(panels, app);
    registerReadSideTab(panels, app);
    registerPinZiSideTab(panels, app);
    return panels;
}
