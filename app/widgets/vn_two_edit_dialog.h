#pragma once
// The small modal dialog of two text fields under a title, with "取消" and "确认", that many
// screens use to create or edit a record made of two texts (a name and a remark, a typed text and
// its replacement). The dialog only collects: "确认" (or Enter in a single-line field) hands both
// texts and both caret offsets to the caller, who checks them, stores them and closes the dialog.
// Clicking outside does not close it; Esc and "取消" do.
#include "lumenkit/widgets/dialog/rv_dialog_parts.h"

#include <QPointer>
#include <functional>

class QScrollArea;
class RvModalRoute;
class RvTextEditingController;
class RvTextFiled;

struct VnTwoEditOptions {
    QString def1;                        // null: the field starts empty
    QString def2;
    bool multiline2 = false;
    double customWidth = 450;
    QWidget* customBottomView = nullptr; // shown under the second field
    std::function<void()> onDismiss;     // runs once the dialog has closed, however
    QObject* owner = nullptr;            // the dialog closes when it goes (RvModalRoute::closeWith)
};

class VnTwoEditDialog : public RvDialogCard {
    Q_OBJECT
public:
    // Both texts and the caret offsets of both fields (where the selection begins; −1 for a field
    // that never held a caret).
    using OnConfirm = std::function<void(const QString&, const QString&, int, int)>;
    static constexpr int kButtonHeight = 48;

    // Opens a new dialog on the global overlay and returns it at once (nullptr without an overlay,
    // or when the owner is already closed).
    static VnTwoEditDialog* show(const QString& hint1, const QString& hint2, bool multiline1, OnConfirm onConfirm,
                                 const QString& title, const VnTwoEditOptions& options = {});

    // onClose removes the dialog from wherever it is shown ("取消", Esc and close()).
    VnTwoEditDialog(const QString& hint1, const QString& hint2, bool multiline1, OnConfirm onConfirm,
                    const QString& title, const VnTwoEditOptions& options, std::function<void()> onClose);

    RvTextFiled* firstField() const { return _first; }
    RvTextFiled* secondField() const { return _second; }
    RvTextEditingController* firstController() const { return _controller1; }
    RvTextEditingController* secondController() const { return _controller2; }
    RvInkWell* cancelButton() const { return _cancel; }
    RvInkWell* confirmButton() const { return _confirm; }
    // What "确认" does.
    void confirm();
    // Closes the dialog (the caller, once it accepted the input).
    void close();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    RvTextFiled* makeField(const QString& hint, bool multiline, RvTextEditingController* controller);

    OnConfirm _onConfirm;
    std::function<void()> _onClose;
    RvTextEditingController* _controller1;
    RvTextEditingController* _controller2;
    RvTextFiled* _first;
    RvTextFiled* _second;
    RvInkWell* _cancel;
    RvInkWell* _confirm;
    QScrollArea* _scroll = nullptr;
    bool _firstFocused = false;
};
