/*
 * Stacks a title line over a fixed-height box with a multi-line field. Sizes, hint, limits and
 * editability are read once, in the constructor; refresh only renews the title and the text. Edits
 * flow back to the entry through the field's callback.
 */
#include "lumenkit/widgets/form/rv_edit_more_view.h"

#include "lumenkit/widgets/form/rv_form_label.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <cmath>

namespace rv_edit_more_view {
constexpr int kBoxHeight = 140;
constexpr int kBoxTop = 4;
} // namespace rv_edit_more_view

RvEditMoreView::RvEditMoreView(std::shared_ptr<RvFormEntity> entity, QWidget* parent)
    : RvFormItemView(std::move(entity), false, parent)
{
    const RvFormThemeConfig look = RvFormLook::config();
    const int hpad = int(std::lround(RvFormLook::horizontalPadding()));
    const int vpad = int(std::lround(look.verticalPadding));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    _titleLine = new QWidget;
    auto* titleRow = new QHBoxLayout(_titleLine);
    titleRow->setContentsMargins(0, vpad, hpad, 0);
    titleRow->setSpacing(0);
    _mark = new QWidget;
    // This empty slot supplies the left padding, which is why the title row's own left margin is
    // 0.
    _mark->setFixedWidth(hpad);
    titleRow->addWidget(_mark);
    _title = new RvFormLabel(RvFormLabel::oneLine);
    titleRow->addWidget(_title, 1);
    column->addWidget(_titleLine);

    _box = new QWidget;
    _box->setFixedHeight(rv_edit_more_view::kBoxHeight);
    auto* boxLayout = new QVBoxLayout(_box);
    boxLayout->setContentsMargins(hpad, rv_edit_more_view::kBoxTop, hpad, vpad);
    RvTextFiledOptions options;
    options.multiline = true;
    options.enabled = _entity->editable;
    options.textAlign = Qt::AlignLeft;
    options.fontSize = look.contentSize;
    // Only the entry's own colour is used here; the form theme's content colour is not consulted.
    if (_entity->contentColor)
        options.textColor = *_entity->contentColor;
    options.maxLength = _entity->maxCharCount;
    if (_entity->hint)
        options.hintText = *_entity->hint;
    options.inputFormatters = _entity->inputFormatters.value_or(RvTextInputFormatters{});
    // As many lines as the box holds; more scroll inside it.
    QFont font;
    font.setPixelSize(std::max(1, int(std::lround(look.contentSize))));
    // With a vpad of 12 and a line spacing of 20 this gives (140 - 4 - 12 - 6) / 20 = 118 / 20, so
    // 5 whole lines. The lower bound of 1 covers a large font or padding that would leave no line.
    options.maxLines = std::max(1, (rv_edit_more_view::kBoxHeight - rv_edit_more_view::kBoxTop - vpad - 6) / QFontMetrics(font).lineSpacing());
    options.onChanged = [entity = std::weak_ptr<RvFormEntity>(_entity)](const QString& text) {
        if (auto held = entity.lock())
            held->setTypedText(text);
    };
    _field = new RvTextFiled(options);
    _field->plainTextEdit()->setInputMethodHints(Qt::ImhMultiLine);
    // Aligned to the top, the field keeps its own height and the stretch below takes what is left
    // of the box.
    boxLayout->addWidget(_field, 0, Qt::AlignTop);
    boxLayout->addStretch(1);
    column->addWidget(_box);
    refresh();
}

void RvEditMoreView::refresh()
{
    _title->setFullText(_entity->title);
    _title->setPixelSize(RvFormLook::config().titleSize);
    // The false skips the theme's title colour: the entry's own colour applies, else the library's
    // fixed one.
    _title->setColor(RvFormLook::titleColor(*_entity, false));
    // A null value leaves what the field holds.
    if (_entity->valueForShow)
        _field->setText(*_entity->valueForShow);
}

void RvEditMoreView::paintEvent(QPaintEvent*)
{
    // The title line in the entry's background (else white), the text box white.
    QPainter painter(this);
    // Child geometries are in this view's coordinates, so they can be filled as they are, behind
    // the children.
    painter.fillRect(_titleLine->geometry(), _entity->backgroundColor.value_or(QColor(Qt::white)));
    painter.fillRect(_box->geometry(), Qt::white);
}
