/*
 * Supplies the About page with the version text and carries out two of its actions: copying a chat
 * group's number and showing the download code. The version goes into the state, and update() then
 * asks for a rebuild. For the groups, the server's answer passes through groupToCopy, which either
 * names the text to copy or leaves the choice to a bottom sheet; both ways end in copyGroup.
 */
#include "app/pages/function_setting/about/about_controller.h"

#include "app/config/product_links.h"
#include "app/network/api/common_api.h"
#include "app/utils/theme_utils.h"
#include "app/utils/tools_util.h"
#include "app/widgets/qr_code_view.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/widgets/dialog/rv_dialog_parts.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/bottomSheet/rv_bottom_sheet_manager.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

void AboutController::onInit()
{
    RvPageController::onInit();
    getVersion();
}

// Cuts at the first "+" and trims, so "2.1.0+210" gives "v2.1.0". An empty version, or one that
// starts with "+", gives an empty text instead of a lone "v".
QString AboutController::versionText(const QString& applicationVersion)
{
    // The platform's version carries the build number after "+" ("2.1.0+210"); authors know the name.
    const QString name = applicationVersion.section(u'+', 0, 0).trimmed();
    return name.isEmpty() ? QString() : QStringLiteral("v") + name;
}

void AboutController::getVersion()
{
    // The state is set before update(), because the rebuild reads the version from it.
    state.version = versionText(QCoreApplication::applicationVersion());
    update();
}

std::optional<QString> AboutController::groupToCopy(const QList<GetDicByTypeEntity>& groups)
{
    if (groups.isEmpty())
        return ProductLinks::builtInQqGroup;
    if (groups.size() == 1)
        return groups.first().dicNote.value_or(QString());
    // From two groups on, no value means "ask"; this differs from an empty string, which counts as
    // a decision.
    return std::nullopt;
}

void AboutController::copyGroup(const QString& number)
{
    Tools::copyString(number);
    RvToast::showNormal(kGroupCopied);
}

void AboutController::addQQGroup()
{
    // The answer and the later choice can both arrive after the page has closed, so each callback
    // tests this pointer first.
    QPointer<AboutController> self(this);
    CommonApi::getDicByType(kGroupDicType, ThemeUtils::isDarkMode(), this,
                            [self](const ApiResponse<QList<GetDicByTypeEntity>>& answer) {
        // The pipeline has shown the message of any other answer; the clipboard stays as it was.
        if (!self || !answer.isSuccess())
            return;
        // A successful answer without data counts as an empty list and so leads to the built-in
        // number.
        const QList<GetDicByTypeEntity> groups = answer.data.value_or(QList<GetDicByTypeEntity>());
        if (auto number = groupToCopy(groups)) {
            self->copyGroup(*number);
            return;
        }
        // The sheet lists the names, while each entry carries its note as the value that is
        // copied.
        QList<RvActionListData> choices;
        for (const GetDicByTypeEntity& group : groups)
            choices.append({group.dicName.value_or(QString()), group.dicNote.value_or(QString()), std::nullopt, {}});
        RvBottomSheetManager::showActionList(choices, [self](int, const RvActionListData& chosen) {
            if (self)
                self->copyGroup(chosen.value);
        });
    });
}

QWidget* AboutController::downloadCode(bool dark)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* code = new QrCodeView(ProductLinks::downloadPage, 200, 10);
    code->setColor(dark ? Qt::white : Qt::black);
    column->addWidget(code, 0, Qt::AlignHCenter);
    column->addWidget(RvDialogParts::label(kDownloadCaption, 14, QColor(0xFF999999)), 0, Qt::AlignHCenter);
    return content;
}

void AboutController::downloadApp()
{
    RvCustomDialogOptions options;
    options.title = kDownloadTitle;
    options.isShowRight = false;
    // The theme is read once here and captured by value, so the content builder needs nothing from
    // the controller.
    const bool dark = ThemeUtils::isDarkMode();
    RvDialog::showCustomDialog([dark] { return downloadCode(dark); }, options);
}
