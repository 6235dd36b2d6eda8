#pragma once
// "/DiskFileManagePage", "云盘备份文件查看": the archives of the chosen remote store as cards, newest
// first, refreshed when the page opens and on each pull (wheel up or a drag down at the top, or
// F5); a click on a card offers "导入该备份" in an action sheet, a right click in a menu. The page
// owns its controller, which is not registered, so nothing else reaches it.
#include <QWidget>

struct AppContext;
class DiskFileList;
class DiskFileManageController;
class RvEmptyView;
class RvPageBuilderBase;
class RvPullRefresh;

class DiskFileManagePage : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("云盘备份文件查看");

    explicit DiskFileManagePage(AppContext& context, DiskFileManageController* controller = nullptr,
                                QWidget* parent = nullptr);

    DiskFileManageController* controller() const;
    DiskFileList* list() const { return _list; }
    RvPullRefresh* pull() const { return _pull; }
    bool showsEmptyView() const;

private:
    QWidget* buildView(DiskFileManageController& controller);
    void refresh(DiskFileManageController& controller);

    RvPageBuilderBase* _builder = nullptr;
    QWidget* _view = nullptr;
    DiskFileList* _list = nullptr;
    RvPullRefresh* _pull = nullptr;
    RvEmptyView* _empty = nullptr;
};
