// The JSON forms of the synced record types: every one round-trips, and the keys, defaults and
// required keys follow each type's table.
#include "app/database/tables/auto_replace_box.h"
#include "app/database/tables/bg_color_box.h"
#include "app/database/tables/card_box.h"
#include "app/database/tables/card_type_box.h"
#include "app/database/tables/fast_edit_char_box.h"
#include "app/database/tables/fast_edit_words_box.h"
#include "app/database/tables/fast_edit_words_box_of_book.h"
#include "app/database/tables/fu_bi_box.h"
#include "app/database/tables/mind_map_box.h"
#include "app/database/tables/mind_map_node_box.h"
#include "app/database/tables/mind_map_type_box.h"
#include "app/database/tables/note_box.h"
#include "app/database/tables/record_json.h"
#include "app/database/tables/relation_box.h"
#include "app/database/tables/relation_link_box.h"
#include "app/database/tables/relation_node_box.h"
#include "app/database/tables/text_color_box.h"
#include "app/database/tables/time_line_box.h"
#include "app/database/tables/time_line_event_box.h"
#include "app/database/tables/time_line_type_box.h"
#include "app/database/tables/toolbar_box.h"
#include "app/database/tables/web_helper_box.h"
#include "app/database/tables/write_book_box.h"
#include "app/database/tables/write_chapter_box.h"
#include "app/database/tables/write_day_record_box.h"
#include "app/database/tables/write_juan_box.h"
#include "app/database/tables/write_min_gan_word_box.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace record_json_forms_test {

using platform::objectstore::Value;

// Malformed text gives an empty object instead of an error, so a typing mistake in a JSON literal
// shows up here as missing required keys.
QJsonObject parse(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

// Every stored field set to a value of its own (ids above 2^53, negative numbers, Chinese text);
// nullable fields null when `withNulls`.
template <class R>
R filled(bool withNulls)
{
    R record{};
    int i = 0;
    for (const auto& field : R::binding().fields) {
        ++i;
        Value v;
        // The index tells which kind of member the field is bound to: 0 and 3 take a number, 1 a
        // bool and the rest text.
        switch (field.member.index()) {
        case 0:
        // Above 2^53 a double no longer holds each whole number, so a detour through one could be
        // noticed. Field 1 gets 2^53 + 7; each third field is shifted down by 2^54, so field 3
        // gets -2^53 + 21.
        case 3: v = (qint64(1) << 53) + i * 7 - (i % 3 == 0 ? (qint64(1) << 54) : 0); break;
        case 1: v = i % 2 == 0; break;
        // The quotes and the line break must be escaped in JSON, and the number keeps the texts of
        // two fields apart, so swapped keys are noticed.
        default: v = QStringLiteral("值%1 \"q\"\n中文").arg(i); break;
        }
        // A null is put only where the field allows it; the others keep their value even when
        // nulls are asked for.
        if (withNulls && field.nullable())
            v = Value();
        field.set(record, v);
    }
    return record;
}

// Has no state of its own; it exists so that the typed tests below run once for each type in the
// list.
template <class R>
class RecordJsonFormTest : public ::testing::Test {};

using SyncedTypes = ::testing::Types<FastEditCharBox, FastEditWordsBox, ToolbarBox, WebHelperBox, WriteBookBox,
                                     WriteChapterBox, WriteJuanBox, WriteMinGanWordBox, WriteDayRecordBox,
                                     FastEditWordsBoxOfBook, NoteBox, FuBiBox, BgColorBox, TextColorBox, CardBox,
                                     CardTypeBox, TimeLineBox, TimeLineEventBox, TimeLineTypeBox, RelationBox,
                                     RelationLinkBox, RelationNodeBox, AutoReplaceBox, MindMapBox, MindMapNodeBox,
                                     MindMapTypeBox>;
// A record type that is missing from SyncedTypes is not covered by these tests, so a new synced
// type has to be added there.
TYPED_TEST_SUITE(RecordJsonFormTest, SyncedTypes);

TYPED_TEST(RecordJsonFormTest, WriteThenReadGivesTheSameStoredFields)
{
    for (bool withNulls : {false, true}) {
        const TypeParam original = filled<TypeParam>(withNulls);
        const auto written = RecordJson::toJson(original);
        // Goes through the JSON bytes and not just through an object in memory, so escaping and
        // large numbers are tested too.
        const auto back = RecordJson::fromJson<TypeParam>(parse(written.toJson()));
        ASSERT_TRUE(back.ok()) << back.error().toStdString();
        for (const auto& field : TypeParam::binding().fields) {
            Value expected = field.get(original);
            // Three book keys read an absent or null value as 0.
            if (std::holds_alternative<std::monostate>(expected)
                && field.json.kind == platform::objectstore::JsonDefault::Kind::Value)
                expected = field.json.value;
            // Compares field by field through the binding, which names the field that differs.
            EXPECT_EQ(field.get(*back), expected) << field.name << (withNulls ? " (nulls)" : "");
        }
    }
}

// A number-or-null key with a default of its own (WriteBookBox.lastFixRightId) that read "abc"
// as null was written back as null and read the next time as 0: a backup and restore changed the
// record. Whatever a backup holds, the second write of it equals the first.
TYPED_TEST(RecordJsonFormTest, ValuesThatReadAsNullStayTheSameThroughWriteReadWrite)
{
    for (bool withNulls : {false, true}) {
        SCOPED_TRACE(withNulls ? "nulls" : "values");
        QJsonObject object = parse(RecordJson::toJson(filled<TypeParam>(withNulls)).toJson());
        for (const auto& field : TypeParam::binding().fields) {
            // Relies on Kind listing its values in the order of the member alternatives, because
            // the index is compared with the enum's number; reordering one without the other would
            // pick the wrong fields.
            if (field.member.index() == int(RecordJson::Kind::DecimalTextOrNull))
                object.insert(QLatin1String(field.name), QStringLiteral("abc"));
            else if (field.member.index() == int(RecordJson::Kind::TextOrNull))
                object.insert(QLatin1String(field.name), QJsonArray{1});
        }
        const auto first = RecordJson::fromJson<TypeParam>(object);
        ASSERT_TRUE(first.ok()) << first.error().toStdString();
        const QByteArray written = RecordJson::toJson(*first).toJson();
        const auto second = RecordJson::fromJson<TypeParam>(parse(written));
        ASSERT_TRUE(second.ok()) << second.error().toStdString();
        // Compares the bytes of the second and third forms, so a null that turned into 0 on the
        // way would show up.
        EXPECT_EQ(RecordJson::toJson(*second).toJson(), written);
    }
}

TYPED_TEST(RecordJsonFormTest, WritesEveryStoredFieldAsAKeyInDeclarationOrder)
{
    // Filled with nulls to show that a null field is still written as a key and not dropped.
    const auto written = RecordJson::toJson(filled<TypeParam>(true));
    QStringList names;
    for (const auto& field : TypeParam::binding().fields)
        names << QString::fromLatin1(field.name);
    // The keys are taken from the written form itself. A QJsonObject sorts its keys, so after
    // parsing the declaration order would be lost.
    EXPECT_EQ(written.keys(), names);
}

TYPED_TEST(RecordJsonFormTest, EveryRequiredKeyFailsTheRecordWhenAbsentOrNull)
{
    const QJsonObject complete = parse(RecordJson::toJson(filled<TypeParam>(false)).toJson());
    for (const auto& field : TypeParam::binding().fields) {
        QJsonObject withNull = complete;
        // A default QJsonValue is null, so the key stays present with a null, unlike the removed
        // key below. The two must be treated alike: both fail a required field, and both are
        // accepted for the others.
        withNull.insert(QLatin1String(field.name), QJsonValue());
        QJsonObject without = complete;
        without.remove(QLatin1String(field.name));
        EXPECT_EQ(RecordJson::fromJson<TypeParam>(withNull).ok(), !field.isJsonRequired()) << field.name;
        EXPECT_EQ(RecordJson::fromJson<TypeParam>(without).ok(), !field.isJsonRequired()) << field.name;
    }
}

// Keeps the order of the table, so the lists it is compared with must follow the declaration order
// as well.
QStringList requiredKeys(const auto& fields)
{
    QStringList out;
    for (const auto& f : fields) {
        if (f.isJsonRequired())
            out << QString::fromLatin1(f.name);
    }
    return out;
}

TEST(RecordJsonForms, RequiredKeysOfEachTable)
{
    // The typed test above takes isJsonRequired from the table and cannot notice when the table
    // itself changes. These lists are written by hand for that reason: making a field required or
    // optional fails here.
    const QStringList idTimes{"id", "createTime", "updateTime"};
    EXPECT_EQ(requiredKeys(FastEditCharBox::binding().fields), (idTimes + QStringList{"value"}));
    EXPECT_EQ(requiredKeys(ToolbarBox::binding().fields), (idTimes + QStringList{"name", "code"}));
    EXPECT_EQ(requiredKeys(WriteBookBox::binding().fields), (idTimes + QStringList{"name", "pid", "isType"}));
    EXPECT_EQ(requiredKeys(WriteChapterBox::binding().fields),
              (idTimes + QStringList{"bookId", "juanId", "name", "content"}));
    EXPECT_EQ(requiredKeys(WriteDayRecordBox::binding().fields), (idTimes + QStringList{"date"}));
    EXPECT_EQ(requiredKeys(NoteBox::binding().fields), (QStringList{"id", "content"}));
    EXPECT_EQ(requiredKeys(FuBiBox::binding().fields),
              (QStringList{"id", "chapterId", "bookId", "title", "content", "relativeContent", "relativeRegular",
                           "updateTime", "createTime", "sortIndex", "isDone"}));
    EXPECT_EQ(requiredKeys(CardBox::binding().fields),
              (QStringList{"id", "name", "colorValue", "isHighlight", "bookId", "sortIndex", "createTime",
                           "updateTime", "typeId"}));
    EXPECT_EQ(requiredKeys(TimeLineEventBox::binding().fields),
              (QStringList{"id", "events", "isRight", "timeLineId", "bookId", "sortIndex", "createTime",
                           "updateTime"}));
    EXPECT_EQ(requiredKeys(RelationNodeBox::binding().fields),
              (QStringList{"id", "name", "dx", "dy", "relationId", "createTime", "updateTime"}));
    EXPECT_EQ(requiredKeys(AutoReplaceBox::binding().fields), (idTimes + QStringList{"contentA", "contentB"}));
    EXPECT_EQ(requiredKeys(MindMapNodeBox::binding().fields),
              (QStringList{"id", "mapId", "pid", "content", "createTime", "updateTime"}));
    EXPECT_EQ(requiredKeys(MindMapTypeBox::binding().fields),
              (QStringList{"id", "name", "bookId", "createTime", "updateTime"}));
}

TEST(RecordJsonForms, BookKeysAndTheirDefaults)
{
    // Holds exactly the six required keys of a book, so whatever else is read from it comes from a
    // default.
    const QByteArray minimal = R"({"id":1,"createTime":2,"updateTime":3,"name":"书","pid":0,"isType":false})";
    const auto book = RecordJson::fromJson<WriteBookBox>(parse(minimal));
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    EXPECT_FALSE(book->hideJuan);
    // Two kinds of default meet here: the ids of the last used panels become 0 when absent, while
    // lastAddJuanNum stays null.
    EXPECT_EQ(book->lastFloatingId, 0);
    EXPECT_EQ(book->lastFixLeftId, 0);
    EXPECT_EQ(book->lastAddJuanNum, std::nullopt);
    EXPECT_EQ(book->author, std::nullopt);

    QJsonObject o = parse(minimal);
    // Keys that are present with a null must end up the same as the absent ones above.
    o.insert("lastFloatingId", QJsonValue());
    o.insert("lastAddJuanNum", QJsonValue());
    o.insert("lastFixRightId", QStringLiteral("not a number"));
    const auto nulls = RecordJson::fromJson<WriteBookBox>(o);
    ASSERT_TRUE(nulls.ok());
    EXPECT_EQ(nulls->lastFloatingId, 0);
    EXPECT_EQ(nulls->lastAddJuanNum, std::nullopt);
    EXPECT_EQ(nulls->lastFixRightId, 0) << "a value that reads as null takes the default, as a null does";

    // isType has no default, so without it the whole record is refused and not read as false.
    o.remove("isType");
    EXPECT_FALSE(RecordJson::fromJson<WriteBookBox>(o).ok());
}

TEST(RecordJsonForms, TimeLineDecimalTextKeysReadLeniently)
{
    // A number may come as text or as a plain number. A fraction is cut, so 12.9 gives 12, and
    // true gives 1, but "12a" gives null and not the 12 it starts with.
    const std::pair<const char*, std::optional<qint64>> cases[] = {
        {R"("12")", 12}, {"12", 12}, {"12.9", 12}, {"true", 1}, {R"("12a")", std::nullopt}, {"null", std::nullopt},
    };
    for (const auto& [json, expected] : cases) {
        const QByteArray text = QByteArray(R"({"id":1,"name":"t","isDesc":0,"typeId":1,"bookId":1,"sortIndex":0,)"
                                           R"("createTime":1,"updateTime":1,"chapterId":)") + json + "}";
        const auto t = RecordJson::fromJson<TimeLineBox>(parse(text));
        // A chapterId that cannot be read costs only that field; the record itself is still
        // accepted.
        ASSERT_TRUE(t.ok()) << json;
        EXPECT_EQ(t->chapterId, expected) << json;
        EXPECT_EQ(t->header, std::nullopt);
        EXPECT_TRUE(RecordJson::toJson(*t).toJson().contains(R"("header":null)"));
    }
}

TEST(RecordJsonForms, OwnDefaultsOfSomeTypes)
{
    const auto node = RecordJson::fromJson<RelationNodeBox>(
        parse(R"({"id":1,"name":"甲","dx":3,"dy":4,"relationId":9,"createTime":1,"updateTime":1})"));
    ASSERT_TRUE(node.ok());
    // An absent showBg means shown, so the default is 1 and not the usual 0.
    EXPECT_EQ(node->showBg, 1);

    const auto mindNode = RecordJson::fromJson<MindMapNodeBox>(
        parse(R"({"id":1,"mapId":2,"pid":0,"content":"根","createTime":1,"updateTime":1})"));
    ASSERT_TRUE(mindNode.ok());
    EXPECT_EQ(mindNode->direction, QStringLiteral("right"));

    // Unlike most types here, a note does not need its times; absent ones become 0 instead of
    // failing the record.
    const auto note = RecordJson::fromJson<NoteBox>(parse(R"({"id":1,"content":"灵感"})"));
    ASSERT_TRUE(note.ok());
    EXPECT_EQ(note->createTime, 0);
    EXPECT_EQ(note->updateTime, 0);

    const auto rule = RecordJson::fromJson<AutoReplaceBox>(
        parse(R"({"id":1,"createTime":1,"updateTime":1,"contentA":"a","contentB":"b"})"));
    ASSERT_TRUE(rule.ok());
    EXPECT_EQ(rule->remark, QString(""));
    // A rule without the key is switched on, where a plain bool default would leave it off.
    EXPECT_TRUE(rule->enable);

    const auto juan = RecordJson::fromJson<WriteJuanBox>(
        parse(R"({"id":1,"createTime":1,"updateTime":1,"bookId":1,"name":"卷"})"));
    ASSERT_TRUE(juan.ok());
    // A volume read without the key is folded, whereas one added through WriteJuanDao::addJuan
    // starts unfolded.
    EXPECT_FALSE(juan->expand);
}

TEST(RecordJsonForms, StrictKindsRejectOtherJsonTypes)
{
    const QByteArray base = R"({"id":1,"createTime":1,"updateTime":1,"name":"n","url":"u","sortIndex":0,"enable":true})";
    ASSERT_TRUE(RecordJson::fromJson<WebHelperBox>(parse(base)).ok());
    // Replaces one key of the valid record at a time, so a refusal can only come from that value.
    auto with = [&](const char* key, const QJsonValue& v) {
        QJsonObject o = parse(base);
        o.insert(QLatin1String(key), v);
        return RecordJson::fromJson<WebHelperBox>(o);
    };
    // These kinds do not convert: a number as text is refused for the id, although the chapterId
    // of a timeline accepts it, and 1 does not count as true.
    EXPECT_FALSE(with("id", QStringLiteral("1")).ok());
    EXPECT_FALSE(with("enable", 1).ok());
    EXPECT_FALSE(with("url", 5).ok());
    // The exception is a fraction in a whole-number key, which is accepted and cut to 3, not
    // rounded to 4.
    const auto fraction = with("sortIndex", 3.7);
    ASSERT_TRUE(fraction.ok());
    EXPECT_EQ(fraction->sortIndex, 3);
}

} // namespace record_json_forms_test
