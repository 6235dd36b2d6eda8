#pragma once
// The room view's lists as painted rows: the members, the ranking (live and of the last race) and
// the chat, each a PinZiListView over its model (pin_zi_list_models.h) with a delegate that paints
// the row's look and hit-tests its parts. A ranking update of a running race changes the model's
// rows in place, so Qt repaints the changed rows only.
//
// Rows take no keyboard focus one by one; the list does, by Tab (a click on a row leaves the focus
// where it was, say in the chat input), and then the arrow and page keys move through it and the
// menu key opens on the current row what a right click opens there.
#include "app/pages/com_service/pin_zi/pin_zi_list_models.h"
#include "app/pages/com_service/pin_zi/pin_zi_look.h"

#include <QAbstractItemDelegate>
#include <QHash>
#include <QListView>
#include <optional>

class RvWebPictures;

// A 25 × 25 round avatar painted in a row: the picture at its address when that is an http(s)
// address and has loaded, else the default picture; with a presence dot at its bottom right when
// asked for.
struct PinZiAvatar {
    static inline const QString kDefault = QStringLiteral("assets/images/setting/ic_avatar_default.png");
    static constexpr int kSide = 25;
    static constexpr int kDot = 6;

    // Whether the address is one the avatar loads from.
    static bool isLoadable(const QString& address);
    // Whether the picture at the address is drawn (loaded), not the default.
    static bool showsPicture(const QString& address, RvWebPictures& pictures);
    static void paint(QPainter* painter, QPoint topLeft, const QString& address, std::optional<bool> online,
                      RvWebPictures& pictures);
};

// What the delegates share: the look, the pictures, the width rows are laid out at and the focus mark.
class PinZiRowDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    PinZiRowDelegate(const PinZiLook& look, RvWebPictures& pictures, QObject* parent = nullptr);

protected:
    // The width a row has: its view's viewport (a size hint is asked without a rectangle).
    static int rowWidth(const QStyleOptionViewItem& option);
    void paintFocus(QPainter* painter, const QStyleOptionViewItem& option) const;

    PinZiLook _look;
    RvWebPictures& _pictures;
};

// A member: device, avatar with presence, nickname cut to one line, the owner or ready tag.
class PinZiMemberDelegate : public PinZiRowDelegate {
    Q_OBJECT
public:
    using PinZiRowDelegate::PinZiRowDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A ranking row: position, avatar (with presence unless left out), nickname on at most two lines
// and the score.
class PinZiRankDelegate : public PinZiRowDelegate {
    Q_OBJECT
public:
    PinZiRankDelegate(const PinZiLook& look, bool withDot, RvWebPictures& pictures, QObject* parent = nullptr);
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The row's height at a width (the last result dialog lays its rows out before it is shown).
    int heightAt(const QModelIndex& index, int width) const;

private:
    bool _withDot;
};

// A chat message: a system notice centred, or the time line, the author's avatar and name (at the
// left for others, at the right for one's own) and the word-wrapped bubble under them.
class PinZiChatDelegate : public PinZiRowDelegate {
    Q_OBJECT
public:
    using PinZiRowDelegate::PinZiRowDelegate;
    struct Layout {
        int height = 0;
        QRect time;
        QRect avatar;
        QRect name;
        QRect bubble;
        QStringList lines; // the bubble's, or the notice's
    };
    // Where a message's parts go in a row of the width (top left at 0, 0).
    static Layout layout(const PinZiChatItem& item, int width);
    // The avatar and name together, where a right click asks for "@Ta"; empty for a notice.
    static QRect authorRect(const PinZiChatItem& item, int width);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    static constexpr int kKeptLayouts = 1000;
    const Layout& cachedLayout(const PinZiChatItem& item, int width) const;
    mutable QHash<QString, Layout> _layouts;
};

// A list of painted rows: no frame, the page's background through it, no selection, rows laid out
// again when the width or a row's height changes. `fromBottom` stacks a short list at the bottom of
// the view and keeps a long one at its end while the reader is there (the chat, whose newest row
// is the last).
class PinZiListView : public QListView {
    Q_OBJECT
public:
    PinZiListView(QAbstractItemModel* model, QAbstractItemDelegate* delegate, bool fromBottom,
                  QWidget* parent = nullptr);
    // The rows' whole height once laid out.
    int contentHeight() const { return contentsSize().height(); }

Q_SIGNALS:
    // A right click was released on a row, or the menu key pressed on the current row (byKeyboard,
    // the point then the row's centre); the point is in the viewport.
    void secondaryTapped(const QModelIndex& index, QPoint viewportPoint, bool byKeyboard);

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    void doItemsLayout() override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool _fromBottom;
    int _gap = 0;
    bool _atEnd = true;
    QList<int> _laidOut;
};
