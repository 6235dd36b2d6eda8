#pragma once
// The server's background pictures for the editor's theme panel: the list cached from the last
// fetch at once, then the server's fresh list (dictionary "writerPcBgPic" of the current mode).
#include "app/network/entity/get_dic_by_type_entity.h"
#include "app/pages/my_book/edit_chapter/entity/online_bg_pic.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QObject;

namespace theme_setting_view {

// One key for day and night: it holds whichever mode's list was fetched last.
inline const QString kCacheOnlinePicData = QStringLiteral("cache_online_pic_data");
inline const QString kOnlinePicDicType = QStringLiteral("writerPcBgPic");

using OnlineBgPicCallback = std::function<void(const QList<OnlineBgPic>&)>;

// The pictures of the server's rows, in the server's order. dicNote is the address; dicNote2 and
// dicNote3 the left and right shares as "a:b" (a ÷ b), a part that is not a whole number taking
// 360 before the colon and 1920 after it. A row without an http(s) address, without a colon in
// a share, with a zero divisor, or whose shares leave nothing of the window is skipped.
QList<OnlineBgPic> onlineBgPicsFromRows(const QList<GetDicByTypeEntity>& rows);

// The cached list; none when nothing is stored, the text is empty, or it is not an array of usable
// pictures (an unreadable cache counts as none).
std::optional<QList<OnlineBgPic>> cachedOnlineBgPics();

// Returns at once. Calls back with the cached list, when there is one, before returning; then,
// when the server answers with success, stores the fresh list (also an empty one) and calls back
// with it. A failed request leaves the cache and calls back no more. Nothing is called once
// `context` is gone.
void getOnlineBgPic(QObject* context, OnlineBgPicCallback callback);

} // namespace theme_setting_view
