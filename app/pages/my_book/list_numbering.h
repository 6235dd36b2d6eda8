#pragma once
// The new places and numbers of a list of chapters or volumes in screen order, shared by the
// chapter tree's renumbering and the sort pages: position i from the top takes sortIndex i, and a
// renumbering writes i + 1 over the number at the start of the name.
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_juan_dao.h"

#include <QList>
#include <QString>
#include <optional>

class ListNumbering {
public:
    // The name with the number at its start (after an optional 第, before 章, 卷, 回, 集, 节 or 部)
    // replaced by `number` in digits or Chinese numerals; none when the name holds no such number.
    static std::optional<QString> renumberedName(const QString& name, qint64 number, bool isChinese);

    // Renumbering: sortIndex = i, the number replaced where there is one (with version + 1, even
    // when the name comes out the same), updateTime one over the stored value.
    static QList<WriteChapterDao::OrderChange> renumberChapters(const QList<WriteChapterBox>& inOrder, bool isChinese);
    static QList<WriteJuanDao::OrderChange> renumberJuans(const QList<WriteJuanBox>& inOrder, bool isChinese);

    // A saved drag order: every row takes sortIndex = i and updateTime = now; chapters also
    // version + 1 (outline rows keep their version: bumpVersion false).
    static QList<WriteChapterDao::OrderChange> reorderChapters(const QList<WriteChapterBox>& inOrder, qint64 now,
                                                               bool bumpVersion = true);
    static QList<WriteJuanDao::OrderChange> reorderJuans(const QList<WriteJuanBox>& inOrder, qint64 now);

    // Listed rows take the fields that the changes stored (name, sortIndex, updateTime, and a
    // chapter's version); rows not among them stay as they are.
    static void takeStored(QList<WriteChapterBox>& rows, const QList<WriteChapterBox>& stored);
    static void takeStored(QList<WriteJuanBox>& rows, const QList<WriteJuanBox>& stored);
};
