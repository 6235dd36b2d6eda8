#pragma once
// The open editor's four panes for tests: each holds a copy of a chapter record with its own text,
// takes the stored fields of every chapter change the store announces, as the editor does, and
// saves its copy when it lets a chapter go, so a test sees what a pane would write back (a chapter
// deleted for good is not written back). Install it as the tree's panes lookup.
#include "app/database/db_manager/chapter_change_notifier.h"
#include "app/database/db_manager/open_chapter_panes.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/tables/write_chapter_box.h"

#include <QList>
#include <map>
#include <optional>

class FakeOpenChapterPanes : public OpenChapterPanes {
public:
    FakeOpenChapterPanes()
    {
        QObject::connect(&ChapterChangeNotifier::instance(), &ChapterChangeNotifier::chaptersChanged, &_listening,
                         [this](const ChapterChanges& changes) { takeStoredFields(changes.stored); });
    }

    std::map<Pane, std::optional<WriteChapterBox>> copies;
    QList<qint64> letGoIds;
    int saves = 0;
    int handOvers = 0;

    // Opens the stored chapter in the pane, with an unsaved text when given.
    void open(Pane pane, qint64 chapterId, std::optional<QString> unsavedText = std::nullopt)
    {
        auto row = WriteChapterDao::getChapterById(chapterId);
        copies[pane] = row.ok() ? row.value() : std::nullopt;
        if (copies[pane] && unsavedText)
            copies[pane]->content = *unsavedText;
    }
    const std::optional<WriteChapterBox>& copy(Pane pane) { return copies[pane]; }

    qint64 chapterIdIn(Pane pane) const override
    {
        auto it = copies.find(pane);
        return it != copies.end() && it->second ? it->second->id : 0;
    }
    platform::Status flushPendingSaves() override
    {
        ++saves;
        for (auto& [pane, copy] : copies) {
            if (copy)
                saveCopy(*copy);
        }
        return platform::Status::success();
    }
    void takeStoredFields(const QList<WriteChapterBox>& stored)
    {
        ++handOvers;
        for (auto& [pane, copy] : copies) {
            if (!copy)
                continue;
            for (const WriteChapterBox& row : stored) {
                if (row.id != copy->id)
                    continue;
                copy->name = row.name;
                copy->sortIndex = row.sortIndex;
                copy->version = row.version;
                copy->updateTime = row.updateTime;
                copy->bookId = row.bookId;
                copy->juanId = row.juanId;
                copy->pid = row.pid;
            }
        }
    }
    void letGo(qint64 chapterId) override
    {
        letGoIds.append(chapterId);
        for (auto& [pane, copy] : copies) {
            if (copy && copy->id == chapterId) {
                saveCopy(*copy);
                copy.reset();
            }
        }
    }

private:
    QObject _listening;
    // As the editor does, a chapter deleted for good is not written back.
    static void saveCopy(WriteChapterBox& copy)
    {
        auto stored = WriteChapterDao::exist(copy.id);
        if (stored.ok() && stored.value())
            platform::ignoreResult(WriteChapterDao::update(&copy), "a test reads the store afterwards");
    }
};
