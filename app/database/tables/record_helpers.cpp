/*
 * Derives display values from records and builds fresh copies of them. The getCount overloads
 * funnel into one three-argument countText, the cover path passes through safeBaseName before it
 * meets a folder, and colours go through one hex parser with a fallback chosen per use. The copyTo
 * overloads fill a default record member by member, so a member they don't name keeps its default.
 * Marks are located by pattern first and by literal text second.
 */
#include "app/database/tables/record_helpers.h"

#include "app/extention/extension.h"
#include "app/utils/tools_clock.h"
#include "app/utils/tools_util.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/str_util.h"

#include <QByteArray>

namespace record_helpers {

constexpr qsizetype kPreviewLength = WriteChapterBox::kPreviewLength;

// With 1200 characters and 950 words, showType 1 gives "1200字"; 0, 2 or another value gives
// "950字".
QString countText(qint64 charCount, qint64 textCount, qint64 showType)
{
    return QString::number(showType == 1 ? charCount : textCount) + QStringLiteral("字");
}

// Reads the preference on every call, so a changed setting shows at the next call.
QString countText(qint64 charCount, qint64 textCount)
{
    return countText(charCount, textCount, WriteSpUtil::getTextCountShowType());
}

QStringList splitBars(const std::optional<QString>& text)
{
    // Splitting an empty text with KeepEmptyParts would yield one empty piece, which a list would
    // show as a blank entry. "a||b" gives "a", "" and "b".
    if (!text || text->isEmpty())
        return {};
    return text->split(u'|', Qt::KeepEmptyParts);
}

// A file name that stays inside the folder it is joined to; empty when none is left.
QString safeBaseName(const QString& name)
{
    // Taking the file name removes folders, but "." and ".." survive that step and would name the
    // folder itself or its parent once joined.
    const QString base = StringExt::fileName(name);
    return base == QLatin1String(".") || base == QLatin1String("..") ? QString() : base;
}

} // namespace record_helpers

using namespace record_helpers;

namespace RecordHelpers {

QString getCount(const WriteBookBox& book)
{
    return countText(book.charCount, book.textCount);
}

QString getCount(const WriteJuanBox& juan)
{
    return countText(juan.charCount, juan.textCount);
}

QString getCount(const WriteChapterBox& chapter)
{
    return countText(chapter.charCount, chapter.textCount);
}

QString getCount(const WriteChapterBox& chapter, qint64 showType)
{
    return countText(chapter.charCount, chapter.textCount, showType);
}

QString getPreview(const WriteChapterBox& chapter)
{
    return chapter.content.left(kPreviewLength);
}

QString getPreviewSearch(const WriteChapterBox& chapter, const QString& word)
{
    // The search is case-sensitive. An empty word is found at 0 and so gives the plain start of
    // the content.
    const qsizetype i = chapter.content.indexOf(word);
    if (i < 0)
        return chapter.content;
    // For a word at 50 in a content of 1000 units this takes units 50 to 249; with the dots in
    // front the result is 203 units long.
    const QString piece = chapter.content.mid(i, kPreviewLength);
    return i == 0 ? piece : QStringLiteral("...") + piece;
}

// Takes the book by non-const reference because a phone path is shortened in the caller's record;
// saving that change is left to the caller.
QString getBgPicUrl(WriteBookBox& book, const QString& folder)
{
    if (book.picUrl && !book.picUrl->isEmpty()) {
        // "/storage/emulated/0/pics/a.png" becomes "a.png". The matched text itself holds a slash,
        // so lastIndexOf finds one here.
        if (book.picUrl->contains(QLatin1String("storage/emulated")))
            book.picUrl = book.picUrl->mid(book.picUrl->lastIndexOf(u'/') + 1);
        const QString name = safeBaseName(*book.picUrl);
        // A picUrl that is set but leaves no usable name gives "" and does not fall through to the
        // default cover below.
        return name.isEmpty() ? QString() : folder + name;
    }
    const QString def = safeBaseName(WriteSpUtil::getDefBgPic());
    return def.isEmpty() ? QString() : folder + def;
}

QColor toColor(const TextColorBox& color)
{
    return Tools::hexToColor(color.colorString, QColor::fromRgba(0xFFFFFFFF));
}

QColor toColor(const BgColorBox& color)
{
    return Tools::hexToColor(color.colorString, QColor::fromRgba(0xFFFFFFFF));
}

QColor toTextColor(const RelationNodeBox& node)
{
    // A null text colour is passed as an empty text, with opaque white as the fallback.
    return Tools::hexToColor(node.textColor.value_or(QString()), QColor::fromRgba(0xFFFFFFFF));
}

QColor toBgColor(const RelationNodeBox& node)
{
    // The fallback here is an opaque blue, unlike the white for text, so a node with neither
    // colour stored still gets two distinct ones.
    return Tools::hexToColor(node.bgColor.value_or(QString()), QColor::fromRgba(0xFF2196F3));
}

QPointF position(const RelationNodeBox& node)
{
    return QPointF(double(node.dx), double(node.dy));
}

QList<CardAttrEntity> attrs(const CardBox& card)
{
    return CardAttrEntity::parse(card.customAttrs.value_or(QString()));
}

QStringList alias(const CardBox& card)
{
    return splitBars(card.aliasName);
}

QStringList tags(const CardBox& card)
{
    return splitBars(card.labels);
}

// A member added to CardBox must be added here too, or copies silently lose it. The sort index is
// kept, so the copy ties with its source when sorted by it.
CardBox copyTo(const CardBox& card)
{
    CardBox c;
    c.id = ToolsClock::nanoTime();
    c.name = card.name;
    c.remark = card.remark;
    c.labels = card.labels;
    c.colorString = card.colorString;
    c.customAttrs = card.customAttrs;
    c.aliasName = card.aliasName;
    c.colorValue = card.colorValue;
    c.isHighlight = card.isHighlight;
    c.bookId = card.bookId;
    c.sortIndex = card.sortIndex;
    // The clock is read once per line, so the two times of a new copy can differ slightly; don't
    // test them for equality.
    c.createTime = ToolsClock::currentTimeMillis();
    c.updateTime = ToolsClock::currentTimeMillis();
    c.typeId = card.typeId;
    // Set to 0 whatever the source holds, so a copy of a deleted card is not itself marked
    // deleted.
    c.isDelete = 0;
    return c;
}

TimeLineEventBox copyTo(const TimeLineEventBox& event)
{
    TimeLineEventBox e;
    e.id = ToolsClock::nanoTime();
    e.events = event.events;
    e.showTime = event.showTime;
    e.address = event.address;
    e.remark = event.remark;
    e.isRight = event.isRight;
    e.bgColorString = event.bgColorString;
    e.bgColorValue = event.bgColorValue;
    e.textColorString = std::nullopt; // the text colour is not copied
    e.textColorValue = 0;
    // The copy still belongs to the source's timeline; when a whole timeline is copied, the caller
    // has to put the new timeline's id here.
    e.timeLineId = event.timeLineId;
    e.bookId = event.bookId;
    e.sortIndex = event.sortIndex;
    e.createTime = ToolsClock::currentTimeMillis();
    e.updateTime = ToolsClock::currentTimeMillis();
    e.isDelete = 0;
    return e;
}

// Copies the timeline record alone. Its links to chapter, juan, card and book stay the same, and
// its events are copied separately by the overload above.
TimeLineBox copyTo(const TimeLineBox& timeLine, const QString& name, const std::optional<QString>& remark)
{
    TimeLineBox t;
    t.id = ToolsClock::nanoTime();
    t.name = name;
    t.remark = remark;
    t.isDesc = timeLine.isDesc;
    t.typeId = timeLine.typeId;
    t.chapterId = timeLine.chapterId;
    t.juanId = timeLine.juanId;
    t.cardId = timeLine.cardId;
    t.bookId = timeLine.bookId;
    t.sortIndex = timeLine.sortIndex;
    t.createTime = ToolsClock::currentTimeMillis();
    t.updateTime = ToolsClock::currentTimeMillis();
    t.isDelete = 0;
    return t; // header and footer stay null
}

MindMapBox copyTo(const MindMapBox& map, const QString& title, const std::optional<QString>& remark)
{
    MindMapBox m;
    m.id = ToolsClock::nanoTime();
    m.typeId = map.typeId;
    m.title = title;
    m.remark = remark;
    // Still the id of the source map's root node. Once the nodes are copied under new ids, the
    // caller has to replace it with the id of the copied root.
    m.rootNodeId = map.rootNodeId;
    m.bookId = map.bookId;
    m.createTime = ToolsClock::currentTimeMillis();
    m.updateTime = ToolsClock::currentTimeMillis();
    m.isDelete = 0;
    m.sortIndex = map.sortIndex;
    return m;
}

// Nodes and links refer to their graph by relationId, so they stay with the source until the
// caller copies them as well.
RelationBox copyTo(const RelationBox& relation, const QString& name)
{
    RelationBox r;
    // From the one id allocator like every other new record: two copies made within the same
    // millisecond must not share an id.
    r.id = ToolsClock::nanoTime();
    r.name = name;
    r.remark = relation.remark;
    r.bookId = relation.bookId;
    r.typeId = relation.typeId;
    r.canvasDx = relation.canvasDx;
    r.canvasDy = relation.canvasDy;
    r.sortIndex = relation.sortIndex;
    r.createTime = ToolsClock::currentTimeMillis();
    r.updateTime = ToolsClock::currentTimeMillis();
    r.isDelete = 0;
    return r;
}

// The caller supplies the ids because a copied tree must be linked anew: if node 2 was copied as
// 102, its child 5 is copied with a new id and pid 102, not 2.
MindMapNodeBox copyTo(const MindMapNodeBox& node, qint64 id, qint64 pid, qint64 mapId)
{
    MindMapNodeBox n;
    n.id = id;
    n.mapId = mapId;
    n.pid = pid;
    n.content = node.content;
    n.textColor = node.textColor;
    n.bgColor = node.bgColor;
    n.borderColor = node.borderColor;
    n.lineColor = node.lineColor;
    n.fontSize = node.fontSize;
    n.isBold = node.isBold;
    n.direction = node.direction;
    n.bookId = node.bookId;
    n.sortIndex = node.sortIndex;
    n.createTime = ToolsClock::currentTimeMillis();
    n.updateTime = ToolsClock::currentTimeMillis();
    n.isDelete = 0;
    // The copy feature walks the source's subtree through the copy's children.
    n.children = node.children;
    return n;
}

QRegularExpression markPattern(const FuBiBox& mark)
{
    return QRegularExpression(Tools::getRegularFromContent(mark.relativeContent),
                              QRegularExpression::DotMatchesEverythingOption);
}

// Start and length count UTF-16 code units, as QString positions do.
std::optional<MarkRange> findMark(const FuBiBox& mark, const QString& text)
{
    const QRegularExpression pattern = markPattern(mark);
    // An invalid pattern skips this block and goes straight to the literal search. With a valid
    // pattern and valid text, a failed match is final.
    if (pattern.isValid()) {
        const QRegularExpressionMatch match = pattern.match(text);
        if (match.hasMatch())
            return MarkRange{match.capturedStart(), match.capturedLength()};
        // The engine matches no text holding a lone surrogate; the literal search below still can.
        if (text.isValidUtf16())
            return std::nullopt;
    }
    const QString passage = mark.relativeContent.trimmed();
    // indexOf finds an empty passage at 0, which would report a mark of length 0, so an empty
    // passage counts as not found.
    const qsizetype at = passage.isEmpty() ? -1 : text.indexOf(passage);
    if (at < 0)
        return std::nullopt;
    // The length is that of the trimmed passage: here " ab " in "xxab" gives start 2 and length 2.
    return MarkRange{at, passage.size()};
}

std::optional<QString> getMindGanWord(const WriteMinGanWordBox& word)
{
    // The result may hold no value, so callers must test it before use.
    return StrUtil::decodeBase64Utf8(word.value);
}

} // namespace RecordHelpers
