// The plain-text form of a book.
#include "app/utils/write_export_util.h"
#include "export_book_fixture.h"

namespace {

using WriteExportTxtTest = ExportBookTest;

TEST_F(WriteExportTxtTest, WholeBookWithBothOptionsHasTheDocumentedLayout)
{
    const qint64 id = addLongNight();
    // The empty second argument stands for the whole book; the two flags turn on the === frame and
    // the volume name in the chapter titles.
    const QString text = must(WriteExportUtil::exportBookTxt(book(id), std::nullopt, true, true));
    EXPECT_EQ(text, u"\n\n\n    《长夜》来自：青山\n\n\n"
                    u"简介：\n    少年出山。\n\n\n"
                    u"===第一卷 第1章 开端===\n\n天亮了。\n    他走了。\n\n"_s);
}

TEST_F(WriteExportTxtTest, OptionsAndMissingPartsChangeOnlyTheirLines)
{
    struct Row {
        const char* what;
        bool equals, juanName;
        std::optional<QString> author;
        QString description;
        QString expected;
    } rows[] = {
        {"both options off: the bare chapter name", false, false, u"青山"_s, QString(),
         u"\n\n\n    《书》来自：青山\n\n\n第1章\n\nx\n\n"_s},
        {"only equals", true, false, u"青山"_s, QString(), u"\n\n\n    《书》来自：青山\n\n\n===第1章===\n\nx\n\n"_s},
        {"only the volume name", false, true, u"青山"_s, QString(),
         u"\n\n\n    《书》来自：青山\n\n\n卷 第1章\n\nx\n\n"_s},
        {"no author: nothing after 来自：", false, false, std::nullopt, QString(),
         u"\n\n\n    《书》来自：\n\n\n第1章\n\nx\n\n"_s},
        {"a description keeps inner lines", false, false, u"A"_s, u"一\n\u3000\u3000二"_s,
         u"\n\n\n    《书》来自：A\n\n\n简介：\n一\n    二\n\n\n第1章\n\nx\n\n"_s},
    };
    for (const Row& row : rows) {
        // Every row adds a book of its own, so no chapter from an earlier row can turn up in the
        // text.
        const qint64 id = addBook(u"书"_s, row.author, row.description);
        // The blanks and the line break around x do not reach the output: the expected text has x
        // alone between blank lines.
        addChapter(id, addJuan(id, u"卷"_s), u"第1章"_s, u"  x \n"_s);
        EXPECT_EQ(must(WriteExportUtil::exportBookTxt(book(id), std::nullopt, row.equals, row.juanName)), row.expected)
            << row.what;
    }
}

TEST_F(WriteExportTxtTest, OneVolumeAndVolumesWithoutLiveChapters)
{
    const qint64 id = addBook(u"书"_s, u"作者"_s);
    // The name is empty, not missing: the title still gets the space that follows a volume name.
    const qint64 empty = addJuan(id, QString());
    const qint64 second = addJuan(id, u"第二卷"_s);
    const qint64 trashed = addChapter(id, empty, u"废章"_s, u"废"_s);
    // The trashed chapter stays in the same volume as a live one, so leaving it out must go by
    // chapter.
    must(WriteChapterDao::moveToTrash(trashed));
    // The second volume gets its chapter first, so the expected order shows that the export
    // follows the volumes and not the order of creation.
    addChapter(id, second, u"第2章"_s, u"乙"_s);
    addChapter(id, empty, u"第1章"_s, u"甲"_s);

    // The whole book: the empty-named volume's live chapter, then the second volume.
    EXPECT_EQ(must(WriteExportUtil::exportBookTxt(book(id), std::nullopt, false, true)),
              u"\n\n\n    《书》来自：作者\n\n\n 第1章\n\n甲\n\n第二卷 第2章\n\n乙\n\n"_s);
    // One volume whose name is empty: the volume part of each title is a single space.
    EXPECT_EQ(must(WriteExportUtil::exportBookTxt(book(id), juan(id, empty), true, true)),
              u"\n\n\n    《书》来自：作者\n\n\n=== 第1章===\n\n甲\n\n"_s);
}

TEST_F(WriteExportTxtTest, MissingBookGivesTheNotFoundError)
{
    // The text export receives the book itself, so an empty optional stands for one that was not
    // found.
    const auto text = WriteExportUtil::exportBookTxt(std::nullopt, std::nullopt, true, true);
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.error(), u"作品不存在"_s);
    // The EPUB export takes an id and looks the book up on its own; no book was added in this
    // test, and the error has to be the same.
    const auto epub = WriteExportUtil::exportBookEpub(424242, true, std::nullopt);
    ASSERT_FALSE(epub.ok());
    EXPECT_EQ(epub.error(), u"作品不存在"_s);
}

} // namespace
