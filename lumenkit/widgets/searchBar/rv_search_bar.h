#pragma once
// The library's one-line search input: a rounded field box with a search icon, the hint and the
// text field, and a "取消" label beside it (always, or while the field has the focus). The typed text
// is reported once typing pauses for 500 ms; Enter reports nothing; the cancel label drops the
// focus, empties the field and then reports the cancel, without a change report.
#include "lumenkit/widgets/searchBar/rv_box_decoration.h"
// controller() converts the guarded pointer inline, which needs the whole class.
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class RvInkWell;
class RvTextFiled;

struct RvSearchBarOptions {
    double height = 40;
    QString hintText;                          // null: "搜索" ("Search" in English)
    bool autofocus = false;
    bool showCancelOnFocus = false;
    bool alwaysShowCancel = false;
    QWidget* searchIcon = nullptr;             // none: the library's 16 × 16 search picture
    std::optional<QColor> iconColor;           // tint of the default icon
    QColor fieldColor = QColor::fromRgba(0xFFF4F4F4);
    double fieldHeight = 30;
    double fontSize = 14;
    std::optional<QColor> textColor;
    std::optional<QColor> hintColor;
    std::optional<QColor> cursorColor;
    std::optional<QColor> cancelColor;         // none: the theme's primary colour
    RvTextEditingController* controller = nullptr;
    std::function<void(const QString&)> onChanged;
    // Handed to the text field for its clear button; the library's field has none, so neither fires.
    std::function<void()> onClear;
    bool unfocusOnClear = false;
    std::function<void()> onCancel;
};

class RvSearchBar : public QWidget {
    Q_OBJECT
public:
    explicit RvSearchBar(const RvSearchBarOptions& options, QWidget* parent = nullptr);

    RvTextFiled* field() const { return _field; }
    RvTextEditingController* controller() const { return _controller; }
    // A different controller given by the owner replaces the current one.
    void setController(RvTextEditingController* controller);
    QWidget* fieldBox() const { return _box; }
    RvInkWell* cancelButton() const { return _cancel; }
    bool isCancelShown() const;
    bool hasFieldFocus() const { return _hasFocus; }
    // The gap before the icon: 12, or 0 when the field box is fully transparent.
    int iconGap() const;

private:
    void rebuildField();
    void updateCancel();
    void cancel();

    RvSearchBarOptions _options;
    QPointer<RvTextEditingController> _controller;
    RvTextFiled* _field = nullptr;
    QWidget* _box;
    RvInkWell* _cancel;
    bool _hasFocus = false;
};
