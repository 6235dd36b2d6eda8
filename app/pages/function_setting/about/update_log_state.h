#pragma once
// The update log's releases, newest first. The list is built into the program and never changes.
#include "app/pages/function_setting/about/update_log_data.h"

#include <QList>

struct UpdateLogState {
    const QList<UpdateLogData> list = releases();

    static QList<UpdateLogData> releases();
};
