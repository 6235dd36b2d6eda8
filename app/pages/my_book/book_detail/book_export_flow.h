#pragma once
// Exporting a book, or one volume of it, as TXT, EPUB or Word: the format sheet, the options
// dialog, then building the file under the loading overlay, the save dialog, writing and showing
// the result. The book detail page's controller owns one and hands its entry operations here.
#include "app/database/tables/write_book_box.h"
#include "app/database/tables/write_juan_box.h"
#include "platform/core/result.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class BookExportFlow : public QObject {
    Q_OBJECT
public:
    // Format codes: the positions of the entries in the format sheet.
    enum Format { Txt = 0, Epub = 1, Docx = 2 };

    struct Options {
        bool epubUseJuan = true;
        std::optional<WriteJuanBox> juanBox;
        bool txtUseEquals = true;
        bool txtUseJuanName = true;
    };

    // `book` gives the book the page shows (none when it is no longer stored).
    explicit BookExportFlow(std::function<std::optional<WriteBookBox>()> book, QObject* parent = nullptr);

    void exportFullBook();
    // The same choices for one volume (all three formats, despite the name).
    void exportSingleJuanTxtBook(const WriteJuanBox& juan);
    // Builds, asks where to save, writes and shows the file; `done` runs when the flow ends,
    // however it ends.
    void exportBook(int format, const Options& options, std::function<void()> done = {});

    // 《name》(volume)[author] made fit for a file name, with the extension (".txt" …).
    static QString defaultFileName(const std::optional<WriteBookBox>& book, const std::optional<WriteJuanBox>& juan,
                                   const QString& extension);

    // Shows a written file to the user; by default its folder, then the file itself.
    std::function<void(const QString& path)> openResult;

    static inline const QString kFailed = QStringLiteral("导出失败，请重试");
    static inline const QString kCancelled = QStringLiteral("已取消导出");
    static inline const QString kSaveTitle = QStringLiteral("导出电子书");

private:
    void chooseOptions(int format, const std::optional<WriteJuanBox>& juan);
    // Opens the save dialog; `write` runs with the chosen path under the overlay, then the
    // overlay closes and the file is shown, or a failure toast says that it was not written.
    void askPathThen(const QString& fileName, std::function<void()> done,
                     std::function<platform::Status(const QString& path)> write);
    void finish(const QString& failure, std::function<void()>& done);

    std::function<std::optional<WriteBookBox>()> _book;
};
