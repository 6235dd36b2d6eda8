/*
 * Supplies the shared texts in Chinese and is also the base of the English catalogue, which
 * replaces only the locale name, so a text changed here changes there as well.
 */
#pragma once
// The Chinese catalogue, the one the program shows.
#include "app/resources/l10n/app_localizations.h"

class AppLocalizationsZh : public AppLocalizations {
public:
    QString localeName() const override { return QStringLiteral("zh"); }
    QString appName() const override { return QStringLiteral("Pennova"); }
    QString appSlogan() const override { return QStringLiteral("您贴心的写作管家"); }
    QString appIntroduction() const override
    {
        // The leading blanks indent the paragraph, and the two literals join without a break.
        return QStringLiteral("        欢迎使用《Pennova》App，这是一款适用于写小说的码字软件，提供各种主题设置、辅助编辑功能，"
                              "让您写作丝般顺滑，如鱼得水，如果您觉得好用，不妨动动您发财的小手指，推荐给好友，一起快乐码字吧～");
    }
    QString refreshFooterDrag() const override { return QStringLiteral("上拉开始加载"); }
    QString refreshFooterArmed() const override { return QStringLiteral("松开开始加载"); }
    QString refreshFooterLoading() const override { return QStringLiteral("正在加载..."); }
    QString refreshFooterLoaded() const override { return QStringLiteral("加载成功"); }
    QString refreshFooterNoMore() const override { return QStringLiteral("没有更多数据了"); }
    QString refreshFooterFailed() const override { return QStringLiteral("加载失败"); }
    // Returned with its "%T" still in place; the caller has to put the time in.
    QString refreshFooterLastTime() const override { return QStringLiteral("上次刷新时间%T"); }
};
