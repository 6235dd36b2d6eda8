#pragma once
// The chapter history page's logic: reads the chapter's versions and labels them, selects one,
// deletes one for good, sets how many versions a chapter keeps on this device, and ends the page
// with {"historyId": id} when the author restores a version (the editor restores it). Dialogs ask
// before deleting and restoring.
#include "app/pages/my_book/edit_chapter/chapter_history/chapter_history_state.h"
#include "lumenkit/page/rv_page_controller.h"

#include <QVariant>

class ChapterHistoryController : public RvPageController {
    Q_OBJECT
public:
    static constexpr qint64 kMinQty = 2;
    static constexpr qint64 kMaxQty = 1000;
    static inline const QString kQtyRange = QStringLiteral("数量必须在[2~1000]之间");

    ChapterHistoryController(qint64 chapterId, const QString& curText, QObject* parent = nullptr);

    ChapterHistoryState state;

    void onRefresh();
    void selectVersion(qint64 id);
    void setCompare(bool on);
    // Asks, then deletes the version and reads the list again.
    void deleteRecord(const ChapterHistoryVersion& version);
    // Asks, then closes the page with the version's id.
    void restore(const ChapterHistoryVersion& version);
    void showWhy();
    void showSettingMaxQtyDialog();
    // The maximum dialog's confirmed text: stored when it is a number in 2..1000, else refused;
    // either way told by a toast.
    void applyMaxQty(const QString& text);

    static QString whyText(qint64 maxQty);
    static QString deleteMessage(const QString& label);

Q_SIGNALS:
    // Restore chosen: the page pops its route with this result.
    void closeRequested(const QVariant& result);
    // A version was selected while the difference is shown: the pane goes to its end once laid out.
    void scrollToEndRequested();

protected:
    void onInit() override;

private:
    // Reads the selected version's text into the state.
    void readSelectedText();
};
