/*
 * Opens a pop-up menu for a list of actions; each entry carries its position in the list as
 * intValue, by which the callback finds the action to run.
 */
#include "app/pages/my_book/menu_actions.h"

#include "lumenkit/widgets/dropDownMenu/rv_drop_down_menu.h"

#include <memory>

void showMenuActions(QWidget* context, QPointF localPosition, const QList<MenuAction>& actions)
{
    if (!context || actions.isEmpty())
        return;
    // The callback shares ownership of this copy, so it does not depend on the caller's list still
    // existing when an entry is chosen.
    auto shared = std::make_shared<const QList<MenuAction>>(actions);
    QList<RvDropMenuData> entries;
    for (int i = 0; i < actions.size(); ++i)
        entries.append(RvDropMenuData{actions.at(i).title, std::nullopt, false, i});
    RvDropDownMenu::showPopMenu(context, RvDropDownMenu::positionAt(context, localPosition), {}, entries,
                                [shared](const RvDropMenuData& entry) {
                                    // An entry without a value becomes -1 and fails the range
                                    // check. Calling an empty run would throw, hence the last
                                    // test.
                                    const int index = entry.intValue.value_or(-1);
                                    if (index >= 0 && index < shared->size() && shared->at(index).run)
                                        shared->at(index).run();
                                });
}
