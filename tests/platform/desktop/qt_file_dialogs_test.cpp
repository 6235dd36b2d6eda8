// The QFileDialog backend, driven through the dialog it opens (offscreen, Qt's own dialog).
#include "platform/desktop/qt_file_dialogs.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

using namespace platform::desktop;

// Runs `act` on the file dialog as soon as it is shown (the static dialog calls block in exec()).
// A dialog that does not turn up within ten seconds fails the test instead of hanging it.
void whenFileDialogOpens(std::function<void(QFileDialog*)> act)
{
    // Has no parent and deletes itself once it has found the dialog or given up. It must be
    // started before the blocking dialog call, because its ticks are then delivered by the
    // dialog's own event loop.
    auto* poll = new QTimer;
    poll->setInterval(5);
    auto deadline = std::make_shared<QDeadlineTimer>(10000);
    // The captures are copies, since this function has returned before the first tick comes.
    QObject::connect(poll, &QTimer::timeout, [poll, act, deadline] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // No modal widget, or one of another kind, counts as "not yet" until the deadline has
        // passed.
        if (!dialog && !deadline->hasExpired())
            return;
        // Stopped before act runs, so that an event loop started from act cannot tick again and
        // act twice. The deletion is put off because the timer is still emitting the signal being
        // handled.
        poll->stop();
        poll->deleteLater();
        if (dialog) {
            act(dialog);
            return;
        }
        ADD_FAILURE() << "no file dialog was shown";
        // Closes whatever dialog came up instead, so that a call blocked in its exec() can return.
        if (auto* other = qobject_cast<QDialog*>(modal))
            other->reject();
    });
    poll->start();
}

TEST(QtFileDialogsTest, NameFilterListsTheExtensions)
{
    // No extensions give an empty filter. Several are joined by blanks in the order given, so zip
    // stays before txt.
    struct Row {
        QStringList extensions;
        QString filter;
    } rows[] = {{{}, QString()}, {{"txt"}, "*.txt"}, {{"zip", "txt"}, "*.zip *.txt"}};
    for (const Row& row : rows)
        EXPECT_EQ(QtFileDialogs::nameFilter(row.extensions), row.filter) << row.filter.toStdString();
}

TEST(QtFileDialogsTest, SaveDialogProposesTheNameAndAnswersTheChosenPath)
{
    QTemporaryDir dir;
    QWidget window;
    QtFileDialogs dialogs(&window);
    QString shownTitle;
    QStringList shownFilters;
    whenFileDialogOpens([&](QFileDialog* dialog) {
        shownTitle = dialog->windowTitle();
        shownFilters = dialog->nameFilters();
        // Moves to the empty temporary folder and selects the name there: the expected path is
        // known, and no existing file can bring up a question about overwriting.
        dialog->setDirectory(dir.path());
        dialog->selectFile(QStringLiteral("《长夜》[青山].txt"));
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept, through the public slot
    });
    std::optional<QString> answer;
    bool answered = false;
    QObject context;
    dialogs.saveFile(QStringLiteral("导出电子书"), QStringLiteral("《长夜》[青山].txt"), {"txt"}, &context,
                     [&](std::optional<QString> path) {
                         answered = true;
                         answer = path;
                     });
    // saveFile blocks until the dialog is closed and answers before it returns, so nothing has to
    // be waited for.
    ASSERT_TRUE(answered);
    EXPECT_EQ(shownTitle, QStringLiteral("导出电子书"));
    EXPECT_TRUE(shownFilters.join(' ').contains("*.txt"));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(QDir::fromNativeSeparators(*answer), dir.filePath(QStringLiteral("《长夜》[青山].txt")));
}

TEST(QtFileDialogsTest, CancelledDialogAnswersNothing)
{
    QWidget window;
    QtFileDialogs dialogs(&window);
    whenFileDialogOpens([](QFileDialog* dialog) { dialog->reject(); });
    bool answered = false;
    // Starts with a value, so that finding it empty afterwards proves the callback stored an empty
    // answer.
    std::optional<QString> answer = QStringLiteral("x");
    // A null context sets no limit on the answer: the callback still runs.
    dialogs.openFile(QStringLiteral("选择章节导入(.txt)"), {"txt"}, nullptr, [&](std::optional<QString> path) {
        answered = true;
        answer = path;
    });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(answer.has_value());
}

TEST(QtFileDialogsTest, FolderDialogStartsInTheGivenFolderWhenItExists)
{
    QTemporaryDir given;
    QWidget window;
    QtFileDialogs dialogs(&window);
    // For the missing folder the test asks just that the dialog does not claim to be there; where
    // it opens instead is left open.
    struct Row {
        const char* what;
        QString start;
        bool startsThere;
    } rows[] = {
        {"an existing folder", given.path(), true},
        {"a missing folder is not opened", given.path() + QStringLiteral("/gone"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QString shown;
        whenFileDialogOpens([&](QFileDialog* dialog) {
            // Read here because the dialog exists only while pickFolder is blocked.
            shown = dialog->directory().absolutePath();
            dialog->reject();
        });
        dialogs.pickFolder(QStringLiteral("更换存储目录"), row.start, nullptr, [](std::optional<QString>) {});
        EXPECT_EQ(QDir(shown) == QDir(row.start), row.startsThere) << shown.toStdString();
    }
}

TEST(QtFileDialogsTest, AnswerIsDroppedWhenTheAskingObjectClosedMeanwhile)
{
    QWidget window;
    QtFileDialogs dialogs(&window);
    auto* context = new QObject;
    // The asking object goes between question and answer: it is deleted while the dialog is open,
    // and the cancel follows.
    whenFileDialogOpens([&](QFileDialog* dialog) {
        delete context;
        dialog->reject();
    });
    // Even a cancel is an answer; it must not reach a closed page.
    bool answered = false;
    dialogs.pickFolder(QStringLiteral("选择文件夹"), QString(), context, [&](std::optional<QString>) { answered = true; });
    EXPECT_FALSE(answered);
}

} // namespace
