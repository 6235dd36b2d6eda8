#pragma once
// The management of the saved sites "常用网站管理": every site (enabled or not) in its order, added
// and edited in a two-field dialog (name, and an address beginning with "http"), deleted for good in
// batches after a confirmation, and reordered by dragging, the new order stored at once. Registered
// by type while its page's route stands.
//
// A dialog still open when its page goes stores what it was answered with and refreshes nothing.
#include "app/database/tables/web_helper_box.h"
#include "app/pages/my_book/edit_chapter/word_lists/word_list_controller.h"

#include <optional>

using WebManageState = WordListState<WebHelperBox>;

class WebManageController : public WordListOf<WebHelperBox> {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("常用网站管理");
    static inline const QString kNameHint = QStringLiteral("请输入网站名称");
    static inline const QString kUrlHint = QStringLiteral("请输入网站网址(以“http”开头)");
    static inline const QString kNoName = QStringLiteral("请输入网站名称");
    static inline const QString kNoUrl = QStringLiteral("请输入网站网址");
    static inline const QString kNotHttp = QStringLiteral("网址需要以\"http\"开头");

    using WordListOf::WordListOf;

    // The dialog's checks in order; the toast of the first that fails, or none. Texts are taken
    // as typed: spaces are not empty, and only a lower-case "http" start passes.
    static std::optional<QString> checkSite(const QString& name, const QString& url);

    // "新增网站".
    void addWeb();
    // A row's tap: in batch mode its pick flips, else "编辑网站".
    void editWeb(const WebHelperBox& site);

    void addChar() override { addWeb(); }
    void editChar(const WebHelperBox& site) override { editWeb(site); }

protected:
    DeleteTexts deleteTexts() const override;
    platform::Result<QList<WebHelperBox>> readList() override;
    platform::Status saveOrder(const QList<qint64>& ids) override;
    platform::Status remove(const QList<WebHelperBox>& chosen) override;

private:
    // Opens the dialog; `editing` is the site edited, none for a new one.
    void showSiteDialog(const QString& title, const std::optional<WebHelperBox>& editing);
};
