#include "app/database/db_manager/dao_support.h"

#include "app/database/db_manager/chapter_change_notifier.h"
#include "app/database/object_box.h"

platform::objectstore::Store& dao::store()
{
    return objectBox().store();
}

platform::Status dao::inTransaction(const std::function<platform::Status()>& work)
{
    ChapterChangeNotifier& notifier = ChapterChangeNotifier::instance();
    notifier.beginTransaction();
    const platform::Status status = store().transaction(work);
    notifier.endTransaction(status.ok());
    return status;
}
