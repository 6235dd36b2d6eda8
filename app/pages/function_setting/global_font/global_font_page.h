#pragma once
// "/GlobalFont": the font the whole program draws with. A row names the current font with the
// buttons "恢复内置默认" and "选择本地字体"; below, the server's fonts in a card, each with its
// name, its preview picture and a button that downloads it or, once downloaded, applies it; a
// long press offers to delete a downloaded font's file. The list keeps its rows while only their
// downloaded marks change.
#include <QList>
#include <QWidget>

class GlobalFontController;
class QLabel;
class QStackedLayout;
class QVBoxLayout;
class RvInkWell;
class RvPageBuilderBase;
class RvSmallButton;

class GlobalFontPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("全局字体");
    static inline const QString kReset = QStringLiteral("恢复内置默认");
    static inline const QString kPickLocal = QStringLiteral("选择本地字体");
    static inline const QString kApply = QStringLiteral("应用");
    static inline const QString kDownload = QStringLiteral("下载");

    // The controller is registered by type; none given makes one with the usual options.
    explicit GlobalFontPage(GlobalFontController* controller = nullptr, QWidget* parent = nullptr);

    GlobalFontController* controller() const;
    QLabel* currentFontLabel() const { return _current; }
    RvSmallButton* resetButton() const { return _reset; }
    RvSmallButton* pickButton() const { return _pick; }
    // One per font row in order: the row's surface (long press) and its button.
    QList<RvInkWell*> rowSurfaces() const { return _surfaces; }
    QList<RvSmallButton*> rowButtons() const { return _buttons; }
    bool showsEmptyView() const;

private:
    QWidget* buildView(GlobalFontController& controller);
    void refresh(GlobalFontController& controller);
    void rebuildRows(GlobalFontController& controller);

    RvPageBuilderBase* _builder = nullptr;
    QWidget* _view = nullptr;
    QLabel* _current = nullptr;
    RvSmallButton* _reset = nullptr;
    RvSmallButton* _pick = nullptr;
    QStackedLayout* _stack = nullptr;
    QWidget* _empty = nullptr;
    QWidget* _listPage = nullptr;
    QVBoxLayout* _listColumn = nullptr;
    QWidget* _card = nullptr;
    // What the shown rows were built from (name, file name, preview), to tell a new list from
    // new marks.
    QStringList _builtFrom;
    QList<RvInkWell*> _surfaces;
    QList<RvSmallButton*> _buttons;
};
