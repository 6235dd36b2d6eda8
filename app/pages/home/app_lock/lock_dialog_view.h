#pragma once
// The lock dialogs' bodies: a title, a message line, the pad (gesture or PIN) and a row with the
// hint and the "重新设置" link, driven by LockDialogSteps. onSuccess runs once the dialog's purpose
// is done (a code set, or the right code entered); nothing is reported otherwise. While input waits
// after wrong codes the pad takes nothing and the message counts the time down.
#include "app/pages/home/app_lock/lock_dialog_steps.h"

#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;
class RvUnderlineButton;
class GesturePasswordWidget;
class NumberPasswordWidget;

class LockDialogView : public QWidget {
    Q_OBJECT
public:
    // The body for a kind of code.
    static LockDialogView* create(LockKind kind, LockAction action, std::function<void()> onSuccess,
                                  QWidget* parent = nullptr);

    const LockDialogSteps& steps() const { return _steps; }
    QLabel* titleLabel() const { return _title; }
    QLabel* messageLabel() const { return _message; }
    QLabel* hintLabel() const { return _hint; }
    RvUnderlineButton* linkButton() const { return _link; }

protected:
    LockDialogView(LockKind kind, LockAction action, std::function<void()> onSuccess, QWidget* parent);
    // Lays out the column around the pad; `gap` stands between the title, message, pad and row.
    void build(QWidget* pad, int messageGap, int gap);
    void handle(const LockDialogSteps::Outcome& outcome);
    // The pad after a code.
    virtual void applyInput(LockDialogSteps::Input input) = 0;
    virtual void setInputAllowed(bool allowed) = 0;
    void clearMessage();

    LockDialogSteps _steps;

private:
    void refresh();
    void refreshWait();

    std::function<void()> _onSuccess;
    QLabel* _title = nullptr;
    QLabel* _message = nullptr;
    QLabel* _hint = nullptr;
    RvUnderlineButton* _link = nullptr;
    QTimer _waitTicker;
};

class GestureDialogView : public LockDialogView {
    Q_OBJECT
public:
    GestureDialogView(LockAction action, std::function<void()> onSuccess, QWidget* parent = nullptr);
    GesturePasswordWidget* pad() const { return _pad; }

protected:
    void applyInput(LockDialogSteps::Input input) override;
    void setInputAllowed(bool allowed) override;

private:
    GesturePasswordWidget* _pad;
};

class NumberDialogView : public LockDialogView {
    Q_OBJECT
public:
    NumberDialogView(LockAction action, std::function<void()> onSuccess, QWidget* parent = nullptr);
    NumberPasswordWidget* pad() const { return _pad; }

protected:
    void applyInput(LockDialogSteps::Input input) override;
    void setInputAllowed(bool allowed) override;

private:
    NumberPasswordWidget* _pad;
};
