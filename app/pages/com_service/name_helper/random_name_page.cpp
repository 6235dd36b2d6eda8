/*
 * Shows one kind's forms, its generated names and the button that draws new ones. RandomNamePage
 * renders the forms owned by its state; a button press or an option change leads to regenerate(),
 * which has the state create names and gives them to the grid. NameGrid replaces its cells with
 * the new names and places them by hand. Its height and cell positions come from the same column
 * and size calculation, so the scroll area reserves the room the cells take.
 */
#include "app/pages/com_service/name_helper/random_name_page.h"

#include "app/utils/tools_util.h"
#include "app/widgets/tappable_card.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/button/rv_bottom_button.h"
#include "lumenkit/widgets/form/rv_form_util.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace name_grid_detail {

constexpr int kSpacing = 8;
constexpr double kCellRatio = 2.2;

} // namespace name_grid_detail

using namespace name_grid_detail;

NameCell::NameCell(const QString& name, QWidget* parent) : QAbstractButton(parent)
{
    setText(name);
    setAccessibleName(name);
    setCursor(Qt::PointingHandCursor);
    // Cells can be reached with the Tab key, but a click does not move the focus to them.
    setFocusPolicy(Qt::TabFocus);
}

void NameCell::paintEvent(QPaintEvent*)
{
    const auto& theme = RvThemeManager::getCommonConfig();
    QPainter painter(this);
    paintTappableCard(painter, *this, 4, underMouse());
    QFont font = this->font();
    font.setPointSizeF(14);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(theme.mainTextColor.value_or(0xFF262626)));
    // A long name is cut at the cell's edge rather than spilling into its neighbours.
    painter.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignCenter,
                     QFontMetrics(font).elidedText(text(), Qt::ElideRight, width() - 8));
}

NameGrid::NameGrid(QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a layout would not ask heightForWidth, and the grid would not grow taller
    // as its columns become fewer.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSizeF NameGrid::cellSize(int width) const
{
    const int columns = NameGenerator::columnsFor(width);
    // For a width of 600 there are 5 columns: 600 less 16 for the edges and 32 for the gaps leaves
    // 552, so a cell is 110.4 wide and about 50.2 high. The lower bound of 1 keeps the size
    // positive in a very narrow widget.
    const double cellWidth = std::max(1.0, (width - 2.0 * kSpacing - (columns - 1) * kSpacing) / columns);
    return {cellWidth, cellWidth / kCellRatio};
}

int NameGrid::heightForWidth(int width) const
{
    if (_cells.isEmpty())
        return 2 * kSpacing;
    const int columns = NameGenerator::columnsFor(width);
    // Rounds up so that a partly filled last row counts: 12 names in 5 columns take 3 rows, which
    // at a width of 600 need 183 pixels.
    const qsizetype rows = (_cells.size() + columns - 1) / columns;
    return int(std::ceil(2 * kSpacing + rows * cellSize(width).height() + (rows - 1) * kSpacing));
}

void NameGrid::setNames(const QStringList& names)
{
    // The old cells are destroyed at once, so calling this from a cell's own click would delete
    // the button while it is still emitting.
    qDeleteAll(_cells);
    _cells.clear();
    for (const QString& name : names) {
        auto* cell = new NameCell(name, this);
        // The name is captured by value because the list it comes from may be gone by the time of
        // the click.
        connect(cell, &QAbstractButton::clicked, cell, [name] {
            Tools::copyString(name);
            RvToast::showNormal(name + u" 已复制到剪贴板"_s);
        });
        // A child added to a parent that is already visible stays hidden until it is shown.
        cell->show();
        _cells.append(cell);
    }
    // New names need not change the widget's size, so no resize event can be relied on to place
    // them; updateGeometry then makes the layout ask for the height again.
    place();
    updateGeometry();
}

void NameGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void NameGrid::place()
{
    const int columns = NameGenerator::columnsFor(width());
    const QSizeF cell = cellSize(width());
    // Cells fill row by row: with 5 columns, index 7 goes to column 2 of row 1. Rounding happens
    // per cell from exact positions, so errors do not add up across a row.
    for (qsizetype i = 0; i < _cells.size(); ++i) {
        const double x = kSpacing + (i % columns) * (cell.width() + kSpacing);
        const double y = kSpacing + (i / columns) * (cell.height() + kSpacing);
        _cells[i]->setGeometry(QRectF(QPointF(x, y), cell).toRect());
    }
}

RandomNamePage::RandomNamePage(NameType type, QWidget* parent)
    : QWidget(parent), _state(std::make_unique<RandomNamePageState>(type))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const auto& theme = RvThemeManager::getCommonConfig();
    const QColor card = QColor::fromRgba(theme.cardBgColor.value_or(0xFFFFFFFF));
    // The colours are set before rendering so that the form widgets are created with them.
    for (const auto& form : _state->optionForms) {
        form->backgroundColor = card;
        form->titleColor = QColor::fromRgba(theme.mainTextColor.value_or(0xFF262626));
        form->contentColor = QColor::fromRgba(theme.secondaryTextColor.value_or(0xFF8C8C8C));
        rows->addWidget(RvFormUtil::renderFormWidget(form));
    }
    if (!_state->textForms.isEmpty()) {
        auto* pair = new QHBoxLayout;
        pair->setContentsMargins(0, 0, 0, 0);
        pair->setSpacing(0);
        for (const auto& form : _state->textForms) {
            form->backgroundColor = card;
            pair->addWidget(RvFormUtil::renderFormWidget(form), 1);
        }
        rows->addLayout(pair);
    }
    _grid = new NameGrid;
    rows->addWidget(_grid);
    rows->addStretch(1);
    scroll->setWidget(content);
    // QScrollArea::setWidget switches the content's background fill on, so it has to be switched
    // off after that call.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    column->addWidget(new RvBottomButton(u"重新生成"_s, [this](bool) { regenerate(); }));

    // The grid must exist before this point, since regenerate() writes to it, and the rows must be
    // loaded before the first draw.
    _state->onOptionsChanged = [this] { regenerate(); };
    _state->rows = NameGenerator::loadCsvFromAssets();
    regenerate();
}

void RandomNamePage::regenerate()
{
    _state->createNames(*QRandomGenerator::global());
    _grid->setNames(_state->names);
}
