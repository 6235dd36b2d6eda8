#pragma once
// The name-and-remark form with which the lists create, rename and copy their records (timelines,
// mind maps): the two-field dialog with "名称（必填）" and a multi-line "备注（非必填）". An empty
// name shows "名称不能为空" and keeps the dialog; otherwise `store` gets both texts: a failure is
// shown and keeps the dialog, so nothing typed is lost, and success closes it. The dialog closes
// when `context` goes (deleted or, a screen's controller, closed): no answer can reach a list that
// is no longer shown.
#include "platform/core/result.h"

#include <QObject>
#include <QString>
#include <functional>

namespace NameRemarkDialog {

inline const QString kEmptyName = QStringLiteral("名称不能为空");

using Store = std::function<platform::Status(const QString& name, const QString& remark)>;

void show(const QString& title, const QString& name, const QString& remark, QObject* context, Store store);

} // namespace NameRemarkDialog
