#pragma once
// The word-list pages on a fresh store with a hand-moved clock, an overlay host for their dialogs
// and toasts, preferences in their own folder and a recording editor installed in the context.
// Kind describes one of the four lists to the table tests: how a record of it is stored, how its
// page is made and what the store holds of it.
#include "../../../../database/db_manager/dao_test_fixture.h"
#include "app/config/app_context.h"
#include "app/database/db_manager/auto_replace_dao.h"
#include "app/database/db_manager/fast_edit_words_dao.h"
#include "app/database/db_manager/fast_edit_words_of_book_dao.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/db_manager/write_min_gan_word_dao.h"
#include "app/database/tables/local_delete_record_box.h"
#include "app/pages/my_book/edit_chapter/word_lists/auto_replace_controller.h"
#include "app/pages/my_book/edit_chapter/word_lists/min_gan_word_manage_controller.h"
#include "app/pages/my_book/edit_chapter/word_lists/short_word_manage_controller.h"
#include "app/pages/my_book/edit_chapter/word_lists/word_list_pages.h"
#include "app/pages/my_book/edit_chapter/word_lists/word_lists_editor.h"
#include "app/router/route_map.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_multi_click_util.h"
#include "platform/state/registry.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QLabel>
#include <QStringList>
#include <functional>
#include <memory>

// The open editor as the pages reach it: each call in one log.
class RecordingWordListsEditor : public WordListsEditor {
public:
    void reloadReplaceRules() override { log.append(QStringLiteral("rules")); }
    void reloadPhrases() override { log.append(QStringLiteral("phrases")); }
    QStringList log;
};

// One stored record of a list, as the tests compare them.
struct StoredWord {
    qint64 id = 0;
    QString text;
    qint64 sortIndex = 0;
    qint64 updateTime = 0;
    qint64 isDelete = 0;
};

struct WordListKind {
    const char* name;
    QString title;
    // Stores a record with this text through the list's data access.
    std::function<void(const QString& text)> add;
    std::function<WordListPage*(AppContext&)> page;
    // Every stored record of the list (deleted rules included), by id.
    std::function<QList<StoredWord>()> stored;
    // A deletion flags rules, and removes the others with a delete record each.
    bool deletesByFlag = false;
    // What the editor is told when the page goes.
    QStringList editorLog;
    // The confirmation before a delete.
    QString deleteTitle;
    QString deleteMessage;
};

inline constexpr qint64 kWordListBook = 77;

inline QList<WordListKind> wordListKinds()
{
    using namespace Qt::StringLiterals;
    const auto rows = [](auto list, auto text) {
        QList<StoredWord> out;
        for (const auto& r : list)
            out.append({r.id, text(r), r.sortIndex, r.updateTime, 0});
        std::sort(out.begin(), out.end(), [](const StoredWord& a, const StoredWord& b) { return a.id < b.id; });
        return out;
    };
    return {
        {"auto-replace rules", u"自动替换规则管理"_s,
         [](const QString& t) { must(AutoReplaceDao::add(t, t + u"!"_s, 1, QString())); },
         [](AppContext& app) -> WordListPage* { return new AutoReplacePage(app); },
         [] {
             QList<StoredWord> out;
             for (const AutoReplaceBox& r : must(AutoReplaceDao::getAll()))
                 out.append({r.id, r.contentA, r.sortIndex, r.updateTime, r.isDelete});
             std::sort(out.begin(), out.end(), [](const StoredWord& a, const StoredWord& b) { return a.id < b.id; });
             return out;
         },
         true, {u"rules"_s}, u"删除规则"_s, u"确定删除选中的规则吗?"_s},
        {"global phrases", u"快捷短语管理"_s,
         [](const QString& t) { must(FastEditWordsDao::add(t, t + u"!"_s, 0)); },
         [](AppContext& app) -> WordListPage* { return new ShortWordManagePage(app); },
         [rows] { return rows(must(FastEditWordsDao::getAll()), [](const FastEditWordsBox& r) { return r.title; }); },
         false, {u"phrases"_s}, u"删除快捷短语"_s, u"确定删除选中的快捷短语吗?"_s},
        {"book phrases", u"快捷短语管理"_s,
         [](const QString& t) { must(FastEditWordsOfBookDao::add(t, t + u"!"_s, 0, kWordListBook)); },
         [](AppContext& app) -> WordListPage* {
             return new ShortWordOfBookManagePage(
                 app, {{RouteMap::argBookId, kWordListBook}, {RouteMap::argBookName, u"长夜"_s}});
         },
         [rows] {
             return rows(must(FastEditWordsOfBookDao::getAll()), [](const FastEditWordsBoxOfBook& r) { return r.title; });
         },
         false, {u"phrases"_s}, u"删除快捷短语"_s, u"确定删除选中的快捷短语吗?"_s},
        {"sensitive words", u"本地敏感词管理"_s,
         [](const QString& t) { must(WriteMinGanWordDao::add(MinGanWordManageController::storedValue(t))); },
         [](AppContext& app) -> WordListPage* { return new MinGanWordManagePage(app); },
         [rows] {
             return rows(must(WriteMinGanWordDao::getAll()),
                         [](const WriteMinGanWordBox& r) { return MinGanWordManageController::shownWord(r); });
         },
         false, {}, u"删除敏感词"_s, u"确定删除选中的敏感词吗?"_s},
    };
}

class WordListPageFixture : public OverlayFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        OverlayFixtureOn<DaoTest>::SetUp();
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        app.wordListsEditor = &editor;
    }
    void TearDown() override
    {
        closePage();
        platform::state::Registry::instance().clear();
        RvGlobal::reset();
        OverlayFixtureOn<DaoTest>::TearDown();
    }

    // Stores records with these texts, a millisecond apart.
    void seed(const WordListKind& kind, const QStringList& texts)
    {
        for (const QString& text : texts) {
            kind.add(text);
            ctx.advanceMillis(1);
        }
    }
    // The kind's page, shown at the size of a window.
    WordListPage& openPage(const WordListKind& kind)
    {
        closePage();
        // Each page's buttons are clicked as if for the first time.
        RvMultiClickUtil::reset();
        shown.reset(kind.page(app));
        shown->resize(720, 640);
        shown->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(shown.get()));
        settle();
        return *shown;
    }
    void closePage()
    {
        shown.reset();
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // The shown texts of the list, in order.
    QStringList shownTexts() const
    {
        QStringList out;
        for (const WordListRow& row : shown->frame()->model()->rows())
            out << row.text;
        return out;
    }
    // The live texts of the store in list order (sortIndex, then id).
    static QStringList storedOrder(const WordListKind& kind)
    {
        QList<StoredWord> live;
        for (const StoredWord& w : kind.stored())
            if (w.isDelete != 1)
                live.append(w);
        std::stable_sort(live.begin(), live.end(),
                         [](const StoredWord& a, const StoredWord& b) { return a.sortIndex < b.sortIndex; });
        QStringList out;
        for (const StoredWord& w : live)
            out << w.text;
        return out;
    }
    // The texts of every label in a widget (a dialog's title and message).
    static QStringList labels(QWidget* widget)
    {
        QStringList out;
        if (widget)
            for (QLabel* label : widget->findChildren<QLabel*>())
                out << label->text();
        return out;
    }

    QTemporaryDir prefs;
    AppContext app;
    RecordingWordListsEditor editor;
    std::unique_ptr<WordListPage> shown;
};
