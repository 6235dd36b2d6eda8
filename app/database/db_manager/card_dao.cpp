#include "app/database/db_manager/card_dao.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/recycle_bin_support.h"
#include "app/database/db_manager/stored_changes.h"
#include "app/database/db_manager/sync_merge_by_id.h"

using platform::Result;
using platform::Status;
using CardQ = CardBox_;
namespace bin = dao::recycle_bin;

namespace card_dao_cpp {

auto liveCards() { return bin::live<CardBox, CardQ>(); }

} // namespace card_dao_cpp


Result<QList<CardBox>> CardDao::getAllCards()
{
    return dao::box<CardBox>().getAll();
}

Result<QList<CardBox>> CardDao::getAllCardsByTypeId(qint64 bookId, qint64 typeId, const QString& searchText)
{
    const auto ofBook = CardQ::bookId.equals(bookId) && card_dao_cpp::liveCards();
    if (bin::applies(searchText)) {
        return bin::inHandOrder<CardBox, CardQ>(
            bin::withText(ofBook, searchText, {CardQ::name, CardQ::remark, CardQ::labels, CardQ::aliasName}));
    }
    return bin::inHandOrder<CardBox, CardQ>(ofBook && CardQ::typeId.equals(typeId));
}

Result<QList<CardBox>> CardDao::getAllCardsByBookId(qint64 bookId, const QString& text)
{
    return bin::inHandOrder<CardBox, CardQ>(
        bin::withText(CardQ::bookId.equals(bookId) && card_dao_cpp::liveCards(), text, {CardQ::name, CardQ::aliasName}));
}

Result<QList<CardBox>> CardDao::getAllCardsByBookIdHighlight(qint64 bookId)
{
    return bin::inHandOrder<CardBox, CardQ>(CardQ::bookId.equals(bookId) && card_dao_cpp::liveCards() && CardQ::isHighlight.equals(1));
}

Result<QList<CardBox>> CardDao::getTrash(const QString& text)
{
    return bin::trashList<CardBox, CardQ>(text, {CardQ::name, CardQ::aliasName});
}

Result<std::optional<CardBox>> CardDao::getCardById(qint64 id)
{
    return dao::box<CardBox>().get(id);
}

Result<qint64> CardDao::countOfType(qint64 typeId)
{
    return dao::box<CardBox>().query(CardQ::typeId.equals(typeId)).count();
}

Result<qint64> CardDao::getCountByCreateTime(qint64 start, qint64 end)
{
    return dao::box<CardBox>().query(CardQ::createTime.between(start, end)).count();
}

Status CardDao::addCard(const std::optional<QString>& aliasName, const std::optional<QString>& customAttrs,
                        qint64 bookId, const std::optional<QString>& colorString, qint64 colorValue,
                        qint64 isHighlight, const std::optional<QString>& labels, const QString& name,
                        const std::optional<QString>& remark, qint64 typeId)
{
    CardBox card;
    card.aliasName = aliasName;
    card.customAttrs = customAttrs;
    card.bookId = bookId;
    card.colorString = colorString;
    card.colorValue = colorValue;
    card.isHighlight = isHighlight;
    card.labels = labels;
    card.name = name;
    card.remark = remark;
    card.typeId = typeId;
    card.isDelete = 0;
    TRY(bin::addAfter<CardBox>(card, CardQ::typeId.equals(typeId)));
    return Status::success();
}

Status CardDao::update(const CardBox& card)
{
    return bin::saveStamped(card);
}

Status CardDao::putAll(QList<CardBox> cards)
{
    return bin::putAllStamped(std::move(cards));
}

Status CardDao::saveOrder(const QList<qint64>& ids)
{
    return dao::saveOrder<CardBox>(ids);
}

Status CardDao::setHighlight(qint64 id, bool on)
{
    return dao::changeStored<CardBox>({id}, [on](CardBox& card, qsizetype) { card.isHighlight = on ? 1 : 0; },
                                      {CardQ::isHighlight});
}

Status CardDao::moveToType(const QList<qint64>& ids, qint64 typeId)
{
    return dao::changeStored<CardBox>(ids, [typeId](CardBox& card, qsizetype) { card.typeId = typeId; },
                                      {CardQ::typeId});
}

Status CardDao::saveForm(const CardBox& edited)
{
    using platform::objectstore::LongProperty;
    using platform::objectstore::StringProperty;
    bool live = false;
    TRY(dao::inTransaction([&]() -> Status {
        LET(stored, getCardById(edited.id));
        live = stored && stored->isDelete == 0;
        if (!live)
            return Status::success();
        return dao::changeStored<CardBox>(
            {edited.id},
            [&edited](CardBox& card, qsizetype) {
                card.name = edited.name;
                card.remark = edited.remark;
                card.labels = edited.labels;
                card.aliasName = edited.aliasName;
                card.customAttrs = edited.customAttrs;
                card.colorString = edited.colorString;
                card.colorValue = edited.colorValue;
                card.isHighlight = edited.isHighlight;
            },
            {CardQ::name, CardQ::remark, CardQ::labels, CardQ::aliasName,
             StringProperty<CardBox>(&CardBox::customAttrs), StringProperty<CardBox>(&CardBox::colorString),
             LongProperty<CardBox>(&CardBox::colorValue), CardQ::isHighlight});
    }));
    if (!live)
        return platform::Error{kCardGone};
    return Status::success();
}

Status CardDao::deleteCard(CardBox card)
{
    QList<CardBox> one{std::move(card)};
    TRY(bin::trash(one));
    dao::stampEditTime();
    return Status::success();
}

Status CardDao::deleteCardForever(const CardBox& card)
{
    return bin::removeWithRecord<CardBox>(card.id);
}

Status CardDao::clearTrash()
{
    return LocalDeleteRecordDao::removeMatching(bin::trashed<CardBox, CardQ>());
}

Status CardDao::deleteOfTypeId(qint64 typeId)
{
    TRY(bin::trashWhere(CardQ::typeId.equals(typeId)));
    dao::stampEditTime();
    return Status::success();
}

Status CardDao::deleteOfBook(qint64 bookId)
{
    TRY(bin::trashWhere(CardQ::bookId.equals(bookId)));
    dao::stampEditTime();
    return Status::success();
}

Status CardDao::deleteAllLogicDeleted()
{
    return bin::removeWithoutRecords(bin::trashed<CardBox, CardQ>());
}

platform::Status CardDao::syncAll(QList<CardBox> remote)
{
    return SyncMergeById::merge(std::move(remote));
}
