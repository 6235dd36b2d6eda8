#pragma once
// The setting-cards tab: the search bar, the strip of card types with its add button and the
// "新建卡片" button (both hidden while a search text is set), then the cards as painted tiles, or
// "暂无卡片". The book detail page shows it without a colour; the editor's side tab "卡片" gives
// its text colour, and the tab then draws its texts in it on a transparent background. Both share
// the one registered CardController.
#include "app/pages/my_book/book_detail/card_controller.h"
#include "app/pages/my_book/book_detail/planning_tab_page.h"

#include <QPointer>

struct RightPopMenuData;
class CardListModel;
class CardTileDelegate;
class CardTypeChipDelegate;
class CardTypeChipModel;
class PlanningListView;

class CardPage : public PlanningTabPage {
    Q_OBJECT
public:
    static inline const QString kEmptyText = QStringLiteral("暂无卡片");

    explicit CardPage(PlanningTabHost host, QWidget* parent = nullptr);
    ~CardPage() override;

    CardController* controller() const { return _controller; }

    QList<RightPopMenuData> cardMenu(const CardBox& card);
    QList<RightPopMenuData> typeMenu(const CardTypeBox& type);

    QWidget* typeStrip() const { return _strip; }
    QWidget* addTypeButton() const { return _addType; }
    QWidget* newCardButton() const { return _newCard; }
    PlanningListView* typeList() const { return _types; }
    PlanningListView* cardList() const { return _cards; }
    CardListModel* cardModel() const { return _cardModel; }
    CardTypeChipModel* typeModel() const { return _typeModel; }
    CardTileDelegate* cardDelegate() const { return _cardDelegate; }


protected:
    PlanningTabController* tabController() const override { return _controller; }
    void refresh() override;

private:
    QPointer<CardController> _controller;
    QWidget* _strip = nullptr;
    QWidget* _addType = nullptr;
    QWidget* _newCard = nullptr;
    PlanningListView* _types = nullptr;
    PlanningListView* _cards = nullptr;
    CardListModel* _cardModel = nullptr;
    CardTypeChipModel* _typeModel = nullptr;
    CardTileDelegate* _cardDelegate = nullptr;
    CardTypeChipDelegate* _typeDelegate = nullptr;
};
