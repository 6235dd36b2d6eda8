#pragma once
// The new-chapter dialog "新建章": a volume drop-down (left out while volumes are hidden) and the
// name field holding the proposed chapter number. Choosing a volume proposes the number after its
// last chapter. "确认" and Enter close the dialog and hand the selected volume and the typed name to
// the caller, who creates the chapter and refuses a missing volume; the dialog validates nothing.
#include "app/database/tables/write_juan_box.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class JuanDropMenu;
class RvTextFiled;

class AddChapterDialog : public QWidget {
    Q_OBJECT
public:
    using OnConfirm = std::function<void(const std::optional<WriteJuanBox>& juan, const QString& name)>;
    struct Options {
        // True: no volume drop-down; the preselected volume is confirmed.
        bool hideJuan = false;
        // Runs once the dialog has closed, for any reason (after onConfirm when confirmed).
        std::function<void()> onDismiss;
    };

    static inline const QString kTitle = QStringLiteral("新建章");
    static inline const QString kHint = QStringLiteral("请输入章节名");

    // `juans` as WriteJuanDao lists them descending, each with its chapters (last first); `juan`
    // the volume to preselect, else the first of the list.
    static void show(const QString& name, const QList<WriteJuanBox>& juans, OnConfirm onConfirm,
                     const std::optional<WriteJuanBox>& juan, const Options& options);
    // The drop-down shown, nothing run on dismissal.
    static void show(const QString& name, const QList<WriteJuanBox>& juans, OnConfirm onConfirm,
                     const std::optional<WriteJuanBox>& juan = std::nullopt);

    // The name proposed after the volume's last chapter (the first of its loaded chapters, which
    // come last first), "第1章" for a volume without chapters.
    static QString proposedName(const WriteJuanBox& juan);

    AddChapterDialog(const QString& name, const QList<WriteJuanBox>& juans, const std::optional<WriteJuanBox>& juan,
                     bool hideJuan, QWidget* parent = nullptr);

    std::optional<WriteJuanBox> selectedJuan() const { return _selected; }
    QString name() const;
    // Null while volumes are hidden.
    JuanDropMenu* juanMenu() const { return _menu; }
    RvTextFiled* nameField() const { return _name; }

    // A volume picked in the drop-down (the selected one again too): its next chapter number
    // replaces whatever was typed, and the field takes the focus.
    void chooseJuan(const WriteJuanBox& juan);

private:
    std::optional<WriteJuanBox> _selected;
    JuanDropMenu* _menu = nullptr;
    RvTextFiled* _name = nullptr;
};
