#include "lumenkit/utils/rv_media_data.h"

#include <QWidget>

RvMediaData RvMediaData::fromWidget(const QWidget* widget)
{
    RvMediaData data;
    data.size = QSizeF(widget->size());
    data.devicePixelRatio = widget->devicePixelRatioF();
    return data;
}

bool RebuildFactors::size(const RvMediaData& old, const RvMediaData& now)
{
    // Written as "not equal" so that an unordered comparison counts as a change.
    return !(old.size.width() == now.size.width()) || !(old.size.height() == now.size.height());
}
