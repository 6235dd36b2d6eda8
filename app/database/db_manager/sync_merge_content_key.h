#pragma once
// The merge of the editor's small lists that are matched by their content rather than by id:
// symbols and global phrases (value), per-book phrases (value and bookId), web-helper sites (url),
// saved text and background colours (colorString) and toolbar rows (code). Letter case counts.
// For each remote row in list order, the first local row with its key (store order) decides:
//   - none: the remote row is added under its own id unless a delete record holds that id
//     (toolbar rows are never added: the default rows hold every code);
//   - a local row with a strictly older updateTime: it takes the remote row's content fields,
//     keeps its own id and createTime, and gets updateTime now;
//   - otherwise nothing.
// Then each key keeps one row, the one with the newest updateTime; every other row of that key
// is removed with a delete record (also duplicates that were there before the merge). One
// transaction; no edit stamp; an empty list reads and writes nothing.
#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/db_manager/sync_delete_records.h"
#include "app/database/tables/bg_color_box.h"
#include "app/database/tables/fast_edit_char_box.h"
#include "app/database/tables/fast_edit_words_box.h"
#include "app/database/tables/fast_edit_words_box_of_book.h"
#include "app/database/tables/text_color_box.h"
#include "app/database/tables/toolbar_box.h"
#include "app/database/tables/web_helper_box.h"

#include <QHash>
#include <QList>
#include <utility>

// Per record type: the key, the fields that a newer remote row hands over, whether a remote row
// of an unknown key is added.
template <class R>
struct SyncContentKey;

template <>
struct SyncContentKey<FastEditCharBox> {
    static QString key(const FastEditCharBox& r) { return r.value; }
    static void copy(FastEditCharBox& to, const FastEditCharBox& from)
    {
        to.value = from.value;
        to.sortIndex = from.sortIndex;
    }
    static constexpr bool addsUnknownKeys = true;
};

template <>
struct SyncContentKey<FastEditWordsBox> {
    static QString key(const FastEditWordsBox& r) { return r.value; }
    static void copy(FastEditWordsBox& to, const FastEditWordsBox& from)
    {
        to.value = from.value;
        to.title = from.title;
        to.cursorIndex = from.cursorIndex;
        to.enable = from.enable;
        to.sortIndex = from.sortIndex;
    }
    static constexpr bool addsUnknownKeys = true;
};

template <>
struct SyncContentKey<FastEditWordsBoxOfBook> {
    static std::pair<QString, qint64> key(const FastEditWordsBoxOfBook& r) { return {r.value, r.bookId}; }
    static void copy(FastEditWordsBoxOfBook& to, const FastEditWordsBoxOfBook& from)
    {
        to.value = from.value;
        to.title = from.title;
        to.bookId = from.bookId;
        to.cursorIndex = from.cursorIndex;
        to.enable = from.enable;
        to.sortIndex = from.sortIndex;
    }
    static constexpr bool addsUnknownKeys = true;
};

template <>
struct SyncContentKey<WebHelperBox> {
    static QString key(const WebHelperBox& r) { return r.url; }
    static void copy(WebHelperBox& to, const WebHelperBox& from)
    {
        to.url = from.url;
        to.name = from.name;
        to.enable = from.enable;
        to.sortIndex = from.sortIndex;
    }
    static constexpr bool addsUnknownKeys = true;
};

template <class R>
struct SyncColorKey {
    static QString key(const R& r) { return r.colorString; }
    static void copy(R& to, const R& from)
    {
        to.colorString = from.colorString;
        to.colorValue = from.colorValue;
    }
    static constexpr bool addsUnknownKeys = true;
};
template <>
struct SyncContentKey<TextColorBox> : SyncColorKey<TextColorBox> {};
template <>
struct SyncContentKey<BgColorBox> : SyncColorKey<BgColorBox> {};

template <>
struct SyncContentKey<ToolbarBox> {
    static qint64 key(const ToolbarBox& r) { return r.code; }
    static void copy(ToolbarBox& to, const ToolbarBox& from)
    {
        to.name = from.name;
        to.code = from.code;
        to.enable = from.enable;
        to.sortIndex = from.sortIndex;
    }
    static constexpr bool addsUnknownKeys = false;
};

class SyncMergeContentKey {
public:
    template <class R>
    static platform::Status merge(QList<R> remote)
    {
        using Keys = SyncContentKey<R>;
        if (remote.isEmpty())
            return platform::Status::success();
        return dao::inTransaction([&]() -> platform::Status {
            auto box = dao::box<R>();
            LET(local, box.getAll());
            QHash<decltype(Keys::key(std::declval<R>())), qsizetype> firstOfKey;
            for (qsizetype i = 0; i < local.size(); ++i) {
                const auto key = Keys::key(local[i]);
                if (!firstOfKey.contains(key))
                    firstOfKey.insert(key, i);
            }

            SyncDeleteRecords deleted;
            QList<R> toStore;
            for (R& row : remote) {
                const auto found = firstOfKey.constFind(Keys::key(row));
                if (found == firstOfKey.cend()) {
                    if (!Keys::addsUnknownKeys)
                        continue;
                    LET(blocked, deleted.holds(row.id));
                    if (!blocked)
                        toStore.append(std::move(row));
                    continue;
                }
                R& mine = local[*found];
                if (mine.updateTime < row.updateTime) {
                    Keys::copy(mine, row);
                    mine.updateTime = ToolsClock::currentTimeMillis();
                    TRY(box.put(mine));
                }
            }
            TRY(box.putMany(toStore));
            return removeDuplicates<R>();
        });
    }

    // Keeps, per key, the row with the newest updateTime (the first in store order among equals)
    // and removes the others, each with a delete record.
    template <class R>
    static platform::Status removeDuplicates()
    {
        using Keys = SyncContentKey<R>;
        auto box = dao::box<R>();
        LET(rows, box.getAll());
        QHash<decltype(Keys::key(std::declval<R>())), qsizetype> keeper;
        QList<qint64> removed;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const auto key = Keys::key(rows[i]);
            const auto slot = keeper.find(key);
            if (slot == keeper.end()) {
                keeper.insert(key, i);
                continue;
            }
            qsizetype& kept = slot.value();
            if (rows[kept].updateTime < rows[i].updateTime) {
                removed.append(rows[kept].id);
                kept = i;
            } else {
                removed.append(rows[i].id);
            }
        }
        if (removed.isEmpty())
            return platform::Status::success();
        TRY(box.removeMany(removed));
        return LocalDeleteRecordDao::addRecords(removed);
    }
};
