#pragma once
// The book detail page: head bar (the book's name with the sync button beside it, whole-book
// search and the menu of book-wide actions), the information panel (cover and counts; hidden with
// the header or in batch mode), the eight tabs of the book's chapter tree and planning panels, and
// the "+" of the chapter and outline tabs. The page keeps its widgets and refreshes them at each
// controller update; the tab pages are made once, when the book has loaded.
#include <QList>
#include <QWidget>
#include <optional>
#include <utility>

struct AppContext;
struct RightPopMenuData;
class BookDetailController;
class QLabel;
class QStackedWidget;
class RvPageBuilderBase;
class RvTabBarPageView;
class RvTabBarPageViewController;
class VnHeadButton;
class VnRotateLogo;

class BookDetailPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 250;
    // Narrower pages scroll the tab strip sideways.
    static constexpr int kScrollableBelow = 900;

    // The page registers the controller while it is open.
    BookDetailPage(AppContext& context, BookDetailController* controller, QWidget* parent = nullptr);
    ~BookDetailPage() override;

    BookDetailController* controller() const;
    QWidget* infoPanel() const { return _panel; }
    QWidget* addButton() const { return _add; }
    // Null until the book has loaded.
    RvTabBarPageView* tabs() const { return _tabs; }
    VnHeadButton* syncButton() const { return _sync; }
    VnRotateLogo* syncLogo() const { return _logo; }
    // Null until the book has loaded.
    VnHeadButton* menuButton() const { return _more; }
    // The panel's seven lines as shown.
    QStringList infoLines() const;

    // The head bar menu's entries for the state shown.
    QList<RightPopMenuData> menu();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildView(BookDetailController& controller);
    void refresh(BookDetailController& controller);
    void refreshHeadBar(BookDetailController& controller);
    void refreshPanel(BookDetailController& controller);
    void ensureTabs(BookDetailController& controller);
    bool tabsScroll() const;

    AppContext& _context;
    RvPageBuilderBase* _builder = nullptr;
    QWidget* _view = nullptr;
    QWidget* _headSlot = nullptr;
    // What the head bar was built for: whether the book was loaded, and its name.
    std::optional<std::pair<bool, QString>> _headShown;
    VnHeadButton* _sync = nullptr;
    VnRotateLogo* _logo = nullptr;
    VnHeadButton* _more = nullptr;
    QWidget* _panel = nullptr;
    QWidget* _divider = nullptr;
    QWidget* _coverSlot = nullptr;
    std::optional<QString> _coverShown;
    QList<QLabel*> _lines;
    QStackedWidget* _tabStack = nullptr;
    RvTabBarPageView* _tabs = nullptr;
    RvTabBarPageViewController* _tabController = nullptr;
    int _tabShown = 0;
    QWidget* _add = nullptr;
};
