#include "app/database/db_manager/dao_support.h"

#include "app/database/object_box.h"

platform::objectstore::Store& dao::store()
{
    return objectBox().store();
}
