// A program that only tests start: it opens the store in the folder it is given and saves
// chapters through the data-access classes the way the chapter editor does (the text, a version
// step, a history version and today's writing record, one transaction per save) until it is
// killed. It tells its parent what it does, one flushed line each:
//   ready                      the store is open and the chapters exist
//   writing <id> <version>     a save of that version begins
//   saved <id> <version>       that save is committed
//   failed <id> <version> <why>
//   stored <id> <version>      what the store holds after a failed save
//   not-opened <why>           the store could not be opened
//
//   chapter_save_writer FOLDER SEED               saves until killed (at most kMaxSaves)
//   chapter_save_writer FOLDER SEED --size-limit  saves once, then caps the size of every file it
//                                                 writes at what the store's files hold now
//                                                 (SIGXFSZ ignored), saves once more and exits
#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/data_access_context.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/database/db_manager/write_day_record_dao.h"
#include "app/database/object_box.h"
#include "app/objectbox_model.h"
#include "app/utils/write_count_util.h"
#include "platform/core/result_try.h"
#include "programs/chapter_save_text.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <sys/prctl.h>
#include <sys/resource.h>

namespace {

constexpr qint64 kBookId = 1;
constexpr qint64 kJuanId = 1;
constexpr qint64 kChapterIds[] = {1, 2, 3};
constexpr int kMaxSaves = 5000;

// The preferences the data-access classes read, at the program's defaults except a short history,
// which keeps the store small while still pushing out old versions.
class WriterContext : public DataAccessContext {
public:
    void updateEditTime() override {}
    bool isFormatIndent() override { return false; }
    qint64 historyMaxQty() override { return 5; }
    int chapterSortType() override { return 0; }
    QString author() override { return {}; }
    void setAuthor(const QString&) override {}
    qint64 lastBackupTimeCloud() override { return 0; }
    int textCountShowType() override { return 1; }
    bool bookOrderDesc() override { return false; }
    void removePreference(const QString&) override {}
    OpenChapterEditor* openChapterEditor() override { return nullptr; }
};

void say(const QString& line)
{
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

platform::Status createMissingChapters()
{
    return dao::inTransaction([]() -> platform::Status {
        for (qint64 id : kChapterIds) {
            LET(found, WriteChapterDao::exist(id));
            if (!found)
                TRY(WriteChapterDao::addChapter(kBookId, kJuanId, id, 0, false, false,
                                                    QStringLiteral("第%1章").arg(id), QString()));
        }
        return platform::Status::success();
    });
}

// One save of the next version, as the editor stores a dirty chapter: the record with its new text,
// caret and counts through WriteChapterDao::update (which steps the version), a history version
// of the saved text, and the characters added to today's record.
platform::Status saveNextVersion(qint64 id)
{
    LET(stored, WriteChapterDao::getChapterById(id));
    if (!stored)
        return platform::Status::failure(QStringLiteral("chapter %1 is missing").arg(id));
    WriteChapterBox record = *stored;
    const qint64 version = record.version + 1;
    say(QStringLiteral("writing %1 %2").arg(id).arg(version));
    const QString text = chapterSaveText(id, version);
    const qint64 chars = WriteTextCountUtil::charCount(text);
    const qint64 words = WriteTextCountUtil::textCount(text);
    const qint64 addedChars = std::max<qint64>(0, chars - record.charCount);
    const qint64 addedWords = std::max<qint64>(0, words - record.textCount);
    record.content = text;
    record.lastSelection = text.size();
    record.lastScrollY = 0;
    record.charCount = chars;
    record.textCount = words;
    record.updateTime = ToolsClock::currentTimeMillis();
    platform::Status saved = dao::inTransaction([&]() -> platform::Status {
        TRY(WriteChapterDao::update(&record));
        TRY(WriteChapterHistoryDao::addHistory(record.bookId, record.id, record.name, record.content,
                                                   record.lastScrollY, record.lastSelection));
        return WriteDayRecordDao::addCharCount(addedChars, addedWords);
    });
    if (saved)
        say(QStringLiteral("saved %1 %2").arg(id).arg(version));
    else
        say(QStringLiteral("failed %1 %2 %3").arg(id).arg(version).arg(saved.error()));
    return saved;
}

// No file written from here on may grow beyond the largest of the store's files now.
void capFileSizes(const QString& folder)
{
    const qint64 cap = std::max(QFileInfo(folder + QStringLiteral("/data.db")).size(),
                                QFileInfo(folder + QStringLiteral("/data.db-wal")).size());
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(cap);
    setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace

int main(int argc, char* argv[])
{
    // Never outlive the test that started this program.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fputs("usage: chapter_save_writer FOLDER SEED [--size-limit]\n", stderr);
        return 64;
    }
    const QString folder = args[1];
    QRandomGenerator random(args[2].toUInt());
    const bool sizeLimit = args.contains(QStringLiteral("--size-limit"));

    WriterContext context;
    DataAccessContext::install(&context);
    auto store = openStore(folder);
    if (!store) {
        say(QStringLiteral("not-opened %1").arg(store.error()));
        return 2;
    }
    setObjectBox(std::make_shared<ObjectBox>(std::move(store).value()));
    if (auto created = createMissingChapters(); !created) {
        say(QStringLiteral("not-opened %1").arg(created.error()));
        return 2;
    }
    say(QStringLiteral("ready"));

    if (sizeLimit) {
        const qint64 id = kChapterIds[0];
        if (!saveNextVersion(id))
            return 3;
        capFileSizes(folder);
        // The outcome is told on standard output; the run itself went as planned either way.
        const bool failed = !saveNextVersion(id).ok();
        auto back = WriteChapterDao::getChapterById(id);
        if (back && *back)
            say(QStringLiteral("stored %1 %2").arg(id).arg((*back)->version));
        setObjectBox(nullptr);
        return failed ? 0 : 1;
    }

    for (int i = 0; i < kMaxSaves; ++i) {
        const qint64 id = kChapterIds[random.bounded(int(std::size(kChapterIds)))];
        if (!saveNextVersion(id))
            return 3;
    }
    setObjectBox(nullptr);
    return 0;
}
