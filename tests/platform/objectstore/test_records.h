/*
 * Supplies store tests with record types, two models and a store that is ready to use. Each record
 * type builds its binding once, on first use, and the models collect the entity parts of those
 * bindings. The fixture opens a store in a temporary folder before the test body runs, and
 * reopen() can then open that same folder with another model.
 */
#pragma once
// Small record types for the object store's tests. `OldNote` is the same entity as `Note` as an
// older program wrote it: it has property 5 (retired since) and lacks properties 7 and 8.
#include "platform/objectstore/box.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace objectstore_test {

using namespace platform::objectstore;
using platform::Status;

struct Note {
    qint64 id = 0;
    QString title;
    std::optional<QString> remark;
    qint64 count = 0;
    std::optional<qint64> link;
    bool flag = true; // the constructor default; a stored row without it reads false
    qint64 rank = 0;
    QString shownName = QStringLiteral("unset"); // in memory only

    static const EntityBinding<Note>& binding()
    {
        // The numbers 8 and 1108 repeat the id and uid of rank, the last property. Id 5 is skipped
        // rather than given to link, so a row written through OldNote cannot have its oldField
        // read as something else.
        static const EntityBinding<Note> b = makeBinding<Note>(1, 1001, "Note", 8, 1108,
            {{"id", 1, 1101, &Note::id},
             {"title", 2, 1102, &Note::title},
             {"remark", 3, 1103, &Note::remark},
             {"count", 4, 1104, &Note::count},
             {"link", 6, 1106, &Note::link},
             {"flag", 7, 1107, &Note::flag},
             {"rank", 8, 1108, &Note::rank}});
        return b;
    }
};

// shownName has no entry here because the binding leaves it out as well.
struct Note_ {
    static constexpr LongProperty<Note> id{&Note::id};
    static constexpr StringProperty<Note> title{&Note::title};
    static constexpr StringProperty<Note> remark{&Note::remark};
    static constexpr LongProperty<Note> count{&Note::count};
    static constexpr LongProperty<Note> link{&Note::link};
    static constexpr BoolProperty<Note> flag{&Note::flag};
    static constexpr LongProperty<Note> rank{&Note::rank};
};

struct OldNote {
    qint64 id = 0;
    QString title;
    std::optional<QString> remark;
    qint64 count = 0;
    QString oldField;
    std::optional<qint64> link;

    static const EntityBinding<OldNote>& binding()
    {
        // Entity id 1 and uid 1001 must equal those in Note's binding, since they make both types
        // one entity.
        static const EntityBinding<OldNote> b = makeBinding<OldNote>(1, 1001, "Note", 6, 1106,
            {{"id", 1, 1101, &OldNote::id},
             {"title", 2, 1102, &OldNote::title},
             {"remark", 3, 1103, &OldNote::remark},
             {"count", 4, 1104, &OldNote::count},
             {"oldField", 5, 1105, &OldNote::oldField},
             {"link", 6, 1106, &OldNote::link}});
        return b;
    }
};

struct Tag {
    qint64 id = 0;
    QString name;

    static const EntityBinding<Tag>& binding()
    {
        static const EntityBinding<Tag> b =
            makeBinding<Tag>(2, 2001, "Tag", 2, 2102, {{"id", 1, 2101, &Tag::id}, {"name", 2, 2102, &Tag::name}});
        return b;
    }
};

inline Model currentModel()
{
    Model m;
    m.entities = {Note::binding().entity, Tag::binding().entity};
    // These two repeat the id and uid of Tag, the highest entity in the list, and must follow when
    // an entity is added.
    m.lastEntityId = 2;
    m.lastEntityUid = 2001;
    return m;
}

inline Model oldModel()
{
    Model m;
    m.entities = {OldNote::binding().entity};
    m.lastEntityId = 1;
    m.lastEntityUid = 1001;
    return m;
}

// A temporary data folder and a store opened in it with the current model.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override { reopen(); }

    void reopen(const Model& model = currentModel())
    {
        // The old store is released first, so that two stores are not open on one folder. If the
        // open then fails, store stays null.
        store.reset();
        auto opened = Store::open(folder(), model);
        ASSERT_TRUE(opened.ok()) << opened.error().toStdString();
        store = std::move(opened).value();
    }
    QString folder() const { return dir.path() + QStringLiteral("/pennova-writer"); }
    Box<Note> notes() { return store->box<Note>(); }

    // Declared before store, so it is destroyed after it and the folder outlives the open store.
    QTemporaryDir dir;
    std::unique_ptr<Store> store;
};

inline Note makeNote(qint64 id, const QString& title, qint64 count = 0)
{
    Note n;
    n.id = id;
    n.title = title;
    n.count = count;
    return n;
}

} // namespace objectstore_test
