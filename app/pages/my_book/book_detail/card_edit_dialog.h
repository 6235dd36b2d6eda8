#pragma once
// The card form in its dialog: name, remark, attributes, aliases, tags, the highlight switch and
// the colour dot, then "取消" and "确认". It stores only on "确认" (CardEditForm); an empty name
// is refused with a toast and the dialog stays. Openers: the cards tab (new card, template copy,
// edit), the chapter editor (edit) and the relation graph (view, without a callback).
#include "app/pages/my_book/book_detail/card_edit_form.h"
#include "lumenkit/widgets/dialog/rv_dialog_parts.h"

#include <QAbstractButton>
#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;
class RvTextEditingController;
class RvTextFiled;
class VnCheckBox;

struct CardEditArgs {
    qint64 bookId = 0;
    std::optional<CardBox> card;
    // The card is an unsaved template copy: the save creates it.
    bool asNew = false;
    std::function<void()> onSaveOk;
    qint64 typeId = 0;
};

// A wrapped row of painted chips, each with a small remove mark over its top right corner; a click
// on a chip reports it, a click on its mark removes it.
class CardEntryChips : public QWidget {
    Q_OBJECT
public:
    CardEntryChips(const QString& removeTip, QWidget* parent = nullptr);

    void setEntries(const QStringList& entries);
    const QStringList& entries() const { return _entries; }
    // Where chip `index` and its remove mark lie.
    QRect chipRect(int index) const;
    QRect removeRect(int index) const;

    std::function<void(int)> onTap;
    std::function<void(int)> onRemove;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QRect> layoutFor(int width) const;

    QString _removeTip;
    QStringList _entries;
    QList<QRect> _rects;
};

class VnCardEditDialog : public RvDialogCard {
    Q_OBJECT
public:
    static constexpr int kWidth = 450;
    static inline const QString kEditTitle = QStringLiteral("编辑卡片");

    // Opens the form on the global overlay; nullptr without one.
    static VnCardEditDialog* show(const QString& title, CardEditArgs args);

    VnCardEditDialog(const QString& title, CardEditArgs args, std::function<void()> onClose);

    CardEditForm& form() { return _form; }
    RvTextFiled* nameField() const { return _name; }
    RvTextFiled* remarkField() const { return _remark; }
    RvTextEditingController* nameController() const { return _nameController; }
    RvTextEditingController* remarkController() const { return _remarkController; }
    CardEntryChips* aliasChips() const { return _aliases; }
    CardEntryChips* tagChips() const { return _tags; }
    QWidget* attrRows() const { return _attrRows; }
    QAbstractButton* addAttrButton() const { return _addAttr; }
    QAbstractButton* addAliasButton() const { return _addAlias; }
    QAbstractButton* addTagButton() const { return _addTag; }
    QAbstractButton* colorDot() const { return _dot; }
    VnCheckBox* highlightBox() const { return _highlight; }

    // "确认": stores and closes, or says why not and stays.
    void saveCard();
    void close();

    // The dialogs behind the add buttons and taps (tests drive them as a user would).
    void addAttr();
    void editAttr(int index);
    void addEntry(bool alias);
    void editEntry(bool alias, int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* section(const QString& title, const QString& addTip, QAbstractButton** button);
    void refreshAttrs();
    void refreshEntries();

    CardEditArgs _args;
    CardEditForm _form;
    std::function<void()> _onClose;
    RvTextEditingController* _nameController;
    RvTextEditingController* _remarkController;
    RvTextFiled* _name = nullptr;
    RvTextFiled* _remark = nullptr;
    QWidget* _attrRows = nullptr;
    QVBoxLayout* _attrLayout = nullptr;
    CardEntryChips* _aliases = nullptr;
    CardEntryChips* _tags = nullptr;
    QAbstractButton* _addAttr = nullptr;
    QAbstractButton* _addAlias = nullptr;
    QAbstractButton* _addTag = nullptr;
    QAbstractButton* _dot = nullptr;
    VnCheckBox* _highlight = nullptr;
};
