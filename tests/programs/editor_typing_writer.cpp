// A program that only tests start: it opens the store in the folder it is given, opens a chapter
// in the chapter editor's controller and types into it one key every 300 ms, as an author typing
// steadily, until it is killed. The editor's clock is its own, moved by each key, and the event
// loop turns after each key, so that a save the editor made due runs while no real time passes
// (the pause before a save never ends). It tells its parent what it did, one flushed line each:
//   ready <chapter id> <length>   the chapter is open with a text of that length
//   key <n> <ms>                  key n (from 0) was typed at that time and its due saves ran
//   not-opened <why>              the store or the chapter could not be opened
//
//   editor_typing_writer FOLDER PREFERENCES-FOLDER
//
// Key n types editorTypingKey(n), so the stored text tells exactly which keys it holds.
#include "app/config/app_context.h"
#include "app/database/db_manager/app_data_access_context.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/object_box.h"
#include "app/objectbox_model.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_field.h"
#include "app/utils/tools_clock.h"
#include "lumenkit/config/rv_global.h"
#include "programs/editor_typing_key.h"
#include "support/fake_sound_player.h"

#include <QApplication>
#include <QDateTime>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>

namespace {

constexpr qint64 kBookId = 1;
constexpr qint64 kJuanId = 1;
constexpr qint64 kChapterId = 1;
constexpr int kKeyEveryMs = 300;
constexpr int kMaxKeys = 100000;

void say(const QString& line)
{
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// The content field as the editor sees it, held in memory; typing appends at the caret.
class Field : public EditChapterField {
public:
    const QString& text() const override { return _text; }
    int selectionBase() const override { return _caret; }
    int selectionExtent() const override { return _caret; }
    void setSelection(int base, int) override { _caret = std::clamp(base, 0, int(_text.size())); }
    bool isComposing() const override { return false; }
    void commitComposition() override {}
    int scrollY() const override { return 0; }
    void setScrollY(int) override {}
    void setTextWithCaret(const QString& text, int caret) override
    {
        _text = text;
        _caret = std::clamp(caret, 0, int(_text.size()));
    }
    void replaceRange(int from, int to, const QString& text, int caret) override
    {
        const QString removed = _text.mid(from, to - from);
        _text.replace(from, to - from, text);
        _caret = caret;
        if (onTextChanged)
            onTextChanged(from, removed, text);
    }
    void replaceRanges(const TextReplacements& replacements, int caret) override
    {
        for (auto it = replacements.crbegin(); it != replacements.crend(); ++it)
            replaceRange(it->from, it->to, it->text, caret);
    }
    bool hasFocus() const override { return true; }
    void focus() override {}
    bool canUndo() const override { return false; }
    bool canRedo() const override { return false; }
    void clearUndo() override {}

    void type(const QString& typed)
    {
        const int at = _caret;
        _text.insert(at, typed);
        _caret = at + int(typed.size());
        if (onTextChanged)
            onTextChanged(at, QString(), typed);
    }

private:
    QString _text;
    int _caret = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    // Never outlive the test that started this program.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fputs("usage: editor_typing_writer FOLDER PREFERENCES-FOLDER\n", stderr);
        return 64;
    }
    // The editor's clock: moved by hand, one step per key.
    qint64 micros = QDateTime::currentMSecsSinceEpoch() * 1000;
    ToolsClock::Override clock([&micros] { return micros; });

    if (auto prefs = RvGlobal::init(args[2]); !prefs) {
        say(QStringLiteral("not-opened %1").arg(prefs.error()));
        return 2;
    }
    auto store = openStore(args[1]);
    if (!store) {
        say(QStringLiteral("not-opened %1").arg(store.error()));
        return 2;
    }
    setObjectBox(std::make_shared<ObjectBox>(std::move(store).value()));
    auto found = WriteChapterDao::exist(kChapterId);
    if (!found) {
        say(QStringLiteral("not-opened %1").arg(found.error()));
        return 2;
    }
    if (!found.value()) {
        if (auto added = WriteChapterDao::addChapter(kBookId, kJuanId, kChapterId, 0, false, false,
                                                     QStringLiteral("第1章"), QString());
            !added) {
            say(QStringLiteral("not-opened %1").arg(added.error()));
            return 2;
        }
    }

    AppContext context;
    FakeSoundPlayers sounds;
    context.soundPlayers = sounds.factory();
    Field field;
    EditChapterController editor(context, AppDataAccessContext::instance(),
                                 {{QStringLiteral("chapterId"), kChapterId}});
    editor.attachContentField(&field);
    editor.start();
    QCoreApplication::processEvents();
    if (!editor.state.chapter) {
        say(QStringLiteral("not-opened the chapter did not open"));
        return 2;
    }
    field.setSelection(int(field.text().size()), int(field.text().size()));
    say(QStringLiteral("ready %1 %2").arg(kChapterId).arg(field.text().size()));

    for (int n = 0; n < kMaxKeys; ++n) {
        micros += qint64(kKeyEveryMs) * 1000;
        field.type(editorTypingKey(n));
        // A save made due by this key runs now; a pause never ends, as no real time passes.
        QCoreApplication::processEvents();
        say(QStringLiteral("key %1 %2").arg(n).arg(micros / 1000));
    }
    return 0;
}
