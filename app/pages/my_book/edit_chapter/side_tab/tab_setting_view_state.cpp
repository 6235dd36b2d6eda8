#include "app/pages/my_book/edit_chapter/side_tab/tab_setting_view_state.h"

#include "app/pages/my_book/edit_chapter/side_tab/side_tab_panels.h"

#include <algorithm>

namespace {

const QString kLeft = QStringLiteral("left");
const QString kRight = QStringLiteral("right");

QList<UserTabConfig> configs(const QStringList& ids, const QString& side)
{
    QList<UserTabConfig> list;
    for (const QString& id : ids)
        list.append(UserTabConfig{id, qint64(list.size()), side});
    return list;
}

bool holds(const QList<UserTabConfig>& list, const QString& id)
{
    return std::any_of(list.begin(), list.end(), [&id](const UserTabConfig& c) { return c.id == id; });
}

// The stored entries the dialog can show: known tabs, each once, none already on the other side.
// An entry the dialog does not know (a preview pane, a tab of a newer program) is not shown and is
// left out of the dialog's next write, as the editor already ignores it.
QList<UserTabConfig> placeable(const QList<UserTabConfig>& stored, const QList<UserTabConfig>& other)
{
    QList<UserTabConfig> list;
    for (const UserTabConfig& config : stored)
        if (!TabSettingViewState::titleOf(config.id).isNull() && !holds(list, config.id) && !holds(other, config.id))
            list.append(config);
    return list;
}

QList<UserTabConfig> without(const QList<UserTabConfig>& list, const QList<UserTabConfig>& other)
{
    QList<UserTabConfig> kept;
    for (const UserTabConfig& config : list)
        if (!holds(other, config.id))
            kept.append(config);
    return kept;
}

} // namespace

TabSettingViewState::TabSettingViewState(TabConfigStore& store, std::function<void()> onChanged)
    : _store(store), _onChanged(std::move(onChanged))
{
    load();
}

const QList<TabSettingViewState::Tab>& TabSettingViewState::knownTabs()
{
    // The titles are the side bars' own.
    static const QList<Tab> tabs = [] {
        QList<Tab> list;
        for (const char16_t* id : {u"menu", u"gang", u"card", u"timeline", u"mindmap", u"mark", u"format", u"theme",
                                   u"other", u"notes", u"relation", u"pinzi", u"read"})
            list.append({QString::fromUtf16(id), SideTabPanels::title(QString::fromUtf16(id))});
        return list;
    }();
    return tabs;
}

QString TabSettingViewState::titleOf(const QString& id)
{
    for (const Tab& tab : knownTabs())
        if (tab.id == id)
            return tab.title;
    return {};
}

QList<UserTabConfig> TabSettingViewState::defLeftTabs()
{
    return configs({QStringLiteral("menu"), QStringLiteral("gang"), QStringLiteral("card"), QStringLiteral("timeline"),
                    QStringLiteral("mindmap"), QStringLiteral("mark")},
                   kLeft);
}

QList<UserTabConfig> TabSettingViewState::defRightTabs()
{
    return configs({QStringLiteral("format"), QStringLiteral("theme"), QStringLiteral("other"), QStringLiteral("notes"),
                    QStringLiteral("relation"), QStringLiteral("pinzi"), QStringLiteral("read")},
                   kRight);
}

void TabSettingViewState::load()
{
    // Stored array order is kept. Lists that break the dialog's rules (a tab on both sides, a side
    // left with nothing it can show) are shown mended; the mended form is written only with the
    // author's first change, like the defaults.
    _left = placeable(_store.load(TabConfigStore::kLeftKey), {});
    if (_left.isEmpty())
        _left = defLeftTabs();
    _right = placeable(_store.load(TabConfigStore::kRightKey), _left);
    if (_right.isEmpty())
        _right = without(defRightTabs(), _left);
    if (_right.isEmpty()) {
        // The left list holds every right default: those go back to the right.
        _right = defRightTabs();
        _left = without(_left, _right);
        if (_left.isEmpty())
            _left = defLeftTabs();
    }
}

QList<TabSettingViewState::Tab> TabSettingViewState::getUnusedTabs() const
{
    QList<Tab> unused;
    for (const Tab& tab : knownTabs())
        if (!holds(_left, tab.id) && !holds(_right, tab.id))
            unused.append(tab);
    return unused;
}

std::optional<QString> TabSettingViewState::add(bool isLeft, const QString& id)
{
    const QList<Tab> unused = getUnusedTabs();
    if (unused.isEmpty())
        return kNothingToAdd;
    // A choice made in a dialog opened before another change may name a tab placed since.
    if (std::none_of(unused.begin(), unused.end(), [&id](const Tab& tab) { return tab.id == id; }))
        return std::nullopt;
    QList<UserTabConfig>& list = sideRef(isLeft);
    list.append(UserTabConfig{id, qint64(list.size()), isLeft ? kLeft : kRight});
    return save();
}

std::optional<QString> TabSettingViewState::remove(bool isLeft, int index)
{
    QList<UserTabConfig>& list = sideRef(isLeft);
    if (list.size() <= 1)
        return kKeepOne;
    if (index < 0 || index >= list.size())
        return std::nullopt;
    list.removeAt(index);
    return save();
}

std::optional<QString> TabSettingViewState::move(bool isLeft, int from, int to)
{
    QList<UserTabConfig>& list = sideRef(isLeft);
    if (from < 0 || from >= list.size() || to < 0 || to >= list.size() || from == to)
        return std::nullopt;
    list.move(from, to);
    return save();
}

std::optional<QString> TabSettingViewState::reset()
{
    _left = defLeftTabs();
    _right = defRightTabs();
    return save();
}

std::optional<QString> TabSettingViewState::save()
{
    for (int i = 0; i < _left.size(); ++i)
        _left[i] = UserTabConfig{_left[i].id, i, kLeft};
    for (int i = 0; i < _right.size(); ++i)
        _right[i] = UserTabConfig{_right[i].id, i, kRight};
    // The right list is written even when the left write failed: the preferences hold both for
    // this run either way, and the editor rebuilds from what they hold.
    const platform::Status leftWritten = _store.save(TabConfigStore::kLeftKey, _left);
    const platform::Status rightWritten = _store.save(TabConfigStore::kRightKey, _right);
    if (_onChanged)
        _onChanged();
    if (!leftWritten.ok() || !rightWritten.ok())
        return kSaveFailed;
    return std::nullopt;
}
