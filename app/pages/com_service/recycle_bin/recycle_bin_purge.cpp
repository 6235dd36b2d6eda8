/*
 * Holds the table behind the bin's emptying menu and carries out its entries. entryOf turns a menu
 * value into an entry, and purge runs that entry's kind in a transaction. Inside it, purgeOne maps
 * a single kind to its data-access call, or calls itself for the six single kinds when asked for
 * all.
 */
#include "app/pages/com_service/recycle_bin/recycle_bin_purge.h"

#include "app/database/db_manager/card_dao.h"
#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/mind_map_dao.h"
#include "app/database/db_manager/relation_dao.h"
#include "app/database/db_manager/time_line_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"

using namespace Qt::StringLiterals;
using platform::Status;

namespace recycle_bin_purge {

namespace {

QString askAbout(const QString& kinds) { return u"确定 永久删除 废纸篓中的所有"_s + kinds + u"么？(不可撤回)"_s; }

// Opens no transaction itself, so it must be called through purge: if the third kind of a full
// purge failed, the first two would otherwise stay emptied.
Status purgeOne(Kind kind)
{
    switch (kind) {
    case Kind::chapter:
        return WriteChapterDao::deleteAllTrashGangOrNot(false);
    case Kind::gang:
        return WriteChapterDao::deleteAllTrashGangOrNot(true);
    case Kind::card:
        return CardDao::clearTrash();
    case Kind::timeLine:
        return TimeLineDao::clearTrash();
    case Kind::relation:
        return RelationDao::clearTrash();
    case Kind::mindMap:
        return MindMapDao::clearTrash();
    case Kind::all:
        break;
    }
    // Kind::all must stay out of this list, or the call would recurse without end.
    for (Kind each : {Kind::chapter, Kind::gang, Kind::card, Kind::relation, Kind::timeLine, Kind::mindMap})
        TRY(purgeOne(each));
    return Status::success();
}

} // namespace

const QList<Entry>& entries()
{
    // Built on the first call and kept for the life of the program, so the pointers from entryOf
    // stay valid.
    static const QList<Entry> list{
        {Kind::chapter, u"0"_s, u"章节"_s, askAbout(u"章节"_s)},
        {Kind::gang, u"1"_s, u"大纲"_s, askAbout(u"大纲"_s)},
        {Kind::card, u"2"_s, u"卡片"_s, askAbout(u"卡片"_s)},
        {Kind::timeLine, u"3"_s, u"时间轴"_s, askAbout(u"时间轴"_s)},
        {Kind::relation, u"4"_s, u"角色关系图"_s, askAbout(u"角色关系图"_s)},
        {Kind::mindMap, u"5"_s, u"思维导图"_s, askAbout(u"思维导图"_s)},
        // The message names every kind the purge empties, the cards included.
        {Kind::all, u"6"_s, u"所有"_s, askAbout(u"章节、大纲、卡片、时间轴、角色关系图和思维导图"_s)},
    };
    return list;
}

const Entry* entryOf(const QString& value)
{
    // Matches the exact text: "3" gives the timeline entry, "7" or an empty value gives null.
    for (const Entry& entry : entries())
        if (entry.value == value)
            return &entry;
    return nullptr;
}

Status purge(Kind kind)
{
    TRY(dao::inTransaction([kind] { return purgeOne(kind); }));
    dao::stampEditTime();
    return Status::success();
}

} // namespace recycle_bin_purge
