// The author's own background picture copied into the cover folder: the name it keeps or the free
// name it gets, what it never replaces (a book's cover, a packaged picture's name, the picked file
// itself), a picture Qt cannot read, and that a copy leaves no temporary file behind.
#include "app/pages/my_book/edit_chapter/setting/theme_bg_pic_copy.h"

#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/tables/write_book_box.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Copies small one-colour pictures from a `picks` folder into a `cover` folder with
// ThemeBgPicCopy::copyInto and checks the returned name, the colours left in the folder and the
// absence of part files. Book covers come from rows in the test database and the default cover
// from the preferences, so both have to be set up before a copy. The colour is the evidence: the
// picked picture is blue, older ones are red, and a file that changes colour has been overwritten.
class ThemeBgPicCopyTest : public DaoTest {
protected:
    void SetUp() override
    {
        DaoTest::SetUp();
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        ASSERT_TRUE(files.isValid());
        // Both folder paths end in a slash, as names are simply appended to them.
        covers = files.filePath(u"cover"_s) + u'/';
        picks = files.filePath(u"picks"_s) + u'/';
        ASSERT_TRUE(QDir().mkpath(covers));
        ASSERT_TRUE(QDir().mkpath(picks));
    }

    // A picture of one colour; the colour tells the copies apart.
    static void picture(const QString& path, QColor color, const char* format = "PNG")
    {
        QImage image(32, 18, QImage::Format_RGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(path, format, 100)); // lossless, so the colour reads back exactly
    }
    // One pixel is enough because picture() fills the whole image.
    static QColor colorOf(const QString& path) { return QImage(path).pixelColor(0, 0); }

    // Adds a database row and no file, so a name can be taken by a book while the folder has
    // nothing under it.
    void coverOfABook(const QString& name)
    {
        WriteBookBox book;
        book.name = u"书"_s;
        book.picUrl = name;
        ASSERT_TRUE(box<WriteBookBox>().put(book).ok());
    }

    // Includes hidden files, so a part file whose name starts with a dot is found too.
    QStringList leftovers() const { return QDir(covers).entryList({u"*.part"_s}, QDir::Files | QDir::Hidden); }

    void TearDown() override
    {
        RvGlobal::reset();
        DaoTest::TearDown();
    }

    QTemporaryDir prefs;
    QTemporaryDir files;
    QString covers;
    QString picks;
};

TEST_F(ThemeBgPicCopyTest, TheNameAPictureGets)
{
    struct Case {
        const char* name;
        QString picked;
        // Runs after the folder has been emptied and before the copy; an empty function means
        // nothing to prepare.
        std::function<void()> before;
        QString stored;
    };
    // Database rows and the default-cover preference stay from one case to the next, so a later
    // case using cover.png or paper.png would find the name taken. In the free-name case cover.png
    // belongs to a book, cover_1.png is a file and cover_2.png is a cover known from the database
    // alone, which leaves cover_3.png.
    const Case cases[] = {
        {"nominal: its own name", u"晚霞.png"_s, {}, u"晚霞.png"_s},
        {"nominal: an older picture of the name is replaced", u"desk.png"_s,
         [this] { picture(covers + u"desk.png"_s, Qt::red); }, u"desk.png"_s},
        {"a packaged picture's name is never taken", u"01.webp"_s, {}, u"01_1.webp"_s},
        {"a book's cover is never replaced", u"cover.png"_s,
         [this] {
             picture(covers + u"cover.png"_s, Qt::red);
             coverOfABook(u"cover.png"_s);
         },
         u"cover_1.png"_s},
        {"the default cover is never replaced", u"paper.png"_s,
         [this] {
             picture(covers + u"paper.png"_s, Qt::red);
             ASSERT_TRUE(RvSpUtil::setString(u"sp_key_of_def_bg_pic"_s, u"paper.png"_s).ok());
         },
         u"paper_1.png"_s},
        {"the free name skips files already there and other covers", u"cover.png"_s,
         [this] {
             coverOfABook(u"cover.png"_s);
             picture(covers + u"cover_1.png"_s, Qt::red);
             coverOfABook(u"cover_2.png"_s);
         },
         u"cover_3.png"_s},
        {"robustness: a name with dots is made plain", u"a..b.png"_s, {}, u"a_.b.png"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(covers).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(covers));
        if (c.before)
            c.before();
        // Notes the names and colours before the copy, to compare with afterwards.
        const QStringList kept = QDir(covers).entryList(QDir::Files);
        QMap<QString, QColor> colours;
        for (const QString& name : kept)
            colours.insert(name, colorOf(covers + name));
        // The picture is encoded to match its suffix, so the 01.webp case needs Qt's WebP plugin.
        picture(picks + c.picked, Qt::blue, c.picked.endsWith(u".webp"_s) ? "WEBP" : "PNG");

        const platform::Result<QString> copied = ThemeBgPicCopy::copyInto(picks + c.picked, covers);
        ASSERT_TRUE(copied.ok()) << copied.error().toStdString();
        EXPECT_EQ(copied.value(), c.stored);
        EXPECT_EQ(colorOf(covers + c.stored), QColor(Qt::blue));
        for (const QString& name : kept) {
            // Skips the target itself, because in the desk.png case the red file is meant to turn
            // blue.
            if (name != c.stored)
                EXPECT_EQ(colorOf(covers + name), colours.value(name)) << name.toStdString() << " is left as it was";
        }
        EXPECT_TRUE(leftovers().isEmpty());
        EXPECT_TRUE(QFileInfo(picks + c.picked).isFile()) << "the picked file stays";
    }
}

TEST_F(ThemeBgPicCopyTest, APickThatIsTheTargetCopiesNothing)
{
    picture(covers + u"mine.png"_s, Qt::green);
    const platform::Result<QString> copied = ThemeBgPicCopy::copyInto(covers + u"mine.png"_s, covers);
    ASSERT_TRUE(copied.ok());
    EXPECT_EQ(copied.value(), u"mine.png"_s);
    EXPECT_EQ(colorOf(covers + u"mine.png"_s), QColor(Qt::green));
    // Lists hidden files as well, so a second copy or a temporary file would show.
    EXPECT_EQ(QDir(covers).entryList(QDir::Files | QDir::Hidden), QStringList{u"mine.png"_s});

    // Picked through another path to the same folder, it is the same file too.
    const platform::Result<QString> again =
        ThemeBgPicCopy::copyInto(covers + u"../cover/mine.png"_s, covers);
    // The path ../cover/mine.png differs as text but leads to the same file, so comparing the
    // strings would not be enough.
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value(), u"mine.png"_s);
    EXPECT_EQ(colorOf(covers + u"mine.png"_s), QColor(Qt::green));
}

TEST_F(ThemeBgPicCopyTest, APictureQtCannotReadCopiesNothing)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"text under a picture's name", "not a picture"},
        {"empty", ""},
        {"cut short", [] {
             // Keeps the first half of a valid PNG: the file starts correctly and breaks off
             // before its end.
             QImage image(64, 64, QImage::Format_RGB32);
             image.fill(Qt::yellow);
             QByteArray png;
             QBuffer buffer(&png);
             buffer.open(QIODevice::WriteOnly);
             image.save(&buffer, "PNG");
             return png.left(png.size() / 2);
         }()},
    };
    // Has the same name as the picks below, so a copy that replaced its target before finding the
    // picture unreadable would lose the red one.
    picture(covers + u"old.png"_s, Qt::red);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(picks + u"old.png"_s);
        // Truncates, so no bytes of the previous case remain behind a shorter one.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        const platform::Result<QString> copied = ThemeBgPicCopy::copyInto(picks + u"old.png"_s, covers);
        ASSERT_FALSE(copied.ok());
        EXPECT_EQ(copied.error(), u"无法读取该图片"_s);
        EXPECT_EQ(colorOf(covers + u"old.png"_s), QColor(Qt::red));
        EXPECT_TRUE(leftovers().isEmpty());
    }
    // A file that does not exist fails as well; here the error text is left open.
    EXPECT_FALSE(ThemeBgPicCopy::copyInto(picks + u"missing.png"_s, covers).ok());
}

} // namespace
