#pragma once
// A 50-high bar of rounded tags of which one is selected, used like a row of tabs: the tags share
// the width, scroll in one line, or flow in lines spread evenly. A click (or Left and Right while
// the bar has the focus) selects a tag and reports its index, also when it was selected already.
// The owner may move the selection by passing another index.
#include <QColor>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;

enum class RvSelectTagMode { share, scroll, wrap };

struct RvSelectTagOptions {
    QColor bgColor = Qt::white;
    QColor selectedTextColor = Qt::white;
    QColor unselectedTextColor = QColor::fromRgba(0xFF262626);
    std::optional<QColor> selectedTagColor;    // none: the theme's accent colour
    QColor unselectedTagColor = Qt::white;
};

class RvSelectTag : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 50;

    RvSelectTag(const QStringList& tags, std::function<void(int)> onSelect, int selectedIndex, RvSelectTagMode mode,
                const RvSelectTagOptions& options = {}, QWidget* parent = nullptr);

    // The owner's rebuild: a different index than it passed before moves the selection; the same
    // one keeps a selection made by a click.
    void setSelectedIndex(int selectedIndex);
    void setTags(const QStringList& tags);
    int selected() const { return _selected; }
    int count() const { return int(_tags.size()); }
    // The tag's rectangle in the bar's coordinates; empty for an index outside the labels.
    QRect tagRect(int index) const;
    QColor tagFill(int index) const;
    QScrollArea* scrollArea() const { return _scroll; }

    // Tag sizes and places for a width, apart from the widget (x, y of each tag's box).
    static QList<QRect> layoutTags(const QList<QSize>& sizes, RvSelectTagMode mode, int width, int height);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class RvSelectTagArea;
    void tap(int index);
    QList<QSize> tagSizes() const;
    void relayout();

    QStringList _tags;
    std::function<void(int)> _onSelect;
    int _ownerIndex;
    int _selected;
    RvSelectTagMode _mode;
    RvSelectTagOptions _options;
    QWidget* _area;
    QScrollArea* _scroll = nullptr;
    QList<QRect> _rects;
};
