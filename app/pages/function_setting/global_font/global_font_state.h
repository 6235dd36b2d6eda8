#pragma once
// What the global font page shows: the server's fonts in its order, each marked downloaded when
// the fonts folder holds its file.
#include "app/network/entity/get_dic_by_type_entity.h"

#include <QList>

struct GlobalFontState {
    QList<GetDicByTypeEntity> fonts;
};
