/*
 * Holds the table of toolbar actions and the list rules applied to a stored choice of ids. A
 * lookup in the table decides which ids are known: the others are left out of what is shown but
 * survive a removal or a move. The edits return a new list and leave their argument alone.
 * Repeated ids pass through them and are folded only when the text to store is made.
 */
#include "app/pages/my_book/edit_chapter/entity/edit_action_menu_data.h"

#include <QSet>

namespace edit_action_menus {

namespace {

EditActionMenuData entry(const char16_t* id, const char16_t* shortLabel, const char16_t* longLabel, const char* icon,
                         const char16_t* tooltip, bool secondary = false)
{
    return {QString::fromUtf16(id), QString::fromUtf16(shortLabel), QString::fromUtf16(longLabel),
            QString::fromLatin1(icon), QString::fromUtf16(tooltip), secondary};
}

// Copies the table entries in the order of the ids, once per occurrence, so positions in the
// result are the shown positions that removeShown and moveShown count.
QList<EditActionMenuData> knownOnly(const QStringList& ids)
{
    QList<EditActionMenuData> known;
    for (const QString& id : ids)
        if (const EditActionMenuData* data = find(id))
            known.append(*data);
    return known;
}

// Writes the shown order back into the stored list: the known ids' slots take the new order, the
// unknown ids stay where they were.
QStringList withShown(const QStringList& actionMenus, const QList<EditActionMenuData>& shown)
{
    QStringList result;
    int next = 0;
    for (const QString& id : actionMenus) {
        // With "undo", "x", "redo" stored and redo, undo as the new order, the result is "redo",
        // "x", "undo". `shown` must hold one entry per known slot, as a reordering does; a shorter
        // list would drop the last known slots.
        if (!find(id))
            result.append(id);
        else if (next < shown.size())
            result.append(shown[next++].id);
    }
    return result;
}

} // namespace

const QList<EditActionMenuData>& allMenuMap()
{
    // Built on the first call and kept until the program ends, so references and the pointers from
    // find stay valid. The order here is also the order of the unused actions in the more menu.
    static const QList<EditActionMenuData> table = {
        entry(u"undo", u"撤回", u"撤回", "ic_svg_undo.svg", u"撤回\n快捷键：Ctrl+Z"),
        entry(u"redo", u"重做", u"重做", "ic_svg_redo.svg", u"重做\n快捷键：Ctrl+Y 或 Ctrl+Shift+Z"),
        entry(u"toggleWord", u"短语", u"快捷短语", "ic_svg_tool.svg", u"显示/隐藏快捷短语"),
        entry(u"reformat", u"排版", u"一键排版", "is_svg_reformat.svg", u"一键排版\n快捷键：Ctrl+Shift+F"),
        entry(u"findAndReplace", u"查找", u"查找替换", "ic_svg_search.svg",
              u"鼠标左键「本章查找/替换」，快捷键：Ctrl+F/Ctrl+R\n鼠标右键「全书查找替换」，快捷键：Ctrl+K", true),
        entry(u"fullScreen", u"全屏", u"全屏/取消全屏", "ic_svg_fullscreen.svg", u"全屏/取消全屏"),
        entry(u"blackHouse", u"黑屋", u"小黑屋", "ic_svg_black_house.svg", u"小黑屋"),
        entry(u"history", u"历史", u"历史记录", "ic_svg_history.svg", u"历史记录"),
        entry(u"export", u"导出", u"导出文件为", "ic_svg_export.svg", u"导出文件为"),
        entry(u"copy", u"复制", u"一键复制", "ic_svg_copy.svg", u"一键复制"),
        entry(u"minGanWord", u"敏感", u"敏感词检测", "ic_svg_min_gan_word.svg", u"敏感词检测"),
        entry(u"relations", u"关系", u"角色关系图", "ic_svg_relation.svg", u"角色关系图"),
        entry(u"nameHelper", u"取名", u"取名助手", "ic_svg_name_helper.svg", u"取名助手"),
        entry(u"webHelper", u"网站", u"网站助手", "ic_svg_web_helper.svg", u"网站助手"),
        entry(u"readChapter", u"阅读", u"阅读本章", "ic_svg_read.svg", u"阅读本章"),
        entry(u"attention", u"专注", u"专注模式", "ic_svg_attention.svg", u"专注模式"),
        entry(u"delete", u"删除", u"移动到废纸篓", "ic_svg_delete.svg", u"左键：移动到废纸篓\n右键：打开废纸篓", true),
    };
    return table;
}

// Compares ids exactly, case included. The fixed more-menu entries are not searched, so "shortcut"
// in a stored choice counts as unknown.
const EditActionMenuData* find(const QString& id)
{
    for (const EditActionMenuData& data : allMenuMap())
        if (data.id == id)
            return &data;
    return nullptr;
}

const QList<EditActionMenuData>& fixedMoreEntries()
{
    static const QList<EditActionMenuData> fixed = {
        entry(u"shortcut", u"说明", u"快捷键说明", "ic_svg_info.svg", u"快捷键说明"),
        entry(u"customSideTab", u"边栏", u"自定义边栏", "ic_svg_custom_tab.svg", u"自定义边栏"),
        entry(u"customMenu", u"自定义菜单", u"自定义菜单", "ic_svg_custom_action.svg", u"自定义菜单"),
    };
    return fixed;
}

QStringList defaultValue()
{
    // The order is that of the buttons. Each id must stand in allMenuMap, or inUseActions would
    // leave it out.
    return {QStringLiteral("undo"),   QStringLiteral("redo"),          QStringLiteral("toggleWord"),
            QStringLiteral("reformat"), QStringLiteral("findAndReplace"), QStringLiteral("fullScreen"),
            QStringLiteral("blackHouse"), QStringLiteral("copy"),      QStringLiteral("export"),
            QStringLiteral("delete"), QStringLiteral("history")};
}

QList<EditActionMenuData> inUseActions(const QStringList& actionMenus, bool hasChapter, bool isBlackHouse)
{
    QList<EditActionMenuData> result;
    for (const EditActionMenuData& data : knownOnly(actionMenus)) {
        // The dark room matters only without a chapter: "undo", "fullScreen" then gives just full
        // screen, or nothing while it is on. With a chapter open both pass.
        if (!hasChapter && (data.id != kFullScreen || isBlackHouse))
            continue;
        result.append(data);
    }
    return result;
}

QList<EditActionMenuData> notInUse(const QStringList& actionMenus)
{
    QList<EditActionMenuData> result;
    for (const EditActionMenuData& data : allMenuMap())
        if (!actionMenus.contains(data.id))
            result.append(data);
    return result;
}

QList<EditActionMenuData> unUseActions(const QStringList& actionMenus)
{
    // The fixed entries are added whatever the choice holds.
    return notInUse(actionMenus) + fixedMoreEntries();
}

QStringList removeShown(const QStringList& actionMenus, int shownIndex)
{
    int shown = -1;
    for (int i = 0; i < actionMenus.size(); ++i) {
        // The count goes up only for known ids. In "undo", "x", "redo" the shown index 1 passes
        // over "x" and removes "redo" at stored index 2. Only that one occurrence goes, even if
        // the id is repeated. A negative or too large index matches nothing, and the list comes
        // back unchanged.
        if (find(actionMenus[i]) && ++shown == shownIndex) {
            QStringList result = actionMenus;
            result.removeAt(i);
            return result;
        }
    }
    return actionMenus;
}

QStringList moveShown(const QStringList& actionMenus, int from, int to)
{
    QList<EditActionMenuData> shown = knownOnly(actionMenus);
    if (from < 0 || from >= shown.size() || to < 0 || to >= shown.size() || from == to)
        return actionMenus;
    // Taken out before it is put back, so `to` is the position in the finished list: moving 0 to 2
    // in A, B, C gives B, C, A. The check above keeps `to` within the shortened list or right at
    // its end.
    const EditActionMenuData moved = shown.takeAt(from);
    shown.insert(to, moved);
    return withShown(actionMenus, shown);
}

QString toStoredText(const QStringList& actionMenus)
{
    // "undo", "redo", "undo" becomes "undo,redo". Ids are joined without escaping, so an id must
    // not contain a comma.
    QStringList distinct;
    QSet<QString> seen;
    for (const QString& id : actionMenus) {
        if (seen.contains(id))
            continue;
        seen.insert(id);
        distinct.append(id);
    }
    return distinct.join(QLatin1Char(','));
}

QString blackHouseTooltip(bool isOn, qint64 mode, qint64 target, const QString& unit, const QString& progressText)
{
    QString text = QStringLiteral("小黑屋");
    if (!isOn)
        return text;
    static const QStringList modes = {QStringLiteral("码字字数"), QStringLiteral("停留时长"),
                                      QStringLiteral("活跃时长")};
    // The mode is an index into the list above, so 1 shows "停留时长". A number outside 0 to 2 leaves
    // the name blank but keeps the line.
    text += QStringLiteral("\n锁定方式：") + modes.value(int(mode));
    text += QStringLiteral("\n设定目标：") + QString::number(target) + unit;
    text += QStringLiteral("\n完成进度：") + progressText;
    return text;
}

} // namespace edit_action_menus
