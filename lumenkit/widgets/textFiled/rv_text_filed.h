#pragma once
// The library's text field: a QLineEdit (single line) or QPlainTextEdit (multi-line) with the theme's
// colours and the hint "请输入", the caller's formatters applied to every edit, an optional border that
// follows the focus, and a delayed change callback that fires once, a set time after the last change.
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/textFiled/rv_text_input_formatter.h"

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QTimer;
class VnDesktopTextSelectionToolbar;

struct RvTextFiledOptions {
    bool multiline = false;
    bool readOnly = false;
    bool enabled = true;
    bool autofocus = false;
    bool showHintWhenDisabled = false;
    bool obscureText = false;
    std::optional<QColor> cursorColor;
    std::optional<double> fontSize;
    std::optional<QColor> textColor;
    std::optional<QColor> hintColor;
    QString initialText;              // null: none
    QString text;                     // null: none (a controlled field otherwise)
    std::optional<int> maxLines;
    std::optional<int> maxLength;
    std::optional<Qt::Alignment> textAlign;
    QString hintText;                 // null: "请输入"
    RvTextEditingController* controller = nullptr;
    RvTextInputFormatters inputFormatters;
    std::function<void(const QString&)> onChanged;
    std::function<void(const QString&)> onSubmitted;
    std::function<void(bool)> onFocusChange;
    std::function<void(const QString&)> onDelayChanged;
    std::optional<QMargins> contentPadding;
    QWidget* prefix = nullptr;
    QWidget* suffix = nullptr;
    std::optional<int> height;
    QMargins padding;
    bool showBorder = false;
    std::optional<QColor> borderColor;
    std::optional<int> delayMilliseconds;
};

class RvTextFiled : public QWidget {
    Q_OBJECT
public:
    explicit RvTextFiled(const RvTextFiledOptions& options = {}, QWidget* parent = nullptr);
    ~RvTextFiled() override;

    RvTextEditingController* controller() const { return _controller; }
    // The editor in use: one of these is set.
    QLineEdit* lineEdit() const { return _line; }
    QPlainTextEdit* plainTextEdit() const { return _plain; }
    QWidget* editor() const;

    bool hasFocus() const { return _hasFocus; }
    QColor borderColor() const;
    QColor hintColor() const { return _hintColor; }
    QString hintText() const;

    // The right-click menu as it would open now (owned by the field until closed).
    VnDesktopTextSelectionToolbar* createContextMenu();

    // Restarts the delay of the delayed change callback, as a change would.
    void startTimer();
    bool isDelayPending() const;
    // Drops a pending delayed change report (the owner emptied the field on purpose).
    void cancelDelay();
    // A controlled field's new text (the rebuild of its parent with another text).
    void setText(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildLineEdit();
    void buildPlainTextEdit();
    void applyPalette();
    RvTextEditingValue editorValue() const;
    void showValue(const RvTextEditingValue& value);
    void userEdited();
    void controllerChanged();
    void focusChanged(bool focused);
    void updatePlainHeight();

    RvTextFiledOptions _options;
    QPointer<RvTextEditingController> _controller;
    QLineEdit* _line = nullptr;
    QPlainTextEdit* _plain = nullptr;
    QWidget* _box = nullptr;
    QTimer* _delay;
    RvTextInputFormatters _formatters;
    RvTextEditingValue _shown;
    QColor _hintColor;
    bool _hasFocus = false;
    bool _applying = false;
};
