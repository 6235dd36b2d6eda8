#pragma once
// The settings tab (home module "4"): the totals card, the appearance and behaviour card, the data
// card (module manager, backup, storage folder) and the about card, under a head bar with the
// lock-now and full-screen buttons. The page is built once and shows each controller update in
// place, so a switch flipped far down the list keeps the scroll position; it is built again when
// the theme or the application font changed.
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

struct AppContext;
class FunctionSettingController;
class QLabel;
class QScrollArea;
class RvElidedLabel;
class RvPageBuilderBase;
class VnHeadButton;
class VnSeekBar;
class VnSettingItemView;
class VnSingleToggleButtons;
class VnSwitchButton;

class FunctionSettingPage : public QWidget {
    Q_OBJECT
public:
    explicit FunctionSettingPage(AppContext& context, QWidget* parent = nullptr);

    FunctionSettingController* controller() const;

    // What tests look at and click.
    QList<QLabel*> totals() const { return {_bookCount, _chapterCount, _wordCount}; }
    QWidget* totalTile(int index) const;
    // The row with this title, or null.
    VnSettingItemView* row(const QString& title) const;
    VnHeadButton* lockNowButton() const { return _lockNow; }
    VnHeadButton* fullScreenButton() const { return _fullScreen; }
    VnSingleToggleButtons* nightModeChoice() const { return _nightMode; }
    VnSeekBar* scaleBar() const { return _scale; }
    VnSwitchButton* switchOf(const QString& title) const;
    QLabel* updateProgressLabel() const { return _progress; }
    RvElidedLabel* storageFolderLabel() const { return _storage; }
    QScrollArea* scrollArea() const { return _scroll; }

private:
    QWidget* buildView(FunctionSettingController& controller);
    QWidget* makeView(FunctionSettingController& controller);
    void refresh(FunctionSettingController& controller);
    QWidget* totalsCard(FunctionSettingController& controller);
    QWidget* appearanceCard(FunctionSettingController& controller);
    QWidget* dataCard(FunctionSettingController& controller);
    QWidget* aboutCard(FunctionSettingController& controller);
    VnSettingItemView* addRow(QList<QWidget*>& rows, const QString& title, bool arrow, std::function<void()> onTap,
                              QWidget* trailing = nullptr);
    VnSwitchButton* addSwitchRow(QList<QWidget*>& rows, const QString& title, std::function<void()> onTap);
    QString lookKey() const;

    AppContext& _context;
    RvPageBuilderBase* _builder = nullptr;
    QPointer<QWidget> _view;
    QString _builtLook;
    QScrollArea* _scroll = nullptr;
    QHash<QString, VnSettingItemView*> _rows;
    QHash<QString, VnSwitchButton*> _switches;
    QList<QWidget*> _tiles;
    QLabel* _bookCount = nullptr;
    QLabel* _chapterCount = nullptr;
    QLabel* _wordCount = nullptr;
    VnHeadButton* _lockNow = nullptr;
    VnHeadButton* _fullScreen = nullptr;
    VnSingleToggleButtons* _nightMode = nullptr;
    QLabel* _themeName = nullptr;
    QLabel* _fontName = nullptr;
    VnSeekBar* _scale = nullptr;
    QLabel* _backupMissing = nullptr;
    RvElidedLabel* _storage = nullptr;
    QLabel* _version = nullptr;
    QLabel* _progress = nullptr;
};
