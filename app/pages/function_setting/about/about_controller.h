#pragma once
// The About page: the installed version, the users' chat groups (the server's list decides which
// number goes on the clipboard) and the mobile application's download code.
#include "app/network/entity/get_dic_by_type_entity.h"
#include "app/pages/function_setting/about/about_state.h"
#include "lumenkit/page/rv_page_controller.h"

#include <QList>

class AboutController : public RvPageController {
    Q_OBJECT
public:
    static inline const QString kGroupDicType = QStringLiteral("writerQQGroupIOS");
    static inline const QString kGroupCopied = QStringLiteral("QQ群号已复制到剪贴板，打开QQ搜索群聊进群～");
    static inline const QString kDownloadTitle = QStringLiteral("扫描二维码下载Pennova手机端");
    static inline const QString kDownloadCaption = QStringLiteral("使用手机浏览器扫描二维码");

    using RvPageController::RvPageController;

    AboutState state;

    // Reads the installed version into the state and rebuilds.
    void getVersion();
    // Asks the server for the groups: none copies the built-in number, one copies its note, more
    // offer a choice by name.
    void addQQGroup();
    // The download code of the mobile application in a dialog.
    void downloadApp();

    // The version as shown: "v" and the version name without the build number.
    static QString versionText(const QString& applicationVersion);
    // What a group list answered with code "1" puts on the clipboard without asking; none when the
    // author has to choose.
    static std::optional<QString> groupToCopy(const QList<GetDicByTypeEntity>& groups);
    // The dialog's content: the download page's code (white modules on a dark page) and its caption.
    static QWidget* downloadCode(bool dark);

protected:
    void onInit() override;

private:
    void copyGroup(const QString& number);
};
