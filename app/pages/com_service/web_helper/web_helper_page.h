#pragma once
// The web helper page "网站助手" (route "/WebHelper"): the head bar with "管理", which opens the
// management page, and the enabled sites as tiles one under another, each a card with the site's
// name over its address, both cut to one line. A tap on a tile, or Enter on the current one, opens
// the site.
#include "app/database/tables/web_helper_box.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>
#include <QWidget>

class WebHelperController;
class RvPageBuilderBase;

class WebSiteTileModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int UrlRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;
    void setSites(const QList<WebHelperBox>& sites);
    const WebHelperBox* siteAt(const QModelIndex& index) const;
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(_sites.size()); }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<WebHelperBox> _sites;
};

// A tile: the card (radius 6, padding 10) 15 in from the list's sides, 15 from the next tile.
class WebSiteTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kSpace = 15;
    static constexpr int kPadding = 10;
    static constexpr int kRadius = 6;
    static constexpr int kNameSize = 16;
    static constexpr int kUrlSize = 14;
    static constexpr int kLineGap = 8;

    using QStyledItemDelegate::QStyledItemDelegate;
    QRect cardRect(const QRect& item) const;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class WebHelperPage : public QWidget {
    Q_OBJECT
public:
    explicit WebHelperPage(QWidget* parent = nullptr);

    WebHelperController* controller() const;
    QListView* tiles() const { return _tiles; }
    WebSiteTileModel* model() const { return _model; }
    QWidget* manageButton() const { return _manage; }

private:
    QWidget* build(WebHelperController& controller);

    RvPageBuilderBase* _builder = nullptr;
    QWidget* _view = nullptr;
    QListView* _tiles = nullptr;
    WebSiteTileModel* _model = nullptr;
    QWidget* _manage = nullptr;
};
