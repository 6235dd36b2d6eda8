#pragma once
// What every form row shares: the theme values with the library's fallbacks, the base of the item
// views (holding the entry, registering in its widgetState, re-reading it on update()), and the row
// anatomy: a surface in the row background, the invisible mark slot that keeps every title at the
// same distance from the left edge, the title block, the kind's own parts, and the divider below.
#include "lumenkit/theme/configs/rv_form_theme_config.h"
#include "lumenkit/widgets/form/rv_form_entity.h"

#include <QWidget>
#include <memory>

class QHBoxLayout;
class QVBoxLayout;
class RvDivider;
class RvFormLabel;
class RvInkWell;

// The form theme with the library's fallbacks; read at every build, never kept.
class RvFormLook {
public:
    static RvFormThemeConfig config(); // the library defaults when the theme has no form part
    static double horizontalPadding();
    static double verticalPadding();
    static double titleMaxWidth();
    // Entry, then form theme, then white.
    static QColor rowBackground(const RvFormEntity& entity);
    // Entry, then form theme (unless the kind skips it), then 0xFF262626.
    static QColor titleColor(const RvFormEntity& entity, bool useTheme = true);
    // Entry, then form theme, then the fallback.
    static QColor contentColor(const RvFormEntity& entity, QRgb fallback = 0xFF595959);
    static QColor accentColor();
    static constexpr QRgb kHintGrey = 0xFFBFBFBF;
};

class RvFormItemView : public QWidget {
    Q_OBJECT
public:
    const std::shared_ptr<RvFormEntity>& entity() const { return _entity; }

    using QWidget::update;
    // Re-reads the entry and shows it (a screen changed it and called updateWidget).
    void update();

protected:
    // registers: becomes the entry's widgetState, so updateWidget reaches this view.
    RvFormItemView(std::shared_ptr<RvFormEntity> entity, bool registers, QWidget* parent = nullptr);

    // Shows the entry's current fields; called once built and at every update().
    virtual void refresh() = 0;

    std::shared_ptr<RvFormEntity> _entity;
};

// How a kind's row differs from the common one.
struct RvFormRowKind {
    enum class Tap {
        none,        // no tap target
        clearFocus,  // takes the keyboard focus away from text fields, then onTap
        keepFocus,   // onTap only (the single-line text row)
    };
    Tap tap = Tap::none;
    bool titleWraps = false;
    // The title block takes the free width (rows whose other parts keep their own width).
    bool titleExpands = false;
    // The title's right space when the entry gives none and the title is not empty.
    double titleRightMargin = 10;
    // The title block's right space whatever the entry says (rows that pad the title by a fixed amount).
    std::optional<double> fixedTitleRightMargin{};
    bool titleUsesTheme = true;
    // The row background when neither the entry nor the theme gives one.
    QRgb backgroundFallback = 0xFFFFFFFF;
    bool backgroundUsesTheme = true;
    bool dividerAlways = false;
    // Space above and below the whole surface (rows whose title block has none of its own).
    bool surfacePaddedVertically = false;
};

// A row built on the common anatomy; kinds add their parts to contentLayout() after the title.
class RvFormRowView : public RvFormItemView {
    Q_OBJECT
public:
    RvInkWell* tapTarget() const { return _well; }
    RvFormLabel* titleLabel() const { return _title; }
    RvDivider* divider() const { return _divider; }
    QWidget* surface() const { return _surface; }
    QColor rowBackground() const;

protected:
    RvFormRowView(std::shared_ptr<RvFormEntity> entity, const RvFormRowKind& kind, QWidget* parent = nullptr);

    QHBoxLayout* contentLayout() const { return _content; }
    // The row, then the divider; kinds may add parts below them.
    QVBoxLayout* columnLayout() const { return _column; }
    // Title, colours, background, margins and divider as the entry says now.
    void refreshRow();
    // A tap on the row (or Space while it has the focus).
    virtual void tapped();

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    RvFormRowKind _kind;

private:
    QVBoxLayout* _column = nullptr;
    RvInkWell* _well = nullptr;
    QWidget* _surface = nullptr;
    QWidget* _titleBlock = nullptr;
    QWidget* _mark = nullptr;
    RvFormLabel* _title = nullptr;
    QHBoxLayout* _content = nullptr;
    RvDivider* _divider = nullptr;
};
