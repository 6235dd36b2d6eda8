#pragma once
// The server's dictionaries (online background pictures, fonts, tutorial links, user groups),
// the cloud list of sensitive words and the book shelf's banner notice.
#include "app/network/entity/banner_notice_entity.h"
#include "app/network/entity/get_dic_by_type_entity.h"
#include "app/pages/my_book/edit_chapter/entity/min_gan_word_writer_entity.h"
#include "lumenkit/network/response.h"
#include "platform/http/cancel_token.h"

#include <QList>
#include <functional>

class QObject;

class CommonApi {
public:
    template <class T>
    using Callback = std::function<void(const ApiResponse<T>&)>;

    static inline const QString kLastNoticeCloseTime = QStringLiteral("last_notice_close_time");

    // Overlay only for answers slower than 300 ms.
    static void getDicByType(const QString& dicType, bool isNight, QObject* context,
                             Callback<QList<GetDicByTypeEntity>> callback,
                             platform::http::CancelTokenPtr cancelToken = {});
    static void getAllMinGanWordWriter(const QString& userId, const QString& deviceId, qint64 appVersionCode,
                                       QObject* context, Callback<QList<MinGanWordWriterEntity>> callback);
    // Shows nothing at all, whatever the answer.
    static void getBannerNotice(QObject* context, Callback<BannerNoticeEntity> callback);
};
