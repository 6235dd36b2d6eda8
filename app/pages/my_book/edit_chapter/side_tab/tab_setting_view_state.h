#pragma once
// What the side-bar customisation dialog edits: the thirteen tabs an author may place, and the
// left and right lists as stored under "edit_left_tabs" and "edit_right_tabs". Every change is
// written at once (left key, then right key) and only then told to the editor, so the dialog has
// no save or cancel step. Plain code: the dialog's view only shows it and forwards clicks.
#include "app/pages/my_book/edit_chapter/side_tab/tab_config_store.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class TabSettingViewState {
public:
    struct Tab {
        QString id;
        QString title;
        bool operator==(const Tab&) const = default;
    };

    static inline const QString kNothingToAdd = QStringLiteral("没有可添加的标签页");
    static inline const QString kKeepOne = QStringLiteral("至少保留1个标签页哦～");
    static inline const QString kSaveFailed = QStringLiteral("保存失败，请重试");

    // Reads both lists at once; writes nothing until the first change.
    TabSettingViewState(TabConfigStore& store, std::function<void()> onChanged);

    // The tabs the dialog knows, in the order the add dialog offers them (the two pinned-chapter
    // previews are the editor's own and never among them).
    static const QList<Tab>& knownTabs();
    static QString titleOf(const QString& id);
    static QList<UserTabConfig> defLeftTabs();
    static QList<UserTabConfig> defRightTabs();

    const QList<UserTabConfig>& left() const { return _left; }
    const QList<UserTabConfig>& right() const { return _right; }
    const QList<UserTabConfig>& side(bool isLeft) const { return isLeft ? _left : _right; }

    // The known tabs on neither side, in known order.
    QList<Tab> getUnusedTabs() const;

    // Each change returns the toast to show: a refusal (nothing changed), a failed write (the
    // change stands for this run and the editor is told), or none.
    std::optional<QString> add(bool isLeft, const QString& id);
    std::optional<QString> remove(bool isLeft, int index);
    // Takes the entry out at `from` and puts it in at `to` (a move, not an exchange).
    std::optional<QString> move(bool isLeft, int from, int to);
    std::optional<QString> reset();

private:
    void load();
    std::optional<QString> save();
    QList<UserTabConfig>& sideRef(bool isLeft) { return isLeft ? _left : _right; }

    TabConfigStore& _store;
    std::function<void()> _onChanged;
    QList<UserTabConfig> _left;
    QList<UserTabConfig> _right;
};
