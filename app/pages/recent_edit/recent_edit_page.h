#pragma once
// Recent edits, the page of home module "1": a head bar with the sync and search buttons (or the
// search field), then one card per row (path, preview with the search text marked, count and
// edit time), or the empty view. A card opens the chapter in the editor; a right click offers the
// book's detail page. The list holds at most ten rows, so the cards are plain widgets.
#include <QWidget>

struct AppContext;
struct WriteChapterBox;
class RecentEditController;
class RvPageBuilderBase;

class RecentEditPage : public QWidget {
    Q_OBJECT
public:
    static inline const QColor kHighlight = QColor::fromRgb(0xEC, 0x40, 0x3B);

    explicit RecentEditPage(AppContext& context, QWidget* parent = nullptr);

    RecentEditController* controller() const;
    // The shown cards, in list order.
    QList<QWidget*> cards() const;

private:
    QWidget* buildView(RecentEditController& controller);

    AppContext& _context;
    RvPageBuilderBase* _builder = nullptr;
    QWidget* _list = nullptr;
};
