#pragma once
// The logic of the setting-cards tab: loading a book's card types and cards, choosing, adding,
// renaming, deleting and reordering types, and creating, editing, copying, moving, highlighting,
// trashing and reordering cards. The type last chosen in a book is kept in the preference
// "<bookId>_select_card_type_id". The book detail tab and the editor's side tab share one
// registered controller; changes that bear on the open editor's highlights are told to it through
// the open editor's PlanningEditor.
#include "app/pages/my_book/book_detail/card_state.h"
#include "app/pages/my_book/book_detail/planning_tab_page.h"
#include "platform/core/result.h"

class PlanningEditor;

class CardController : public PlanningTabController {
    Q_OBJECT
public:
    static inline const QString kTypeNameEmpty = QStringLiteral("请输入分类名称");
    static inline const QString kNoType = QStringLiteral("请先新建并选中卡片分类");
    static inline const QString kCopied = QStringLiteral("已复制到剪贴板");
    static inline const QString kNewCard = QStringLiteral("新建卡片");

    // `editor`: the open chapter editor at the moment of a call (none: no editor is told).
    explicit CardController(std::function<PlanningEditor*()> editor = {}, QObject* parent = nullptr);

    static QString selectKey(qint64 bookId);

    CardState state;

    // Loads types and cards of the book (nothing while the book id is 0), then update().
    void refreshData() override;
    void setSearchText(const QString& text) override;

    // ---- Card types ---------------------------------------------------------------------------
    void selectType(const CardTypeBox& type);
    // Asks for a name; the new type takes the book's cards that have no type yet.
    void addCardType();
    // `untyped`: the cards taken before the dialog opened.
    platform::Status createCardType(const QString& name, QList<CardBox> untyped);
    void editCardType(const CardTypeBox& type);
    platform::Status renameCardType(CardTypeBox type, const QString& name);
    // Asks, then removes the type and sends its cards to the recycle bin.
    void deleteCardType(const CardTypeBox& type);
    platform::Status removeCardType(const CardTypeBox& type);
    // A drag in the type strip: every type is renumbered from 0 and saved together.
    platform::Status swapType(int from, int to);

    // ---- Cards --------------------------------------------------------------------------------
    void addCard();
    void editCard(const CardBox& card);
    // The form on an unsaved copy without name and aliases; stored only when the form is saved.
    void copyToNew(const CardBox& card);
    static CardBox templateOf(const CardBox& card);
    void copyCardContent(const CardBox& card);
    // The card as the text that "复制内容" puts on the clipboard.
    static QString cardText(const CardBox& card);
    // Offers the book's types; the chosen one becomes the card's type.
    void moveCardTo(const CardBox& card);
    platform::Status moveCardToType(CardBox card, qint64 typeId);
    platform::Status highlightCard(CardBox card);
    // Asks, then sends the card to the recycle bin.
    void deleteCard(const CardBox& card);
    platform::Status trashCard(const CardBox& card);
    // A drag in the list: the listed cards' new order is stored (on the cards as stored then).
    platform::Status swapCard(int from, int to);

private:
    void tellEditor() const;
    // A failed store call is told where the user acted.
    static bool reported(const platform::Status& status);

};
