#include "app/pages/function_setting/about/about_controller.h"

#include "app/config/product_links.h"
#include "app/network/api/common_api.h"
#include "app/utils/theme_utils.h"
#include "app/utils/tools_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/bottomSheet/rv_bottom_sheet_manager.h"

#include <QCoreApplication>
#include <QPointer>

void AboutController::onInit()
{
    RvPageController::onInit();
    getVersion();
}

QString AboutController::versionText(const QString& applicationVersion)
{
    // The platform's version carries the build number after "+" ("2.1.0+210"); authors know the name.
    const QString name = applicationVersion.section(u'+', 0, 0).trimmed();
    return name.isEmpty() ? QString() : QStringLiteral("v") + name;
}

void AboutController::getVersion()
{
    state.version = versionText(QCoreApplication::applicationVersion());
    update();
}

std::optional<QString> AboutController::groupToCopy(const QList<GetDicByTypeEntity>& groups)
{
    if (groups.isEmpty())
        return ProductLinks::builtInQqGroup;
    if (groups.size() == 1)
        return groups.first().dicNote.value_or(QString());
    return std::nullopt;
}

void AboutController::copyGroup(const QString& number)
{
    Tools::copyString(number);
    RvToast::showNormal(kGroupCopied);
}

void AboutController::addQQGroup()
{
    QPointer<AboutController> self(this);
    CommonApi::getDicByType(kGroupDicType, ThemeUtils::isDarkMode(), this,
                            [self](const ApiResponse<QList<GetDicByTypeEntity>>& answer) {
        // The pipeline has shown the message of any other answer; the clipboard stays as it was.
        if (!self || !answer.isSuccess())
            return;
        const QList<GetDicByTypeEntity> groups = answer.data.value_or(QList<GetDicByTypeEntity>());
        if (auto number = groupToCopy(groups)) {
            self->copyGroup(*number);
            return;
        }
        QList<RvActionListData> choices;
        for (const GetDicByTypeEntity& group : groups)
            choices.append({group.dicName.value_or(QString()), group.dicNote.value_or(QString()), std::nullopt, {}});
        RvBottomSheetManager::showActionList(choices, [self](int, const RvActionListData& chosen) {
            if (self)
                self->copyGroup(chosen.value);
        });
    });
}

void AboutController::downloadApp()
{
}
