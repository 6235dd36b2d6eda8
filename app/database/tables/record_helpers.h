#pragma once
// Small operations that screens use to show or copy a record: count texts, chapter previews,
// cover paths, colours parsed from stored colour texts, card alias and tag lists, the plain text
// of a sensitive word, the copies made by the copy features, and a diagnostic text. None of them
// touches the store; copies come back unsaved. (The effective style of a mind-map node depends on
// the theme and lives beside the mind-map screens.)
#include "app/database/tables/card_box.h"
#include "app/database/tables/fu_bi_box.h"
#include "app/database/tables/mind_map_box.h"
#include "app/database/tables/mind_map_node_box.h"
#include "app/database/tables/relation_box.h"
#include "app/database/tables/relation_node_box.h"
#include "app/database/tables/time_line_box.h"
#include "app/database/tables/time_line_event_box.h"
#include "app/database/tables/bg_color_box.h"
#include "app/database/tables/text_color_box.h"
#include "app/database/tables/write_book_box.h"
#include "app/database/tables/write_chapter_box.h"
#include "app/database/tables/write_juan_box.h"
#include "app/database/tables/write_min_gan_word_box.h"
#include "app/pages/my_book/book_detail/entity/card_attr_entity.h"

#include <QColor>
#include <QPointF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <optional>

namespace RecordHelpers {

// The character or the word count, as the user chose to see counts, followed by "字".
QString getCount(const WriteBookBox& book);
QString getCount(const WriteJuanBox& juan);
QString getCount(const WriteChapterBox& chapter);
// The same by a count display the caller holds (1 characters, anything else words), for lists
// that read the preference once instead of once a row.
QString getCount(const WriteChapterBox& chapter, qint64 showType);

// The first WriteChapterBox::kPreviewLength (200) code units of the chapter's content.
QString getPreview(const WriteChapterBox& chapter);
// 200 code units of the content from the first occurrence of `word` ("..." in front unless it
// is at the start); the whole content when the word does not occur.
QString getPreviewSearch(const WriteChapterBox& chapter, const QString& word);

// The path of the book's cover in `folder` (which ends with a separator), or "" for none. A phone
// path in picUrl is replaced in the record by its bare file name. Only the base name of a stored
// name is joined to the folder, so synced data cannot point outside it.
QString getBgPicUrl(WriteBookBox& book, const QString& folder);

QColor toColor(const TextColorBox& color);
QColor toColor(const BgColorBox& color);
QColor toTextColor(const RelationNodeBox& node);
QColor toBgColor(const RelationNodeBox& node);
QPointF position(const RelationNodeBox& node);

// The card's custom attributes; none for null, blank or unreadable customAttrs.
QList<CardAttrEntity> attrs(const CardBox& card);
// The card's aliases and tags: the text split at every "|", pieces as they are (empty ones kept).
QStringList alias(const CardBox& card);
QStringList tags(const CardBox& card);

// Copies with new ids and times, not stored.
CardBox copyTo(const CardBox& card);
TimeLineEventBox copyTo(const TimeLineEventBox& event);
TimeLineBox copyTo(const TimeLineBox& timeLine, const QString& name, const std::optional<QString>& remark);
MindMapBox copyTo(const MindMapBox& map, const QString& title, const std::optional<QString>& remark);
RelationBox copyTo(const RelationBox& relation, const QString& name);
MindMapNodeBox copyTo(const MindMapNodeBox& node, qint64 id, qint64 pid, qint64 mapId);

// The pattern that finds a mark's text again in its chapter after small edits ("." crossing line
// ends). It is rebuilt from the marked text every time: the stored relativeRegular may come from
// another device through sync and is never compiled as received.
QRegularExpression markPattern(const FuBiBox& mark);
// Where the mark's passage is in `text`: the first match of markPattern, or, when the marked text
// cannot be written as a pattern (it holds a lone surrogate), the first place of the trimmed
// marked text itself. None when it is not found.
struct MarkRange {
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const MarkRange&) const = default;
};
std::optional<MarkRange> findMark(const FuBiBox& mark, const QString& text);

// The plain sensitive word (its value is Base64 of UTF-8); none when the stored value is not
// strict Base64 of valid UTF-8, so a list can skip that word and keep the others.
std::optional<QString> getMindGanWord(const WriteMinGanWordBox& word);

// A diagnostic text: the record type's name and its stored fields in braces. Nothing shows or
// reads it; it is for logs and test failures.
template <class R>
QString toString(const R& record)
{
    const auto& binding = R::binding();
    QStringList parts;
    for (const auto& field : binding.fields) {
        const auto value = field.get(record);
        QString text = QStringLiteral("null");
        if (const auto* i = std::get_if<qint64>(&value))
            text = QString::number(*i);
        else if (const auto* b = std::get_if<bool>(&value))
            text = *b ? QStringLiteral("true") : QStringLiteral("false");
        else if (const auto* s = std::get_if<QString>(&value))
            text = *s;
        parts << QLatin1String(field.name) + QStringLiteral(": ") + text;
    }
    return binding.entity.name + u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

} // namespace RecordHelpers
