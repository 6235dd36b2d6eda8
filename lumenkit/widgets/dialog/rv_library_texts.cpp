/*
 * Hands out fixed Chinese literals through QStringLiteral, with no translation lookup, so the
 * wording stays the same whatever the system's locale.
 */
#include "lumenkit/widgets/dialog/rv_library_texts.h"

QString RvLibraryTexts::cancel() { return QStringLiteral("取消"); }
QString RvLibraryTexts::confirm() { return QStringLiteral("确认"); }
QString RvLibraryTexts::iSee() { return QStringLiteral("我知道了"); }
QString RvLibraryTexts::loading() { return QStringLiteral("加载中..."); }
QString RvLibraryTexts::pleaseEnter() { return QStringLiteral("请输入"); }
QString RvLibraryTexts::noData() { return QStringLiteral("暂无数据"); }
