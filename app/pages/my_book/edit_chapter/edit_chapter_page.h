#pragma once
// The chapter editor's screen ("/EditChapter"): the background picture, the title bar with the
// window strip, the back and sync buttons and the status items, the side panes around the writing
// column, and the privacy blur. It registers the editor controller (or takes the registered one),
// forwards the window's and the application's events to it, and leaves through the controller's
// leaving step however the route ends: back button, another pop, or the window closing. The page
// keeps its widgets and refreshes them at every rebuild; the content field is made once.
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_panels.h"
#include "app/pages/my_book/edit_chapter/side_tab/tab_config_store.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <optional>

struct AppContext;
class EditChapterBookTabs;
class EditChapterController;
class EditChapterFloatingWindow;
class RvFloatingView;
class EditChapterStatusItems;
class PrivacyBlurCover;
class EditChapterWritingColumn;
class RvImage;
class RvPageBuilderBase;
class SideTabContent;
class SplitView;
class SplitViewController;
class VnHeadBar;
class VnHeadButton;
class VnRotateLogoController;

class EditChapterPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDividerHeight = 1;
    static inline const QString kKeyPrefix = QStringLiteral("edit_chapter");

    explicit EditChapterPage(AppContext& context, QWidget* parent = nullptr);
    ~EditChapterPage() override;

    EditChapterController* controller() const;
    EditChapterWritingColumn* writingColumn() const { return _column; }
    EditChapterStatusItems* statusItems() const { return _statusItems; }
    EditChapterBookTabs* bookTabs() const { return _bookTabs; }
    VnHeadBar* headBar() const { return _headBar; }
    SplitView* splitView() const { return _split; }
    // The floating chapter window and the view it floats in over the body; null while no
    // chapter floats.
    EditChapterFloatingWindow* floatingWindow() const;
    RvFloatingView* floatingView() const;
    // The two side bars (null before the first build).
    SideTabContent* leftTabs() const { return _leftTabs; }
    SideTabContent* rightTabs() const { return _rightTabs; }
    // The title bar's back and sync buttons.
    VnHeadButton* backButton() const;
    VnHeadButton* syncButton() const { return _syncButton; }
    // In attention mode with nothing selected the bars are dimmed.
    bool isDimmed() const;
    // The background picture layer (null while no picture is set).
    RvImage* backgroundPicture() const { return _bg; }
    // The privacy cover hides the page.
    bool isBlurred() const;

    // The application's state changed (paused, inactive, resumed).
    void onAppStateChanged(Qt::ApplicationState state);
    void onWindowFocus();
    void onWindowResized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The page's controller while it is the registered editor controller, else null.
    EditChapterController* registeredController() const;
    QWidget* build(EditChapterController& controller);
    void refreshHeadBar();
    void refreshPanes();
    void refreshFloating();
    // The body leaves the floating view, which goes after this event (its buttons may be the
    // ones being clicked).
    void removeFloatingView();
    // What the side bar of `side` is given now.
    SideTabInputs sideTabInputs(const QString& side, const std::optional<QColor>& tint) const;
    void openSideTabSetting();
    void refreshBackground();
    void showSafeMode();
    // Starts the sync icon just made turning while a sync runs.
    void turnNewSyncIcon(bool turning);

    AppContext& _context;
    QPointer<EditChapterController> _controller;
    RvPageBuilderBase* _builder = nullptr;
    QWidget* _frame = nullptr;
    QWidget* _headSlot = nullptr;
    VnHeadBar* _headBar = nullptr;
    VnHeadButton* _syncButton = nullptr;
    VnRotateLogoController* _rotate = nullptr;
    // A sync runs: the icon turns, also after the title bar is made again.
    bool _syncTurning = false;
    EditChapterStatusItems* _statusItems = nullptr;
    EditChapterBookTabs* _bookTabs = nullptr;
    QWidget* _divider = nullptr;
    QWidget* _bodySlot = nullptr;
    // Holds the split view; the floating view lays the window over it.
    QWidget* _bodyHost = nullptr;
    QPointer<RvFloatingView> _floatingView;
    QPointer<EditChapterFloatingWindow> _floatingWindow;
    std::optional<QRgb> _floatingGround;
    SplitView* _split = nullptr;
    SplitViewController* _splitController = nullptr;
    QWidget* _leftPane = nullptr;
    QWidget* _rightPane = nullptr;
    SideTabContent* _leftTabs = nullptr;
    SideTabContent* _rightTabs = nullptr;
    TabConfigStore _tabStore;
    EditChapterWritingColumn* _column = nullptr;
    QString _headKey;
    std::optional<QRgb> _splitIconColor;
    QString _bgSource;
    RvImage* _bg = nullptr;
    PrivacyBlurCover* _cover = nullptr;
    bool _left = false;
};
