#pragma once
// The short-phrase pages' logic: the global phrases (ShortWordManageController) or one book's own
// phrases (ShortWordOfBookManageController) in their order, added and edited in a two-field
// dialog (the content with the caret where it is to stand, and the title shown in lists), deleted
// for good with their delete records and reordered by dragging. The editor takes the phrases when
// a page is left.
#include "app/database/db_manager/fast_edit_words_dao.h"
#include "app/database/db_manager/fast_edit_words_of_book_dao.h"
#include "app/pages/my_book/edit_chapter/word_lists/word_list_controller.h"

#include <QVariantMap>
#include <optional>

namespace short_word_texts {
inline const QString kTitle = QStringLiteral("快捷短语管理");
inline const QString kEmpty = QStringLiteral("短语内容不能为空");
inline const QString kContentHint = QStringLiteral("内容（必填，注意光标停留位置）");
inline const QString kTitleHint = QStringLiteral("标题（非必填，用于显示）");
} // namespace short_word_texts

// What both pages share; Dao is the data access of the page's kind of phrase.
template <class R, class Dao>
class PhraseListOf : public WordListOf<R> {
public:
    using WordListOf<R>::WordListOf;

    void addChar() override;
    void editChar(const R& phrase) override;
    // The dialog's "确认" (editing: the phrase edited, else a new one): an empty content is
    // refused with its toast, else the phrase is stored and the list read again. False keeps the
    // dialog open.
    bool submit(const std::optional<R>& editing, const QString& content, const QString& title, int caret);
    // The editor reloads its phrases and the book's switch.
    void updateWords() override;

protected:
    WordListController::DeleteTexts deleteTexts() const override;
    platform::Status saveOrder(const QList<qint64>& ids) override { return Dao::saveOrder(ids); }
    // For good with delete records, and the edit time stamped so that the deletion reaches the
    // backup.
    platform::Status remove(const QList<R>& chosen) override;
    virtual platform::Status add(const QString& title, const QString& value, qint64 caret) = 0;
};

using ShortWordManageState = WordListState<FastEditWordsBox>;

class ShortWordManageController : public PhraseListOf<FastEditWordsBox, FastEditWordsDao> {
    Q_OBJECT
public:
    explicit ShortWordManageController(AppContext& app, QObject* parent = nullptr);

protected:
    platform::Result<QList<FastEditWordsBox>> readList() override { return FastEditWordsDao::getAll(); }
    platform::Status add(const QString& title, const QString& value, qint64 caret) override;
};

class ShortWordOfBookManageController : public PhraseListOf<FastEditWordsBoxOfBook, FastEditWordsOfBookDao> {
    Q_OBJECT
public:
    // `routeArgs` may hold "bookId" (0 when missing) and "bookName" (empty when missing).
    ShortWordOfBookManageController(AppContext& app, const QVariantMap& routeArgs, QObject* parent = nullptr);

    qint64 bookId() const { return _bookId; }
    const QString& bookName() const { return _bookName; }
    // The grey line above the list.
    QString bookLine() const;

protected:
    platform::Result<QList<FastEditWordsBoxOfBook>> readList() override;
    platform::Status add(const QString& title, const QString& value, qint64 caret) override;

private:
    qint64 _bookId;
    QString _bookName;
};
