/*
 * Supplies the shared word-list logic with saved sites: the overrides pass reading, ordering and
 * deleting to the database layer, and one dialog serves both adding and editing. An answer is
 * checked first, then stored, and only after that does the dialog close and the list refresh. A
 * refused or failed answer shows a toast and leaves the dialog open for another try.
 */
#include "app/pages/com_service/web_helper/web_manage_controller.h"

#include "app/database/db_manager/web_helper_dao.h"
#include "app/utils/tools_clock.h"
#include "app/widgets/vn_two_edit_dialog.h"
#include "lumenkit/utils/toast_util.h"

#include <QPointer>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

std::optional<QString> WebManageController::checkSite(const QString& name, const QString& url)
{
    if (name.isEmpty())
        return kNoName;
    if (url.isEmpty())
        return kNoUrl;
    if (!url.startsWith(u"http"_s, Qt::CaseSensitive))
        return kNotHttp;
    return std::nullopt;
}

void WebManageController::addWeb()
{
    showSiteDialog(u"新增网站"_s, std::nullopt);
}

void WebManageController::editWeb(const WebHelperBox& site)
{
    // onTap works by position, so the site is looked up by its id: with ids 4, 7 and 9 in the
    // list, a tap on 7 gives position 1.
    if (state.batchMode) {
        const int at = int(
            std::find_if(state.list.cbegin(), state.list.cend(), [&](const WebHelperBox& s) { return s.id == site.id; })
            - state.list.cbegin());
        onTap(at);
        return;
    }
    showSiteDialog(u"编辑网站"_s, site);
}

void WebManageController::showSiteDialog(const QString& title, const std::optional<WebHelperBox>& editing)
{
    VnTwoEditOptions options;
    // A new site leaves both defaults of the options untouched.
    if (editing) {
        options.def1 = editing->name;
        options.def2 = editing->url;
    }
    QPointer<WebManageController> self(this);
    // The callback needs the dialog that show has yet to return, so both share this holder, which
    // is filled once show is back. It holds a guarded pointer, so it neither owns the dialog nor
    // keeps it alive.
    auto shown = std::make_shared<QPointer<VnTwoEditDialog>>();
    *shown = VnTwoEditDialog::show(
        kNameHint, kUrlHint, false,
        [self, shown, editing](const QString& name, const QString& url, int, int) {
            if (const auto refused = checkSite(name, url)) {
                RvToast::showNormal(*refused);
                return;
            }
            platform::Status stored;
            if (editing) {
                // Works on a copy of the site as it was when the dialog opened; apart from name,
                // address and update time, its fields are written back unchanged.
                WebHelperBox site = *editing;
                site.name = name;
                site.url = url;
                site.updateTime = ToolsClock::currentTimeMillis();
                stored = WebHelperDao::update(site);
            } else {
                stored = WebHelperDao::add(name, url);
            }
            if (!stored.ok()) {
                // The dialog stays open with what was typed.
                RvToast::showNormal(stored.error());
                return;
            }
            if (*shown)
                (*shown)->close();
            if (self && !self->isClosed())
                self->onRefresh();
        },
        title, options);
}

WordListController::DeleteTexts WebManageController::deleteTexts() const
{
    return {u"删除网站"_s, u"确定删除选中的网站吗?"_s};
}

platform::Result<QList<WebHelperBox>> WebManageController::readList()
{
    return WebHelperDao::getAll();
}

platform::Status WebManageController::saveOrder(const QList<qint64>& ids)
{
    return WebHelperDao::saveOrder(ids);
}

platform::Status WebManageController::remove(const QList<WebHelperBox>& chosen)
{
    return WebHelperDao::deleteList(chosen);
}
