#pragma once
// The library's dialog facade. Every dialog opens as a modal route on the global overlay host and the
// call returns at once; results reach the caller only through callbacks. A button first closes its
// dialog and then calls back; onDismiss runs on a later turn after the dialog closed, however it closed.
#include "lumenkit/widgets/textFiled/rv_text_input_formatter.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QObject;
class QWidget;

struct RvMsgDialogOptions {
    bool barrierDismissible = true;
    QString btnText;                    // null: "我知道了"
    std::optional<double> maxHeight;    // absent: 350 in a landscape window, else 450
    std::optional<Qt::Alignment> msgTextAlign;
    std::function<void()> onBtnTap;
    std::function<void()> onDismiss;
    QString title;                      // null: no title block
};

struct RvConfirmDialogOptions {
    std::optional<double> dialogWidth;  // absent: 500
    QString leftBtnText;                // null: "取消"
    std::optional<Qt::Alignment> msgTextAlign;
    std::function<void()> onCancel;
    std::function<void()> onDismiss;
    QString rightBtnText;               // null: "确认"
    QString title;
};

struct RvCustomDialogOptions {
    bool barrierDismissible = true;
    std::optional<QColor> bgColor;
    bool closeWhenTapRight = true;
    std::optional<double> customBottomPadding; // absent: 38
    std::optional<double> customTopPadding;    // absent: 36
    bool expandContent = false;
    std::optional<double> height;
    bool isShowLeft = true;
    bool isShowRight = true;
    bool isShowClose = false;                  // a close mark in the top end corner (Esc too)
    std::function<void()> onDismiss;
    std::function<void()> onRightTap;
    QString rightBtnText;
    QString title;
    std::optional<double> width;               // absent: 450
};

struct RvInputDialogOptions {
    bool allowEmpty = true;
    bool altEnterNewLine = false;
    bool barrierDismissible = true;
    QList<QWidget*> customWidgetsBelowInput;
    QString defValue;
    std::optional<double> dialogWidth;      // absent: 450
    RvTextInputFormatters inputFormatters;
    std::optional<int> maxCharCount;
    std::optional<double> maxHeight;        // absent: 350 in a landscape window, else 400
    std::optional<int> maxLines;
    QString middleBtnText;                  // null: no middle button
    bool multiline = false;
    std::function<void()> onEmptyCallback;
    std::function<void(const QString&)> onMiddleBtnClick;
    bool password = false;
    QString placeHolder;                    // null: "请输入"
    QString rightBtnText;                   // null: "确认"
    QObject* owner = nullptr;               // the dialog closes when it goes (RvModalRoute::closeWith)
};

class RvDialog {
public:
    static void showMsgDialog(const QString& message, const RvMsgDialogOptions& options = {});
    static void showConfirmDialog(const QString& message, std::function<void()> onConfirm,
                                  const RvConfirmDialogOptions& options = {});
    static void showCustomDialog(std::function<QWidget*()> content, const RvCustomDialogOptions& options = {});

    // One text field with cancel, an optional middle and a confirm button; the confirm callback gets
    // the text as typed (untrimmed).
    static void showInputDialog(const QString& title, std::function<void(const QString&)> onConfirm,
                                const RvInputDialogOptions& options = {});
    // One row per item; an empty list opens nothing. A row's label is nameConvert's answer, else the
    // item when it is a text, else a map's "title", else empty.
    static void showListDialog(const QVariantList& items, std::function<void(int, const QVariant&)> onSelect,
                               std::function<QString(int, const QVariant&)> nameConvert = {});
    // A titled grid of count choices in three columns; onClosed runs once the dialog has closed.
    static void showReasonDialog(std::function<void(int)> onSelect, double width, std::function<QString(int)> label,
                                 const QString& title, int count, std::function<void()> onClosed = {});
    // The label a list dialog shows for an item.
    static QString listLabel(int index, const QVariant& item,
                             const std::function<QString(int, const QVariant&)>& nameConvert);

    // The loading overlay over the whole window ("加载中..." when no message is given); showing it
    // again replaces the one on screen.
    static void showLoading(const QString& msg = QString());
    static void closeLoading();
    // The loading overlay's progress form: a ring filled to the fraction (0…1) over the status
    // text. It blocks input as the plain form does; a call while one is shown updates it.
    static void showProgress(double fraction, const QString& msg);
    // Whether the loading overlay is on screen: a screen that redraws itself on events from outside
    // (the window regaining the focus) waits while a long task holds it.
    static bool isLoadingShown();
};
