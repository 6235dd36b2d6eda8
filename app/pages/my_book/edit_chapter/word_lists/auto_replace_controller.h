#pragma once
// The auto-replace rules page's logic: the live rules in their priority order, each with its
// switch, added and edited in a two-field dialog (the typed text, the replacement with the caret
// where it is to stand), deleted by their flag (kept for sync) and reordered by dragging. The
// editor takes the rules when the page is left.
#include "app/database/tables/auto_replace_box.h"
#include "app/pages/my_book/edit_chapter/word_lists/word_list_controller.h"

#include <optional>

using AutoReplaceState = WordListState<AutoReplaceBox>;

class AutoReplaceController : public WordListOf<AutoReplaceBox> {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("自动替换规则管理");
    static inline const QString kEmptyA = QStringLiteral("输入的文字不能为空");
    static inline const QString kEmptyB = QStringLiteral("自动替换成的文字不能为空");
    static inline const QString kHintA = QStringLiteral("输入的文字");
    static inline const QString kHintB = QStringLiteral("自动替换成的文字（注意光标停留位置）");

    using WordListOf::WordListOf;

    void addChar() override;
    void editChar(const AutoReplaceBox& rule) override;
    // The dialog's "确认" (editing: the rule edited, else a new one): the two checks with their
    // toasts, then the rule is stored and the list read again. False keeps the dialog open.
    bool submit(const std::optional<AutoReplaceBox>& editing, const QString& contentA, const QString& contentB,
                int caret);
    // The row's switch, in both modes: shown at once, stored on the next turn (delaySave).
    void setEnable(int index, bool enable);
    // Stores the switch on the rule as stored then, nothing else of it.
    void delaySave(qint64 id, bool enable);
    // The editor reloads its enabled rules.
    void updateWords() override;

protected:
    DeleteTexts deleteTexts() const override;
    platform::Result<QList<AutoReplaceBox>> readList() override;
    platform::Status saveOrder(const QList<qint64>& ids) override;
    // Flags the rules deleted, and stamps the edit time so that the deletion reaches the backup.
    platform::Status remove(const QList<AutoReplaceBox>& chosen) override;
};
