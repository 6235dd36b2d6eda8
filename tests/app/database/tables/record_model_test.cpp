// The store model of the 32 record types: ids, uids, types, nullability and retired ids.
#include "all_record_types.h"
#include "app/objectbox_model.h"
#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using platform::objectstore::PropertyType;

// These ids, names and totals pin the stored model. Entity ids run from 1 without gaps in the
// order of the list, so inserting a type in the middle would shift the later ones and fail here.
TEST(RecordModel, hasThe32EntitiesInModelOrderWith333Properties)
{
    const auto& model = getObjectBoxModel();
    ASSERT_TRUE(model.validate().ok()) << model.validate().error().toStdString();
    const QStringList names = {
        u"FastEditCharBox"_s, u"FastEditWordsBox"_s, u"ToolbarBox"_s, u"WebHelperBox"_s, u"WriteBookBox"_s,
        u"WriteChapterBox"_s, u"WriteChapterHistoryBox"_s, u"WriteJuanBox"_s, u"WriteMinGanWordBox"_s,
        u"WriteDayRecordBox"_s, u"LocalDeleteRecordBox"_s, u"SearchRecordBox"_s, u"FastEditWordsBoxOfBook"_s,
        u"NoteBox"_s, u"FuBiBox"_s, u"RoleBox"_s, u"RoleItemBox"_s, u"RoleTemplateItemBox"_s, u"BgColorBox"_s,
        u"TextColorBox"_s, u"CardBox"_s, u"CardTypeBox"_s, u"TimeLineBox"_s, u"TimeLineEventBox"_s,
        u"TimeLineTypeBox"_s, u"RelationBox"_s, u"RelationLinkBox"_s, u"RelationNodeBox"_s, u"AutoReplaceBox"_s,
        u"MindMapBox"_s, u"MindMapNodeBox"_s, u"MindMapTypeBox"_s};
    // The size must be asserted before the loop, which indexes both lists up to 31.
    ASSERT_EQ(model.entities.size(), 32);
    int properties = 0;
    for (int i = 0; i < 32; ++i) {
        const auto& e = model.entities[i];
        EXPECT_EQ(e.id, quint32(i + 1));
        EXPECT_EQ(e.name, names[i]);
        properties += int(e.properties.size());
        // Property id 1 carries the flags value 129 in each entity and the remaining properties
        // carry 0.
        for (const auto& p : e.properties)
            EXPECT_EQ(p.flags, p.id == 1 ? 129u : 0u) << e.name.toStdString() << "." << p.name.toStdString();
    }
    EXPECT_EQ(properties, 333);
    EXPECT_EQ(model.lastEntityId, 32u);
    EXPECT_EQ(model.lastEntityUid, 182077675474136797u);
    EXPECT_EQ(model.lastIndexId, 0u);
    EXPECT_EQ(model.lastRelationId, 0u);
}

TEST(RecordModel, nullablePropertiesAreExactlyTheOnesTheSchemaNames)
{
    // Keys have the form entity.property because names such as remark occur in several types.
    // Comparing whole sets fails both for a property that became nullable and for one that stopped
    // being so.
    QSet<QString> nullable;
    for (const auto& e : getObjectBoxModel().entities) {
        for (const auto& p : e.properties) {
            if (p.nullable)
                nullable.insert(e.name + u'.' + p.name);
        }
    }
    // Nullability decides how a missing column value is read. WriteChapterBox.hintText is listed
    // and stays absent, while AutoReplaceBox.remark is not listed and reads as empty text.
    const QSet<QString> expected = {
        u"WriteBookBox.author"_s, u"WriteBookBox.picUrl"_s, u"WriteBookBox.label"_s, u"WriteBookBox.description"_s,
        u"WriteBookBox.lastAddJuanNum"_s, u"WriteBookBox.lastAddChapterNum"_s, u"WriteBookBox.lastFloatingId"_s,
        u"WriteBookBox.lastFixRightId"_s, u"WriteBookBox.lastFixLeftId"_s, u"WriteChapterBox.lastEditedBy"_s,
        u"WriteChapterBox.hintText"_s, u"NoteBox.bgColor"_s, u"FuBiBox.textColor"_s, u"CardBox.remark"_s,
        u"CardBox.labels"_s, u"CardBox.colorString"_s, u"CardBox.customAttrs"_s, u"CardBox.aliasName"_s,
        u"TimeLineBox.remark"_s, u"TimeLineBox.header"_s, u"TimeLineBox.footer"_s, u"TimeLineBox.chapterId"_s,
        u"TimeLineBox.juanId"_s, u"TimeLineBox.cardId"_s, u"TimeLineEventBox.showTime"_s,
        u"TimeLineEventBox.address"_s, u"TimeLineEventBox.remark"_s, u"TimeLineEventBox.bgColorString"_s,
        u"TimeLineEventBox.textColorString"_s, u"RelationBox.remark"_s, u"RelationLinkBox.lineColor"_s,
        u"RelationNodeBox.bgColor"_s, u"RelationNodeBox.textColor"_s, u"MindMapBox.remark"_s,
        u"MindMapNodeBox.textColor"_s, u"MindMapNodeBox.bgColor"_s, u"MindMapNodeBox.borderColor"_s,
        u"MindMapNodeBox.lineColor"_s};
    EXPECT_EQ(nullable, expected);
}

// Two lookups are used here: property(n) searches by property id and gives nullptr for an unused
// one, while properties[n] is the zero-based declaration position.
TEST(RecordModel, retiredPropertyIdsStayUnusedAndTheIdOrderDiffersFromTheDeclarationOrder)
{
    const auto& juan = WriteJuanBox::binding().entity;
    // Id 9 is retired, yet the last id stays 11 and the later ids 10 and 11 keep their numbers.
    // Renumbering them would attach stored values to the wrong property.
    EXPECT_EQ(juan.lastPropertyId, 11u);
    EXPECT_EQ(juan.property(9), nullptr);
    EXPECT_EQ(juan.property(10)->name, u"sortIndex"_s);
    EXPECT_EQ(juan.property(11)->name, u"expand"_s);

    const auto& node = MindMapNodeBox::binding().entity;
    // Here the highest id itself is retired. Sixteen properties remain under a last id of 17, so
    // computing the last id from the remaining properties would give 16 and hand 17 out again.
    EXPECT_EQ(node.lastPropertyId, 17u);
    EXPECT_EQ(node.lastPropertyUid, 6326391387716016120u);
    EXPECT_EQ(node.property(17), nullptr);
    EXPECT_EQ(node.properties.size(), 16);
    EXPECT_EQ(node.properties[7].name, u"lineColor"_s) << "declared eighth, property id 15";
    EXPECT_EQ(node.property(15)->name, u"lineColor"_s);

    const auto& chapter = WriteChapterBox::binding().entity;
    // Index 13 is the fourteenth declared property, but its id is 21.
    EXPECT_EQ(chapter.properties[13].name, u"isMarkdown"_s);
    EXPECT_EQ(chapter.properties[13].id, 21u);

    // The three category types share a stored shape but not their property ids.
    EXPECT_EQ(CardTypeBox::binding().entity.property(4)->name, u"sortIndex"_s);
    // Id 4 is sortIndex in CardTypeBox but createTime here, so ids copied from one category type
    // to another would mix up a sort position and a time.
    EXPECT_EQ(MindMapTypeBox::binding().entity.property(4)->name, u"createTime"_s);
    EXPECT_EQ(MindMapTypeBox::binding().entity.property(6)->name, u"sortIndex"_s);

    const auto& book = WriteBookBox::binding().entity;
    // Types are pinned as well as ids, because a changed type would read existing values
    // differently.
    EXPECT_EQ(book.property(8)->type, PropertyType::String);
    EXPECT_EQ(book.property(12)->type, PropertyType::Bool);
    EXPECT_EQ(book.property(24)->uid, 6536947204944881965u);
    EXPECT_EQ(WriteDayRecordBox::binding().entity.property(19)->type, PropertyType::Long) << "task flags are integers";
}

} // namespace
