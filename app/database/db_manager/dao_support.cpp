#include "app/database/db_manager/dao_support.h"

#include "app/database/db_manager/chapter_change_notifier.h"
#include "app/database/object_box.h"

#include <QList>

namespace dao_support_cpp {

// For each open transaction level, whether its work asked for the edit stamp. One list serves
// the whole process, like the one store and its UI thread.
QList<bool>& stampLevels()
{
    static QList<bool> levels;
    return levels;
}

} // namespace dao_support_cpp

using namespace dao_support_cpp;

platform::objectstore::Store& dao::store()
{
    return objectBox().store();
}

platform::Status dao::inTransaction(const std::function<platform::Status()>& work)
{
    ChapterChangeNotifier& notifier = ChapterChangeNotifier::instance();
    notifier.beginTransaction();
    stampLevels().append(false);
    const platform::Status status = store().transaction(work);
    const bool stampAsked = stampLevels().takeLast() && status.ok();
    notifier.endTransaction(status.ok());
    // A committed level hands its stamp to the level around it; the outermost writes it.
    if (stampAsked)
        stampEditTime();
    return status;
}

void dao::stampEditTime()
{
    if (stampLevels().isEmpty())
        context().updateEditTime();
    else
        stampLevels().last() = true;
}
