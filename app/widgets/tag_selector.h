#pragma once
// The strip of tags above the chapter text: one tag per chapter or outline item open in the book,
// in the author's order. A click selects a tag and switches to it, its cross closes it, pressing a
// tag for 250 ms and dragging moves it along the strip. The editor selects and renames tags from
// outside through the controller; the strip keeps the selected tag in view. With fewer than two
// tags the strip shows nothing and takes no room.
#include <QAbstractButton>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QPropertyAnimation;
class QScrollArea;
class QTimer;
class RvElidedLabel;
class TagSelector;

// One tag: the id of its chapter or outline item, its title and whether it is an outline item. The
// editor and the strip hold the same entries, so a rename through one is seen by the other.
struct TagItem {
    qint64 id = 0;
    QString title;
    bool isGang = false;
};
using TagItems = QList<std::shared_ptr<TagItem>>;

// The arithmetic of the strip, apart from any widget.
class TagStripLogic {
public:
    // The list with the entry at `from` taken out and put in at `to`.
    static TagItems moved(const TagItems& tags, int from, int to);
    // Where a dragged tag lands: the number of other tags whose centre lies left of the pointer.
    static int dropIndex(const QList<int>& centres, int from, int pointerX);

    enum class Scroll { none, toEnd, toStart, centre };
    // What the strip does on a controller notice: index is the selected tag's place in the strip
    // (none when it is not there), built whether its view lies within reach of the visible part.
    static Scroll scrollFor(bool scrollToEnd, std::optional<int> index, bool built);
};

class TagSelectorController : public QObject {
    Q_OBJECT
public:
    explicit TagSelectorController(QObject* parent = nullptr) : QObject(parent) {}

    std::optional<qint64> selectedId() const { return _selectedId; }
    bool scrollToEnd() const { return _scrollToEnd; }
    TagSelector* bound() const { return _bound; }

    // Stores the selection; notify false asks for a scroll to the end of the strip instead of to the tag.
    void selectTag(qint64 id, bool notify = true);
    // Gives the first tag with that id the title and rebuilds the bound strip; nothing when none is bound.
    void rename(qint64 id, const QString& title);
    void unBind();

Q_SIGNALS:
    void changed();

private:
    friend class TagSelector;
    std::optional<qint64> _selectedId;
    bool _scrollToEnd = false;
    QPointer<TagSelector> _bound;
};

// One tag of the strip: icon, title (50 to 120 wide, ellipsis) and the close cross.
class TagChip : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kLongPressMs = 250;

    TagChip(std::shared_ptr<TagItem> tag, bool selected, const QColor& color, QWidget* parent = nullptr);

    const std::shared_ptr<TagItem>& tag() const { return _tag; }
    bool isSelected() const { return _selected; }
    bool isDragging() const { return _dragging; }
    QAbstractButton* closeButton() const { return _close; }
    RvElidedLabel* titleLabel() const { return _title; }
    QColor fillColor() const;
    QColor borderColor() const;

Q_SIGNALS:
    void closeRequested();
    void dragMoved(int pointerX);
    void dropped(int pointerX);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<TagItem> _tag;
    bool _selected;
    QColor _color;
    RvElidedLabel* _title;
    QAbstractButton* _close;
    QTimer* _longPress;
    bool _dragging = false;
    int _pressX = 0;
};

class TagSelector : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 36;
    static constexpr int kScrollMs = 300;
    // How far beyond the visible part tag views still count as built.
    static constexpr int kBuildReach = 250;

    struct Callbacks {
        std::function<void(qint64)> onTap;
        std::function<void(qint64)> onClose;
        std::function<void(const TagItems&)> onReorder;
    };

    TagSelector(const TagItems& tags, TagSelectorController* controller, Callbacks callbacks,
                std::optional<QColor> color = std::nullopt, QWidget* parent = nullptr);
    ~TagSelector() override;

    // The owner's rebuild with new tags (or another controller): binds again and copies the list.
    void setTags(const TagItems& tags, TagSelectorController* controller = nullptr);
    // The owner's rebuild with the same settings: shows the controller's current selection.
    void rebuild();
    // A new text colour (a theme change): the tags are drawn again in it.
    void setColor(std::optional<QColor> color);
    QColor color() const { return _color; }

    const TagItems& tags() const { return _tagList; }
    QList<TagChip*> chips() const { return _chips; }
    TagChip* chipFor(qint64 id) const;
    QScrollArea* scrollArea() const { return _scroll; }
    int scrollOffset() const;
    int maxScrollOffset() const;
    bool isScrolling() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bind(TagSelectorController* controller);
    void controllerChanged();
    bool isBuilt(TagChip* chip) const;
    void drop(TagChip* chip, int pointerX);

    QPointer<TagSelectorController> _controller;
    Callbacks _callbacks;
    QColor _color;
    TagItems _tagList;
    QList<TagChip*> _chips;
    QHash<QString, QPointer<TagChip>> _keys;
    QScrollArea* _scroll;
    QWidget* _row;
    QPropertyAnimation* _scrollAnimation;
};
