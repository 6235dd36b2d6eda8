#pragma once
// What the list pages of the editor's word lists share (auto-replace rules, the global and the
// book's short phrases, the local sensitive words): one list of records in hand order, a batch
// mode in which rows are picked by their transient `selected` flag, picking all, deleting the
// picked records after a confirmation, and a drag that stores the new order. Each
// page's controller adds its dialogs and its data access.
//
// WordListController is what the page frame drives, whatever the record; WordListOf<R> keeps the
// records and does the pattern's work on them.
#include "app/utils/tools_clock.h"
#include "lumenkit/page/rv_page_controller.h"
#include "platform/core/result.h"

#include <QList>
#include <QString>
#include <functional>

struct AppContext;

class WordListController : public RvPageController {
    Q_OBJECT
public:
    // The confirmation before a delete.
    struct DeleteTexts {
        QString title;
        QString message;
    };

    explicit WordListController(AppContext& app, QObject* parent = nullptr);

    // ---- What the frame shows ---------------------------------------------------------------
    virtual int count() const = 0;
    virtual bool isSelected(int index) const = 0;
    virtual bool batchMode() const = 0;
    virtual bool allSelected() const = 0;
    virtual int selectedCount() const = 0;

    // ---- The pattern's operations -------------------------------------------------------------
    // A tap on a row: in batch mode its flag flips, else its edit dialog opens.
    virtual void onTap(int index) = 0;
    virtual void startBatchMode() = 0;
    virtual void stopBatchMode() = 0;
    // "全选/全不选".
    virtual void selectAll() = 0;
    // "删除": with at least one row picked, the page's confirmation, whose "确认" runs doDelete.
    void confirmDelete();
    virtual void doDelete() = 0;
    // A drag ended: the row at `from` now stands at `to`, its final index.
    virtual void swap(int from, int to) = 0;
    // Reads the list again and rebuilds.
    virtual void onRefresh() = 0;
    // The floating "+".
    virtual void addChar() = 0;
    // The page is left: the open editor reloads what it takes from this list (nothing by default).
    virtual void updateWords() {}

protected:
    virtual DeleteTexts deleteTexts() const = 0;
    // A store failure, told where the author acted.
    static void tell(const platform::Status& status);
    // What a dialog's store comes to: a failure is told and the dialog stays open with what was
    // typed; else the list is read again and the dialog may close (true).
    bool stored(const platform::Status& status);

    // The two-field dialog of adding or editing a record. `accept` gets both texts and the caret
    // offset in each field (−1 for a field that never held a caret) and answers whether the input
    // was taken; the dialog then closes, else it stays open with what was typed.
    struct TwoEditDialog {
        QString title;
        QString hint1;
        QString hint2;
        bool multiline1 = false;
        bool multiline2 = false;
        QString text1; // null: the field starts empty; else its caret stands at the end
        QString text2;
    };
    void showTwoEditDialog(const TwoEditDialog& dialog,
                           std::function<bool(const QString&, const QString&, int, int)> accept);

    AppContext& _app;
};

// The caret offset a dialog reported, as stored: a field that never held a caret puts it at the
// end of its text, and an offset is never past the text.
qint64 storedCaret(int caret, const QString& text);

template <class R>
struct WordListState {
    QList<R> list;
    bool batchMode = false;
    bool allSelected = false;
    int selectedCount = 0;
};

template <class R>
class WordListOf : public WordListController {
public:
    using WordListController::WordListController;

    WordListState<R> state;

    int count() const override { return int(state.list.size()); }
    bool isSelected(int index) const override { return index >= 0 && index < count() && state.list[index].selected; }
    bool batchMode() const override { return state.batchMode; }
    bool allSelected() const override { return state.allSelected; }
    int selectedCount() const override { return state.selectedCount; }

    void onTap(int index) override
    {
        if (index < 0 || index >= count())
            return;
        if (state.batchMode) {
            state.list[index].selected = !state.list[index].selected;
            checkSelectAll();
            return;
        }
        editChar(state.list[index]);
    }
    void startBatchMode() override
    {
        state.batchMode = true;
        update();
    }
    void stopBatchMode() override
    {
        state.batchMode = false;
        state.allSelected = false;
        for (R& record : state.list)
            record.selected = false;
        state.selectedCount = 0;
        update();
    }
    void selectAll() override
    {
        state.allSelected = !state.allSelected;
        for (R& record : state.list)
            record.selected = state.allSelected;
        state.selectedCount = state.allSelected ? count() : 0;
        update();
    }
    void checkSelectAll()
    {
        int picked = 0;
        for (const R& record : state.list)
            picked += record.selected ? 1 : 0;
        state.selectedCount = picked;
        state.allSelected = picked == count();
        update();
    }
    void doDelete() override
    {
        QList<R> chosen;
        for (const R& record : state.list)
            if (record.selected)
                chosen.append(record);
        if (!chosen.isEmpty())
            tell(remove(chosen));
        stopBatchMode();
        onRefresh();
    }
    void swap(int from, int to) override
    {
        if (from < 0 || from >= count() || to < 0 || to >= count())
            return;
        state.list.move(from, to);
        update();
        // Only the order is stored, on the rows as they are stored now: the listed copies were read
        // when the page opened, and a merge may have changed or deleted rows since.
        QList<qint64> ids;
        ids.reserve(count());
        for (const R& record : state.list)
            ids.append(record.id);
        if (const platform::Status saved = saveOrder(ids); !saved.ok()) {
            tell(saved);
            // The list shows what is stored, not an order that was not kept.
            onRefresh();
            return;
        }
        for (int i = 0; i < count(); ++i)
            state.list[i].sortIndex = i;
    }
    void onRefresh() override
    {
        read();
        update();
    }

    // The record's edit dialog.
    virtual void editChar(const R& record) = 0;

protected:
    void onInit() override { read(); }

    // The records in the page's order.
    virtual platform::Result<QList<R>> readList() = 0;
    // Stores the listed rows' new order (the ids in list order).
    virtual platform::Status saveOrder(const QList<qint64>& ids) = 0;
    virtual platform::Status remove(const QList<R>& chosen) = 0;

private:
    void read()
    {
        auto records = readList();
        if (!records.ok()) {
            tell(platform::Status::failure(records.error()));
            return;
        }
        state.list = records.value();
    }
};
