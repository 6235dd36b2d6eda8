/*
 * Holds the values of the card form between opening and saving, and turns them into the stored
 * shape of a card. fill() must come first, since it sets the card, book and type that save() uses
 * to choose between adding a card, storing a template copy and updating a stored card.
 */
#include "app/pages/my_book/book_detail/card_edit_form.h"

#include "app/database/db_manager/card_dao.h"
#include "app/database/tables/record_helpers.h"
#include "app/utils/theme_utils.h"
#include "app/utils/tools_util.h"
#include "app/widgets/color_input.h"

// Resets every field first, so a form that is filled again keeps nothing of the previous card.
void CardEditForm::fill(const std::optional<CardBox>& card, qint64 bookId, qint64 typeId, bool asNew)
{
    *this = CardEditForm();
    _card = card;
    _asNew = asNew;
    _bookId = bookId;
    _typeId = typeId;
    if (!card)
        return;
    name = card->name;
    remark = card->remark.value_or(QString());
    colorText = card->colorString.value_or(hexOf(ThemeUtils::getLightColor()));
    highlight = card->isHighlight == 1;
    attrs = RecordHelpers::attrs(*card);
    tags = RecordHelpers::tags(*card);
    aliases = RecordHelpers::alias(*card);
}

void CardEditForm::replaceFirst(QStringList& list, const QString& old, const QString& text)
{
    // indexOf() gives -1 for an entry that is not there, and the list then stays as it is.
    if (const qsizetype at = list.indexOf(old); at >= 0)
        list[at] = text;
}

void CardEditForm::removeFirst(QStringList& list, const QString& old)
{
    if (const qsizetype at = list.indexOf(old); at >= 0)
        list.removeAt(at);
}

QString CardEditForm::hexOf(QRgb color) { return ColorCode::format(color); }

QRgb CardEditForm::color() const
{
    const QColor accent = QColor::fromRgba(ThemeUtils::getLightColor());
    return Tools::hexToColor(colorText.isNull() ? QString() : colorText, accent).rgba();
}

platform::Status CardEditForm::save(const QString& nameField, const QString& remarkField)
{
    const QString trimmedName = nameField.trimmed();
    if (trimmedName.isEmpty())
        return platform::Status::failure(kNameEmpty);
    // Text and number are both derived from the same string, so the two stored colour fields
    // agree.
    const QString text = colorText.isNull() ? hexOf(ThemeUtils::getLightColor()) : colorText;
    const qint64 value = qint64(Tools::hexToColor(text, QColor::fromRgba(ThemeUtils::getLightColor())).rgba());
    // The lists are stored as one string: "a" and "b" become "a|b", and an empty list becomes an
    // empty string.
    const QString aliasName = aliases.join(u'|');
    const QString labels = tags.join(u'|');
    const QString customAttrs = CardAttrEntity::toJsonString(attrs);
    if (!_card)
        return CardDao::addCard(aliasName, customAttrs, _bookId, text, value, highlight ? 1 : 0, labels, trimmedName,
                                remarkField.trimmed(), _typeId);
    // Works on a copy, so a failed store leaves _card as it was.
    CardBox card = *_card;
    card.name = trimmedName;
    card.remark = remarkField.trimmed();
    card.labels = labels;
    card.aliasName = aliasName;
    card.customAttrs = customAttrs;
    card.colorString = text;
    card.colorValue = value;
    card.isHighlight = highlight ? 1 : 0;
    card.updateTime = Tools::currentTimeMillis();
    platform::Status stored = _asNew ? CardDao::update(card) : CardDao::saveForm(card);
    // Once stored, the copy counts as an existing card, and a further save() takes the saveForm()
    // path.
    if (stored.ok()) {
        _card = card;
        _asNew = false;
    }
    return stored;
}
