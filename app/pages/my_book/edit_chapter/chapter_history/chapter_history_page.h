#pragma once
// The chapter history page ("/ChapterHistory"): the head bar "历史版本" with the maximum, help and
// restore buttons, the versions on the left and, on the right, the selected version read-only or
// its difference to the chapter's current text. Restoring pops the route with {"historyId": id}.
#include <QWidget>

class ChapterHistoryController;
class ChapterHistoryList;
class QLabel;
class QScrollArea;
class QStackedWidget;
class RvEmptyView;
class RvPageBuilderBase;
class RvSwitchButton;
class SelectText;
class VnDiffText;

class ChapterHistoryPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListWidth = 340;

    // A null controller: the page makes one from its route's arguments.
    explicit ChapterHistoryPage(ChapterHistoryController* controller = nullptr, QWidget* parent = nullptr);

    ChapterHistoryController* controller() const;
    ChapterHistoryList* list() const { return _list; }
    QWidget* restoreButton() const { return _restore; }
    QWidget* settingButton() const { return _setting; }
    QWidget* helpButton() const { return _help; }
    RvSwitchButton* compareSwitch() const { return _compare; }
    QScrollArea* versionScroll() const { return _scroll; }
    QLabel* versionTitle() const { return _title; }
    SelectText* versionText() const { return _plain; }
    VnDiffText* diffText() const { return _diff; }
    // The body shows the empty view (no versions); the right pane its own (none selected).
    bool showsEmptyList() const;
    bool showsEmptyPane() const;

private:
    QWidget* buildView(ChapterHistoryController& controller);
    QWidget* buildPane(ChapterHistoryController& controller);
    void refresh(ChapterHistoryController& controller);
    void showVersion(ChapterHistoryController& controller);
    void openRowMenu(int row, const QPoint& position);

    RvPageBuilderBase* _builder = nullptr;
    QWidget* _view = nullptr;
    QWidget* _setting = nullptr;
    QWidget* _help = nullptr;
    QWidget* _restore = nullptr;
    QStackedWidget* _body = nullptr;
    RvEmptyView* _emptyList = nullptr;
    QWidget* _split = nullptr;
    ChapterHistoryList* _list = nullptr;
    QStackedWidget* _pane = nullptr;
    RvEmptyView* _emptyPane = nullptr;
    QWidget* _version = nullptr;
    RvSwitchButton* _compare = nullptr;
    QScrollArea* _scroll = nullptr;
    QLabel* _title = nullptr;
    SelectText* _plain = nullptr;
    VnDiffText* _diff = nullptr;
    // What the right pane shows now, so a rebuild that changed nothing there lays out nothing.
    qint64 _shownId = -1;
    bool _shownCompare = false;
    QString _shownCurText;
};
