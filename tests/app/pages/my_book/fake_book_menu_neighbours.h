#pragma once
// The chapter tree's neighbours for tests: the book detail page's calls are counted, the
// new-chapter dialog and the book-and-volume picker keep what they were asked and the confirm to
// run, the sort pages keep their return, and the order preference goes to the test's context.
#include "app/pages/my_book/book_menu_neighbours.h"
#include "support/fake_data_access_context.h"

#include <QList>
#include <functional>
#include <optional>

class FakeNeighbours : public BookMenuNeighbours {
public:
    // The book of the open detail page; none while no page is open.
    std::optional<qint64> detailBook;
    QList<std::optional<qint64>> detailAddChapters;
    int detailAddJuans = 0;
    QList<bool> detailBatchModes;
    int detailHeaderReloads = 0;
    QList<qint64> detailJuanExports;

    struct AddChapterAsk {
        QString title;
        QList<qint64> juanIds;
        qint64 juanId = 0;
        std::function<void(const QString&, std::optional<qint64>)> confirm;
    };
    std::optional<AddChapterAsk> addChapterAsk;
    struct PickerAsk {
        QString title;
        QList<qint64> bookIds;
        qint64 bookId = 0;
        qint64 juanId = 0;
        std::function<void(qint64, qint64)> choose;
    };
    std::optional<PickerAsk> pickerAsk;
    QList<qint64> chapterSortPages;
    std::function<void()> sortPageReturn;
    FakeDataAccessContext* ctx = nullptr;

    std::optional<qint64> bookDetailBookId() override { return detailBook; }
    void bookDetailAddChapter(std::optional<qint64> juanId, std::function<void(qint64)>) override
    {
        detailAddChapters.append(juanId);
    }
    void bookDetailAddJuan() override { ++detailAddJuans; }
    void bookDetailSetBatchMode(bool on) override { detailBatchModes.append(on); }
    void bookDetailGetBookDetail() override { ++detailHeaderReloads; }
    void bookDetailExportJuan(const WriteJuanBox& juan) override { detailJuanExports.append(juan.id); }
    void showAddChapterDialog(const QString& title, const QList<WriteJuanBox>& juans, qint64 juanId,
                              std::function<void(const QString&, std::optional<qint64>)> onConfirm) override
    {
        AddChapterAsk ask{title, {}, juanId, std::move(onConfirm)};
        for (const WriteJuanBox& juan : juans)
            ask.juanIds.append(juan.id);
        addChapterAsk = ask;
    }
    void chooseBookJuan(const QString& title, const QList<WriteBookBox>& books, qint64 bookId, qint64 juanId,
                        std::function<void(qint64, qint64)> onChoose) override
    {
        PickerAsk ask{title, {}, bookId, juanId, std::move(onChoose)};
        for (const WriteBookBox& book : books)
            ask.bookIds.append(book.id);
        pickerAsk = ask;
    }
    void goChapterSortPage(qint64 juanId, std::function<void()> onReturn) override
    {
        chapterSortPages.append(juanId);
        sortPageReturn = std::move(onReturn);
    }
    void goJuanSortPage(qint64, std::function<void()> onReturn) override { sortPageReturn = std::move(onReturn); }
    platform::Status setBookOrderDesc(bool desc) override
    {
        ctx->orderDesc = desc;
        return platform::Status::success();
    }
};
