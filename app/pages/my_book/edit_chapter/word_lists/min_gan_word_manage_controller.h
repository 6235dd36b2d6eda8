#pragma once
// The local sensitive words page's logic: the author's own words (enabled or not) in their
// order, shown and edited as text and stored as Base64 of their UTF-8 bytes, added and edited in
// an input dialog (a text blank after trimming is refused once the dialog has closed), deleted
// for good with their delete records and reordered by dragging. The editor reads the enabled
// words at each check, so leaving the page tells it nothing.
#include "app/database/tables/write_min_gan_word_box.h"
#include "app/pages/my_book/edit_chapter/word_lists/word_list_controller.h"

using MinGanWordManageState = WordListState<WriteMinGanWordBox>;

class MinGanWordManageController : public WordListOf<WriteMinGanWordBox> {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("本地敏感词管理");
    static inline const QString kEmpty = QStringLiteral("敏感词不能为空");
    static inline const QString kBlank = QStringLiteral("敏感词不能为空～");
    static inline const QString kAdded = QStringLiteral("添加成功～");
    static inline const QString kEdited = QStringLiteral("编辑成功～");

    using WordListOf::WordListOf;

    // The word as the list and the edit dialog show it: the decoded text, or the stored value
    // itself when it is not Base64 of UTF-8 text (a damaged backup, say).
    static QString shownWord(const WriteMinGanWordBox& word);
    // What is stored for a typed word.
    static QString storedValue(const QString& text);

    void addChar() override;
    void editChar(const WriteMinGanWordBox& word) override;
    // The text of a closed dialog (editing: the word edited, else a new one): a text blank after
    // trimming is refused with its toast; else it is stored as typed, with the toast that says so,
    // and the list is read again.
    void submit(const std::optional<WriteMinGanWordBox>& editing, const QString& text);
    // The pattern's "删除" step, under the name this page gives it.
    void deleteSelect() { confirmDelete(); }

protected:
    DeleteTexts deleteTexts() const override;
    // Every stored word, by sortIndex, then createTime.
    platform::Result<QList<WriteMinGanWordBox>> readList() override;
    platform::Status saveOrder(const QList<qint64>& ids) override;
    platform::Status remove(const QList<WriteMinGanWordBox>& chosen) override;
};
