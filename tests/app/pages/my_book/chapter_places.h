#pragma once
// The places of a volume's chapters as stored, for tests of what creates, moves or renumbers
// chapters: one "name@sortIndex" per chapter in ascending display order.
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/write_chapter_dao.h"

#include <QStringList>

inline QStringList chapterPlacesOf(qint64 juanId)
{
    QStringList out;
    for (const WriteChapterBox& c : must(WriteChapterDao::getAllChapterByJuanId(juanId, false)))
        out << c.name + QStringLiteral("@") + QString::number(c.sortIndex);
    return out;
}
