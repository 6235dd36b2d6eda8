#pragma once
// The backup document: one JSON object with four header values, the record lists of the 26 synced
// kinds (soft-deleted rows included) and the exported settings. Written compact, keys in the order
// of the members below; each record as its own JSON form (RecordJson). Read leniently: every key
// is optional and a null list reads like an absent one; the headers go through the lenient
// converters. A list that is not an array, an item that is not an object or a record that its
// reader refuses makes the whole document unreadable, so nothing of it is merged.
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
#include "platform/core/result.h"
#include "platform/json/ordered_json_object.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One exported preference. type: 0 text, 1 boolean ("true"/"false"), 2 and 3 integer, 4 real
// number (shortest text that reads back, always with a point); a null value means "unset".
struct SettingEntity {
    std::optional<QString> key;
    std::optional<qint64> type;
    std::optional<QString> value;

    static constexpr qint64 kText = 0;
    static constexpr qint64 kBool = 1;
    static constexpr qint64 kInt = 2;
    static constexpr qint64 kInt2 = 3;
    static constexpr qint64 kDouble = 4;

    platform::json::OrderedJsonObject toJson() const;
    static SettingEntity fromJson(const QJsonObject& json);

    bool operator==(const SettingEntity&) const = default;
};

template <class R>
using BackupList = std::optional<QList<R>>;

struct BackupEntity {
    std::optional<qint64> backupVersion;
    std::optional<qint64> appVersion;
    std::optional<qint64> settingUpdateTime;
    std::optional<QString> rootFilePath;
    BackupList<WriteBookBox> books;
    BackupList<WriteChapterBox> chapters;
    BackupList<WriteJuanBox> juan;
    BackupList<WriteMinGanWordBox> minGanWords;
    BackupList<FastEditCharBox> fastEditChars;
    BackupList<FastEditWordsBox> fastEditWords;
    BackupList<FastEditWordsBoxOfBook> fastEditWordsOfBook;
    BackupList<WebHelperBox> webHelpers;
    BackupList<ToolbarBox> toolBars;
    BackupList<WriteDayRecordBox> countData;
    BackupList<FuBiBox> fuBi;
    BackupList<CardTypeBox> cardTypes;
    BackupList<CardBox> cards;
    BackupList<TimeLineTypeBox> timelineTypes;
    BackupList<TimeLineBox> timelines;
    BackupList<TimeLineEventBox> timelineEvents;
    BackupList<RelationBox> relations;
    BackupList<RelationNodeBox> relationNodes;
    BackupList<RelationLinkBox> relationLinks;
    BackupList<MindMapBox> minds;
    BackupList<MindMapTypeBox> mindTypes;
    BackupList<MindMapNodeBox> mindNodes;
    BackupList<NoteBox> notes;
    BackupList<TextColorBox> customTextColors;
    BackupList<BgColorBox> customBgColors;
    BackupList<AutoReplaceBox> autoReplaces;
    BackupList<SettingEntity> settings;
    BackupList<SettingEntity> settingIOS;
    BackupList<SettingEntity> settingPC;
    BackupList<SettingEntity> settingAndroid;

    static constexpr qint64 kVersion = 2;

    // The compact JSON text.
    QByteArray toJson() const;
    static platform::Result<BackupEntity> fromJson(const QJsonObject& json);
    // Decodes JSON text first; text that is no JSON object is unreadable.
    static platform::Result<BackupEntity> fromJsonText(const QByteArray& text);

    // Calls f(key, list) for each of the 26 record lists in document order; list is the member.
    template <class Self, class F>
    static void forEachRecordList(Self& self, F&& f)
    {
        f("books", self.books);
        f("chapters", self.chapters);
        f("juan", self.juan);
        f("minGanWords", self.minGanWords);
        f("fastEditChars", self.fastEditChars);
        f("fastEditWords", self.fastEditWords);
        f("fastEditWordsOfBook", self.fastEditWordsOfBook);
        f("webHelpers", self.webHelpers);
        f("toolBars", self.toolBars);
        f("countData", self.countData);
        f("fuBi", self.fuBi);
        f("cardTypes", self.cardTypes);
        f("cards", self.cards);
        f("timelineTypes", self.timelineTypes);
        f("timelines", self.timelines);
        f("timelineEvents", self.timelineEvents);
        f("relations", self.relations);
        f("relationNodes", self.relationNodes);
        f("relationLinks", self.relationLinks);
        f("minds", self.minds);
        f("mindTypes", self.mindTypes);
        f("mindNodes", self.mindNodes);
        f("notes", self.notes);
        f("customTextColors", self.customTextColors);
        f("customBgColors", self.customBgColors);
        f("autoReplaces", self.autoReplaces);
    }
    // The same for the four settings lists.
    template <class Self, class F>
    static void forEachSettingList(Self& self, F&& f)
    {
        f("settings", self.settings);
        f("settingIOS", self.settingIOS);
        f("settingPC", self.settingPC);
        f("settingAndroid", self.settingAndroid);
    }
};
