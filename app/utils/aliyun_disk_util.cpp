#include "app/utils/aliyun_disk_util.h"

#include "app/utils/tools_util.h"
#include "lumenkit/utils/rv_sp_util.h"

bool AliYunDiskUtil::isLogin()
{
    return RvSpUtil::getInt(kLoginTime, 0) != 0;
}

bool AliYunDiskUtil::isNeedReAuth()
{
    const qint64 loginTime = RvSpUtil::getInt(kLoginTime, 0);
    return loginTime != 0 && Tools::currentTimeMillis() - loginTime > kLoginValidMs;
}
