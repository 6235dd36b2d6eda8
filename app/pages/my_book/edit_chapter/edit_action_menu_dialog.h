#pragma once
// The toolbar's customisation dialog "自定义菜单": the chosen actions (click to move one to the
// more menu, long-press and drag to reorder), the unused ones (click to choose), reset, and the
// labels and right-alignment switches. Every change goes to the controller, which applies it,
// stores it and rebuilds the page; the panel then rebuilds itself from the editor state, so it
// keeps no copy of its own.
#include <QPointer>
#include <QWidget>

class EditChapterController;
class RvReorderableWrap;
class VnCheckBox;

class EditActionMenuPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 550;

    explicit EditActionMenuPanel(EditChapterController& controller, QWidget* parent = nullptr);

    void rebuild();
    // What the panel shows now (tests and screenshots).
    RvReorderableWrap* inUseWrap() const { return _inUse; }
    QList<QWidget*> unusedButtons() const { return _unused; }
    VnCheckBox* showTextBox() const { return _showText; }
    VnCheckBox* reverseBox() const { return _reverse; }
    QWidget* resetButton() const { return _reset; }

private:
    QWidget* build();

    QPointer<EditChapterController> _controller;
    QWidget* _body = nullptr;
    RvReorderableWrap* _inUse = nullptr;
    QList<QWidget*> _unused;
    VnCheckBox* _showText = nullptr;
    VnCheckBox* _reverse = nullptr;
    QWidget* _reset = nullptr;
};

class EditActionMenuDialog {
public:
    // Opens the dialog over the window.
    static void show(EditChapterController& controller);
};
