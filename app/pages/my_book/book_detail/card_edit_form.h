#pragma once
// What the card form edits, apart from its two text fields: the attributes, aliases and tags, the
// highlight switch and the colour text; filled from a card and stored on save. A form without a
// card creates one in the given book and type, and so does a form on an unsaved template copy
// (under the copy's id); a form on a stored card writes its fields onto the card as stored at the
// save, so that what a merge changed meanwhile in the card's other fields is kept.
#include "app/database/tables/card_box.h"
#include "app/pages/my_book/book_detail/entity/card_attr_entity.h"
#include "platform/core/result.h"

#include <QList>
#include <QStringList>
#include <optional>

class CardEditForm {
public:
    static inline const QString kNameEmpty = QStringLiteral("请输入名称");

    // Empty, highlight off, no colour; or the card's values (a card without colour text takes the
    // accent colour of now).
    void fill(const std::optional<CardBox>& card, qint64 bookId = 0, qint64 typeId = 0, bool asNew = false);

    // The name and remark the card had when filled (the fields start with them).
    QString name;
    QString remark;
    QList<CardAttrEntity> attrs;
    QStringList tags;
    QStringList aliases;
    bool highlight = false;
    // "#" and hex digits; null while no colour was set.
    QString colorText;

    // Replaces or removes the first entry equal to `old` (two equal entries: the first one).
    static void replaceFirst(QStringList& list, const QString& old, const QString& text);
    static void removeFirst(QStringList& list, const QString& old);

    // The colour the dot shows: the colour text, the accent colour when there is none.
    QRgb color() const;
    // "#" and the colour's eight upper-case hex digits (alpha first).
    static QString hexOf(QRgb color);

    // Stores the card with the fields' texts (trimmed); an empty name stores nothing. A stored card
    // gone or trashed meanwhile is refused with CardDao::kCardGone.
    platform::Status save(const QString& nameField, const QString& remarkField);

    const std::optional<CardBox>& card() const { return _card; }

private:
    std::optional<CardBox> _card;
    qint64 _bookId = 0;
    qint64 _typeId = 0;
    bool _asNew = false;
};
