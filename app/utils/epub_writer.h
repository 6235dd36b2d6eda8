#pragma once
// The EPUB 2 publication of a book: OCF container, OPF 2.0 package, NCX contents and XHTML 1.1
// pages, packed with "mimetype" as the first entry, stored, so that readers recognise the file.
// Every page is built in memory; nothing is written to disk until the caller saves the bytes.
#include "app/database/tables/write_chapter_box.h"
#include "app/database/tables/write_juan_box.h"
#include "platform/core/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

struct EpubBook {
    QString name;
    QString author;                       // empty when the book has none
    QString bookId;                       // decimal digits: the publication's identifier
    std::optional<QString> coverPath;     // set only when that file exists
    std::optional<QString> coverName;     // set together with coverPath
    std::optional<WriteChapterBox> intro; // the "作品简介" page, when the book has a description
    QList<WriteJuanBox> juanList;         // the volumes, each with its chapters
};

// One entry of the container: a file, or a folder when its name ends with "/".
struct EpubEntry {
    QString name;
    QByteArray data;
    bool isDir() const { return name.endsWith(QLatin1Char('/')); }
};

class EpubWriter {
public:
    // The EPUB file's bytes; volume mode (`epubUseJuan`) gives each volume a page and a level of
    // the contents, flat mode one contents page of every chapter.
    static platform::Result<QByteArray> writeBook(const EpubBook& book, bool epubUseJuan);

    // The container's entries in order: "mimetype", then every folder followed by its files.
    static QList<EpubEntry> entries(const EpubBook& book, bool epubUseJuan);

    static QString createMetaInfo();
    static QString contentOpf(const EpubBook& book, bool epubUseJuan);
    static QString createToc(const EpubBook& book, bool epubUseJuan);
    // The navPoints of the chapters; the i-th (from 0) gets playOrder base + i + 1. Play orders
    // run from 1 in reading order: the introduction, then each volume (volume mode) and its chapters.
    static QString createChapterNav(const QList<WriteChapterBox>& chapters, int base);
    static QString createCoverPage(const EpubBook& book);
    static QString createFullMenuPage(const EpubBook& book);
    static QString createJuanPage(const WriteJuanBox& juan);
    static QString createChapterPage(const WriteChapterBox& chapter);

    // The media type a cover file name declares: "image/png", "image/gif", else "image/jpeg".
    static QString coverMediaType(const QString& coverName);
    // The cover as packed, under a name whose extension matches its content: JPEG, PNG and GIF
    // as they are, any other picture format converted to PNG (EPUB 2 readers need only know
    // those three); none when the book has no cover or the file is not a readable picture.
    struct Cover {
        QString name;
        QByteArray data;
    };
    static std::optional<Cover> packedCover(const EpubBook& book);

    static inline const QString kMimetype = QStringLiteral("application/epub+zip");
};
