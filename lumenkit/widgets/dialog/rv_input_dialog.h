#pragma once
// The input dialog: title, a framed text field, the caller's views below it, a divider and a row of
// cancel, an optional middle button and confirm. When its height cap is reached the content scrolls,
// so the buttons stay reachable.
#include "lumenkit/widgets/dialog/rv_dialog_parts.h"
#include "lumenkit/widgets/textFiled/rv_text_input_formatter.h"

#include <QList>

class QScrollArea;
class RvTextEditingController;
class RvTextFiled;

struct RvInputDialogLayout {
    QString title;
    QString hint;                 // null: the field's default
    bool multiline = false;
    bool altEnterNewLine = false;
    std::optional<int> maxLines;
    QString middleBtnText;        // null: no middle button
    QString rightBtnText;
    bool password = false;
    std::optional<int> maxCharCount;
    RvTextInputFormatters inputFormatters;
    QList<QWidget*> customWidgetsBelowInput;
    int width = 450;
    int maxHeight = 350;
};

class RvInputDialog : public RvDialogCard {
    Q_OBJECT
public:
    using TextCallback = std::function<void(const QString&)>;

    RvInputDialog(const RvInputDialogLayout& layout, RvTextEditingController* controller, std::function<void()> onCancel,
                  TextCallback onMiddle, TextCallback onConfirm);

    RvTextFiled* field() const { return _field; }
    QScrollArea* scrollArea() const { return _scroll; }
    RvInkWell* cancelWell() const { return _cancel; }
    RvInkWell* middleWell() const { return _middle; }
    RvInkWell* confirmWell() const { return _confirm; }
    // Whether the card's height is capped.
    bool isCapped() const { return _capped; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void insertNewLine();
    void fitHeight();

    RvTextEditingController* _controller;
    TextCallback _onConfirm;
    RvInputDialogLayout _layout;
    RvTextFiled* _field;
    QScrollArea* _scroll;
    QWidget* _buttons;
    RvInkWell* _cancel;
    RvInkWell* _middle = nullptr;
    RvInkWell* _confirm;
    bool _capped;
};
