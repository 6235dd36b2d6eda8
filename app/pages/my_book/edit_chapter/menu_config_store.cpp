/*
 * Keeps the toolbar preferences in the key-value store and holds "never chosen" apart from "chosen
 * nothing". That difference rests on null against empty strings: save() turns null into empty
 * text, and loadString() maps only null to nullopt.
 */
#include "app/pages/my_book/edit_chapter/menu_config_store.h"

#include "app/pages/my_book/edit_chapter/entity/edit_action_menu_data.h"
#include "lumenkit/utils/rv_sp_util.h"

QStringList MenuConfigStore::load()
{
    const std::optional<QString> text = loadString();
    if (!text)
        return edit_action_menus::defaultValue();
    // split() on an empty text would return one empty id instead of an empty list.
    if (text->isEmpty())
        return {};
    return text->split(QLatin1Char(','));
}

std::optional<QString> MenuConfigStore::loadString()
{
    const QString text = RvSpUtil::getString(kMenusKey);
    if (text.isNull())
        return std::nullopt;
    return text;
}

bool MenuConfigStore::isReverse() { return RvSpUtil::getBool(kReverseKey, true); }

bool MenuConfigStore::isShowText() { return RvSpUtil::getBool(kShowTextKey, false); }

platform::Status MenuConfigStore::save(const QString& text)
{
    // Stored as given; an empty choice is an empty text, not an absent key.
    return RvSpUtil::setString(kMenusKey, text.isNull() ? QStringLiteral("") : text);
}

platform::Status MenuConfigStore::saveReverse(bool on) { return RvSpUtil::setBool(kReverseKey, on); }

platform::Status MenuConfigStore::saveShowText(bool on) { return RvSpUtil::setBool(kShowTextKey, on); }
