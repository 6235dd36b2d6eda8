/*
 * Holds one process-wide context pointer that install() swaps and current() reads on each call; an
 * installed object must outlive its use, as nothing here deletes it.
 */
#include "app/database/db_manager/data_access_context.h"

#include "app/database/db_manager/app_data_access_context.h"

namespace data_access_context_cpp {
DataAccessContext* installedContext = nullptr;
}

DataAccessContext& DataAccessContext::current()
{
    if (data_access_context_cpp::installedContext)
        return *data_access_context_cpp::installedContext;
    return AppDataAccessContext::instance();
}

void DataAccessContext::install(DataAccessContext* context)
{
    data_access_context_cpp::installedContext = context;
}
