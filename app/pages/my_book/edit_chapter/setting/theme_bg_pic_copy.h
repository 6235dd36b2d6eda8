#pragma once
// Copies a picture the author picked as the editor's background into the cover folder, where it
// travels with the covers in backups and is stored by its file name alone. The copy destroys
// nothing: a pick that already is the file copies nothing; a name that a book's cover, the
// default cover or one of the packaged pictures carries is never taken (the picture gets the first free "name_1.jpg",
// "name_2.jpg", …); the bytes go to a temporary file beside the target, which replaces an older
// picture of the same name only once it is complete.
#include "platform/core/result.h"

#include <QString>

namespace ThemeBgPicCopy {

inline const QString kUnreadable = QStringLiteral("无法读取该图片");
inline const QString kCopyFailed = QStringLiteral("图片复制失败，背景未更换");

// Checks that Qt reads the picture, then copies it into the folder. Returns the stored file name;
// the error is a message for the author, and nothing was changed.
platform::Result<QString> copyInto(const QString& pickedPath, const QString& coverFolder);

} // namespace ThemeBgPicCopy
