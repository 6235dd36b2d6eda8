#pragma once
// Exporting the chapter open in the editor as TXT, PDF or Word (and handing the long picture to
// its page): the format sheet, the save dialog offering "title_date.ext", writing and showing the
// file. It works on the editor's current title and content, saved or not. The editor's
// controller owns one and hands its toolbar operations here.
#include "platform/core/result.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

class ChapterExportFlow : public QObject {
    Q_OBJECT
public:
    struct Source {
        std::function<bool()> hasOpenChapter;
        std::function<QString()> title;   // the title field's text
        std::function<QString()> content; // the content field's text
    };

    explicit ChapterExportFlow(Source source, QObject* parent = nullptr);

    void exportToFile();
    void saveToTxt();
    void saveToPdf();
    void saveToWord();
    void saveToLongPic();

    // title + "_" + 2025年03月05日14时07分09秒 (local time), made fit for a file name, + extension.
    static QString exportFileName(const QString& title, const QDateTime& localTime, const QString& extension);

    // Shows a written file to the user; by default its folder, then the file itself.
    std::function<void(const QString& path)> openResult;
    // Opens the long-picture page with the title and the content.
    std::function<void(const QString& title, const QString& content)> openLongPicture;

    static inline const QString kSaveTitle = QStringLiteral("导出章节");
    static inline const QString kCancelled = QStringLiteral("已取消导出");
    static inline const QString kFailed = QStringLiteral("导出失败，请重试");
    static inline const QString kNoChapter = QStringLiteral("请先打开一个章节");

private:
    // Asks for the path (the overlay is up); nothing chosen closes it with "已取消导出".
    void askPath(const QString& extension, std::function<void(const QString& path)> chosen);
    // Closes the overlay, then shows the file, or the failure toast when one is given.
    void afterWrite(const QString& path, const platform::Status& written, const QString& failureToast);

    Source _source;
};
