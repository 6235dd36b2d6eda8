#include "app/pages/my_book/edit_chapter/edit_chapter_writing_column.h"

#include "app/pages/my_book/edit_chapter/chapter_content_edit.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_phrase_bar.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_search_bar.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_status_items.h"
#include "app/pages/my_book/edit_chapter/editor_text_look.h"
#include "app/pages/my_book/edit_chapter/writer_text_edit_field.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/mask_box.h"
#include "app/widgets/tag_selector.h"
#include "app/widgets/writer_document_layout.h"
#include "app/widgets/writer_typing_state.h"
#include "lumenkit/widgets/view/rv_empty_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTextDocument>
#include <QVBoxLayout>

namespace edit_chapter_writing_column {

constexpr double kColumnFontSize = 18;
constexpr double kColumnPadding = 20;
constexpr int kTagGap = 4;
constexpr double kBottomGap = 20;

// The match boxes as the field's backdrop paints them. They are measured on the content box, its
// left padding included, each from the top of its line; the backdrop paints in the text's own
// view, whose left edge is the end of that padding, with its origin half a line spacing above
// the first line (where the rules sit).
QList<WordRect> boxesInView(QList<WordRect> boxes, double paddingLeft, double lineSpacing)
{
    const QPointF shift(-paddingLeft, lineSpacing / 2);
    for (WordRect& box : boxes) {
        box.first.rect.translate(shift);
        if (box.second)
            box.second->rect.translate(shift);
    }
    return boxes;
}

} // namespace edit_chapter_writing_column

using namespace edit_chapter_writing_column;
using namespace editor_text_look;

EditChapterWritingColumn::EditChapterWritingColumn(EditChapterController& controller, WriterTypingState& typing,
                                                   QWidget* parent)
    : QWidget(parent), _controller(controller), _guard(&controller)
{
    _stack = new QStackedLayout(this);
    _empty = new RvEmptyView(QStringLiteral("编辑器未打开章节或大纲"));
    _empty->textLabel()->setTextFormat(Qt::PlainText);
    QPalette ep = _empty->textLabel()->palette();
    ep.setColor(QPalette::WindowText, QColor::fromRgba(0xFF8C8C8C));
    _empty->textLabel()->setPalette(ep);
    _stack->addWidget(_empty);

    _editing = new QWidget;
    auto* column = new QVBoxLayout(_editing);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Tag strip: a 4-pixel gap above the tags.
    TagSelector::Callbacks callbacks;
    callbacks.onTap = [this](qint64 id) { _controller.changeChapter(id); };
    callbacks.onClose = [this](qint64 id) { _controller.removeTag(id); };
    callbacks.onReorder = [this](const TagItems& tags) {
        _controller.state.chapterTags = tags;
        _controller.update();
    };
    _tags = new TagSelector(controller.state.chapterTags, &controller.tagSelector(), callbacks,
                            controller.state.textColor);
    auto* tagHolder = new QWidget;
    auto* tagLayout = new QVBoxLayout(tagHolder);
    tagLayout->setContentsMargins(0, kTagGap, 0, 0);
    tagLayout->setSpacing(0);
    tagLayout->addWidget(_tags);
    _tagBox = new MaskBox(tagHolder, QSize(0, TagSelector::kHeight + kTagGap));
    _tagBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _tagBox->setFixedHeight(TagSelector::kHeight + kTagGap);
    column->addWidget(_tagBox);

    // Phrase bar: each action is reported with the phrase's position in the list shown.
    _phrases = new EditChapterPhraseBar;
    _phraseBox = new MaskBox(_phrases, QSize(0, EditChapterPhraseBar::kRowHeight));
    _phraseBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _phraseBox->setFixedHeight(EditChapterPhraseBar::kRowHeight);
    connect(_phrases, &EditChapterPhraseBar::phraseTapped, this, &EditChapterWritingColumn::phraseTapped);
    connect(_phrases, &EditChapterPhraseBar::phraseRightClicked, this, &EditChapterWritingColumn::phraseEditRequested);
    connect(_phrases, &EditChapterPhraseBar::phraseLongPressed, this, &EditChapterWritingColumn::phraseDeleteRequested);
    connect(_phrases, &EditChapterPhraseBar::addTapped, this, &EditChapterWritingColumn::addPhraseRequested);
    column->addWidget(_phraseBox);

    // Search bar: the replace toggle is the column's own; the rest are the search's operations.
    _search = new EditChapterSearchBar;
    connect(_search, &EditChapterSearchBar::searchRequested, this, &EditChapterWritingColumn::searchRequested);
    connect(_search, &EditChapterSearchBar::previousRequested, this, &EditChapterWritingColumn::previousMatchRequested);
    connect(_search, &EditChapterSearchBar::nextRequested, this, &EditChapterWritingColumn::nextMatchRequested);
    connect(_search, &EditChapterSearchBar::closeRequested, this, &EditChapterWritingColumn::searchCloseRequested);
    connect(_search, &EditChapterSearchBar::replaceCurrentRequested, this,
            &EditChapterWritingColumn::replaceCurrentRequested);
    connect(_search, &EditChapterSearchBar::replaceAllRequested, this, &EditChapterWritingColumn::replaceAllRequested);
    connect(_search, &EditChapterSearchBar::replaceToggled, this, [this] {
        _controller.state.isReplaceShown = !_controller.state.isReplaceShown;
        _controller.update();
    });
    connect(&controller, &EditChapterController::matchBoxesMeasured, this, &EditChapterWritingColumn::applyMatchBoxes);
    // The search's operations are the controller's; a replace first searches what the field shows
    // when its delay has not run yet (the bar sees to that), and closing empties both fields.
    connect(this, &EditChapterWritingColumn::searchRequested, &controller, &EditChapterController::searchFor);
    connect(this, &EditChapterWritingColumn::previousMatchRequested, &controller,
            &EditChapterController::lastSearchWord);
    connect(this, &EditChapterWritingColumn::nextMatchRequested, &controller, &EditChapterController::nextSearchWord);
    connect(this, &EditChapterWritingColumn::replaceCurrentRequested, &controller,
            &EditChapterController::replaceCurrent);
    connect(this, &EditChapterWritingColumn::replaceAllRequested, &controller, &EditChapterController::replaceAll);
    connect(this, &EditChapterWritingColumn::searchCloseRequested, &controller, [this] {
        _search->clearFields();
        _controller.cancelSearch();
    });
    // The route's search text stands in the field when the editor opens on it.
    _search->showSearchText(controller.state.searchText);
    connect(&controller, &EditChapterController::searchBarRequested, this, [this](bool focusReplace) {
        // A new search starts from empty fields; a second request keeps the search text.
        if (!focusReplace)
            _search->clearFields();
        // The bar appears at the next rebuild; the focus goes to it then.
        _searchFocus = focusReplace ? SearchFocus::replace : SearchFocus::search;
    });
    column->addWidget(_search);

    // The content field, scrolling itself, with the title row on its first paragraph.
    _content = new ChapterContentEdit(controller.formatter());
    _content->setPatternController(&controller.contentPatterns());
    _content->setPlaceholderText(QStringLiteral("请输入正文..."));
    _content->onBeforePaste = [&typing] { typing.isPasting = true; };
    _content->onBeforeCut = [&typing] { typing.isCutting = true; };
    _content->onFocusIn = [this, &typing] {
        typing.isEditingGang = _controller.state.chapter && _controller.state.chapter->isGang;
    };
    QScrollBar* bar = _content->verticalScrollBar();
    bar->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(128, 128, 128, 38); border-radius: 5px; min-height: 60px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    column->addWidget(_content, 1);

    _title = new QLineEdit;
    _title->setFrame(false);
    _title->setPlaceholderText(QStringLiteral("请输入标题..."));
    _title->setAttribute(Qt::WA_TranslucentBackground);
    connect(_title, &QLineEdit::textEdited, this, [this](const QString& text) { _controller.onTitleChanged(text); });
    connect(_title, &QLineEdit::returnPressed, this, [this] { _content->setFocus(); });
    auto* titleInner = new QWidget;
    auto* titleLayout = new QVBoxLayout(titleInner);
    titleLayout->setContentsMargins(0, kTitlePadding, 0, kTitlePadding);
    titleLayout->addWidget(_title);
    _titleRow = new MaskBox(titleInner, QSize());

    _statusBar = new EditChapterStatusBar(controller, typing);
    column->addWidget(_statusBar);
    _stack->addWidget(_editing);

    _field = new WriterTextEditField(_content, &controller.undoHistory(), this);
    controller.attachContentField(_field);
    controller.state.titleText.watch(this, [this] { showTitle(); });
    connect(_content->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        _statusBar->refresh(_controller.canScroll());
    });
}

EditChapterWritingColumn::~EditChapterWritingColumn()
{
    // The controller may outlive this column by a turn of the event loop; it must not reach the
    // field once it is gone.
    if (_guard && _guard->contentField() == _field)
        _guard->attachContentField(nullptr);
}

QStringList EditChapterWritingColumn::phraseTitles() const
{
    const EditChapterState& s = _controller.state;
    QStringList titles;
    if (s.isWordBookEnable) {
        for (const auto& phrase : s.bookPhrases)
            titles << phrase.title;
    } else {
        for (const auto& phrase : s.phrases)
            titles << phrase.title;
    }
    return titles;
}

bool EditChapterWritingColumn::showsChapter() const { return _stack->currentWidget() == _editing; }

bool EditChapterWritingColumn::isDimmed() const
{
    const EditChapterState& s = _controller.state;
    return s.attentionMode && s.selectionQtyText().isEmpty();
}

void EditChapterWritingColumn::refresh()
{
    const EditChapterState& s = _controller.state;
    if (!s.chapter) {
        _stack->setCurrentWidget(_empty);
        applyMeasurements();
        return;
    }
    _stack->setCurrentWidget(_editing);
    _tags->setColor(s.textColor);
    _tags->setTags(s.chapterTags, &_controller.tagSelector());
    const bool dimmed = isDimmed();
    _tagBox->setEnabledMask(dimmed);
    _phraseBox->setVisible(s.toolsEnable);
    _phraseBox->setEnabledMask(dimmed);
    _phrases->setPhrases(phraseTitles());
    _phrases->setColors(s.textColor, s.bgColor);
    _search->setVisible(s.isSearching);
    _search->setReplaceShown(s.isReplaceShown);
    _search->setColors(s.textColor, s.hintColor, s.bgPic ? std::nullopt : s.bgColor);
    static_cast<MaskBox*>(_titleRow)->setEnabledMask(dimmed);
    _content->setMarginsDimmed(dimmed);
    applyFormat();
    showTitle();
    applyMeasurements();
    _statusBar->refresh(_controller.canScroll());
    applySearchFocus();
}

void EditChapterWritingColumn::applySearchFocus()
{
    if (_searchFocus == SearchFocus::none || !_search->isVisibleTo(this))
        return;
    QLineEdit* field = _searchFocus == SearchFocus::replace ? _search->replaceField() : _search->searchField();
    _searchFocus = SearchFocus::none;
    field->setFocus(Qt::ShortcutFocusReason);
}

void EditChapterWritingColumn::showTitle()
{
    const QString& title = _controller.state.titleText();
    if (_title->text() != title)
        _title->setText(title);
}

void EditChapterWritingColumn::applyFormat()
{
    const EditChapterState& s = _controller.state;
    const double size = s.fontSize.value_or(kColumnFontSize);
    const QColor text = s.textColor.value_or(Qt::black);
    const QColor hint = s.hintColor.value_or(ThemeUtils::withOpacity(text, 0.6));

    setFontIfChanged(_content, textFont(font(), size, s.boldText, s.charSpacing.value_or(0)));
    setPaletteIfChanged(_content, textPalette(_content->palette(), text, hint));
    setPaletteIfChanged(_content->viewport(), textPalette(_content->viewport()->palette(), text, hint));
    _content->documentLayout()->setLineSpacing(s.lineSpacing.value_or(0));
    // As high as the text's line box; the field keeps the line's own height while it is empty
    // (the state's isContentEmpty), from its first character on without waiting for a rebuild.
    _content->setCaretHeight(size * kLineBoxFactor);
    QTextOption option = _content->document()->defaultTextOption();
    const Qt::Alignment align = s.contentJustify ? Qt::AlignJustify : s.contentCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    if (option.alignment() != align) {
        option.setAlignment(align);
        _content->document()->setDefaultTextOption(option);
    }

    QFont titleFont = textFont(font(), size * 1.2, s.boldText, 0);
    setFontIfChanged(_title, titleFont);
    setPaletteIfChanged(_title, textPalette(_title->palette(), text, hint));
    _title->setAlignment(s.titleCenter ? Qt::AlignHCenter : Qt::AlignLeft);
    if (s.hideTitle) {
        _content->setTitleRow(nullptr, 0);
        _titleRow->hide();
    } else {
        const int rowHeight = 2 * kTitlePadding + _title->sizeHint().height();
        if (_content->titleRow() != _titleRow || _titleRow->height() != rowHeight)
            _content->setTitleRow(_titleRow, rowHeight);
    }

    GridLineOptions grid;
    grid.lineHeight = s.lineHeight;
    // Measured with the layout (applyMeasurements).
    grid.contentHeight = _content->backdrop().contentHeight;
    grid.atLeastWindowHigh = true;
    grid.lineColor = text;
    grid.lineOpacity = s.gapLineOpacity;
    grid.drawLines = s.gridLineEnable;
    grid.lineStyle = int(s.gapLineType);
    grid.attentionMask = isDimmed();
    _content->setBackdrop(grid);
    applyMatchBoxes();
}

void EditChapterWritingColumn::applyMatchBoxes()
{
    const EditChapterState& s = _controller.state;
    GridLineOptions grid = _content->backdrop();
    grid.lineHeight = s.lineHeight;
    grid.firstCurrentLine = s.attentionStartLine;
    grid.lastCurrentLine = s.attentionEndLine;
    grid.matches = boxesInView(s.wordRects, s.paddingLeft.value_or(kColumnPadding), s.lineSpacing.value_or(0));
    grid.currentMatch = s.matchIndex - s.wordRectsFrom;
    _content->setBackdrop(grid);
    _search->setCounter(s.matchIndex, int(s.searchMatches.size()));
}

void EditChapterWritingColumn::applyMeasurements()
{
    EditChapterState& s = _controller.state;
    s.viewportHeight = double(height());
    s.editorWidth = double(width()) * s.editorWidthPercent;
    if (!s.chapter) {
        s.tagBarHeight = s.toolbarHeight = s.searchBarHeight = 0;
        return;
    }
    s.tagBarHeight = _tagBox->isVisibleTo(this) ? _tagBox->height() : 0;
    s.toolbarHeight = _phraseBox->isVisibleTo(this) ? _phraseBox->height() : 0;
    s.searchBarHeight = _search->isVisibleTo(this) ? _search->height() : 0;
    s.titleHeight = _content->titleRow() ? _titleRow->height() : 0;
    s.contentBoxHeight = std::max(10.0, _content->document()->lineCount() * _content->linePitch());
    applyBottomRoom();

    // The margins beside the text column share what the width percent leaves, and the text keeps
    // its own padding inside them.
    const int available = _content->width() - _content->verticalScrollBar()->sizeHint().width();
    const double side = std::max(0.0, available * (1 - s.editorWidthPercent) / 2);
    const int left = int(std::lround(side + s.paddingLeft.value_or(kColumnPadding)));
    const int right = int(std::lround(side + s.paddingRight.value_or(kColumnPadding)));
    _content->setSideMargins(left, right);
}

void EditChapterWritingColumn::applyBottomRoom()
{
    // Under the last line: the room the phrase bar takes from the view (it sits above the text),
    // a fixed gap, and the share of the view kept free under the caret while typing, so that the
    // last line can be scrolled up to where typing keeps the caret. The ruled lines reach as far.
    const EditChapterState& s = _controller.state;
    const double room = kBottomGap + (s.toolsEnable ? EditChapterPhraseBar::kRowHeight : 0)
                        + s.viewportHeight.value_or(0) * s.autoScrollPercent;
    _content->setBottomPadding(room);
    GridLineOptions grid = _content->backdrop();
    if (grid.contentHeight != s.contentBoxHeight + room) {
        grid.contentHeight = s.contentBoxHeight + room;
        _content->setBackdrop(grid);
    }
}

void EditChapterWritingColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyMeasurements();
}
