/*
 * Derives the phone's measurements from a single width and stacks the title, page area and footer
 * inside it. ofWidth sets the scaled values, screen and column peel off the bezel and then the
 * margin, and ReaderColumn::of gives the page area whatever height the measured title and footer
 * leave.
 */
#include "app/pages/my_book/book_reader/reader_geometry.h"

#include <algorithm>

// A pane 220 wide gives a phone of 200, and one 500 wide gives 300. A pane narrower than the gap
// yields a negative width, which ofWidth raises to 1.
ReaderGeometry ReaderGeometry::forAvailableWidth(double available) { return ofWidth(std::min(available - kSideGap, kModelWidth)); }

ReaderGeometry ReaderGeometry::ofWidth(double width)
{
    ReaderGeometry g;
    const double w = std::max(1.0, width);
    g.scale = w / kModelWidth;
    // The 24 is not scaled, so the proportions shift with the width: 300 gives 626, but 200 gives
    // about 409.3, not two thirds of 626.
    g.phone = QSizeF(w, w * 19.5 / 9 - 24);
    const double margin = 16 * g.scale;
    const double bezel = 8 * g.scale;
    g.pageMargin = QMarginsF(margin, margin, margin, margin);
    g.bezel = QMarginsF(bezel, bezel, bezel, bezel);
    g.cornerRadius = 40 * g.scale;
    g.fontSize = 18 * g.scale;
    return g;
}

QRectF ReaderGeometry::screen() const { return QRectF(QPointF(0, 0), phone).marginsRemoved(bezel); }

QRectF ReaderGeometry::column() const { return screen().marginsRemoved(pageMargin); }

double ReaderGeometry::pageWidth() const
{
    // Equals the column's width: 300 - 32 - 16 = 252 at scale 1.
    return phone.width() - (pageMargin.left() + pageMargin.right()) - (bezel.left() + bezel.right());
}

PageTextStyle ReaderColumn::footerStyle(const PageTextStyle& style) { return style.withSize(ReaderGeometry::kFooterSize); }

PageTextStyle ReaderColumn::titleStyle(const PageTextStyle& style)
{
    PageTextStyle bold = style;
    bold.font.setWeight(QFont::Bold);
    return bold;
}

QString ReaderColumn::footerText(int index, int count)
{
    return QStringLiteral("第 %1 / %2 页").arg(index + 1).arg(count);
}

ReaderColumn ReaderColumn::of(const ReaderGeometry& geometry, const PageTextStyle& style, const QString& title)
{
    const QRectF column = geometry.column();
    const double width = geometry.pageWidth();
    const double titleHeight = titleStyle(style).height(title, width);
    // Every page shows the same footer, measured once on a sample of its height.
    const double footerHeight = footerStyle(style).height(QStringLiteral("第几章"), width);
    const double pageTop = column.top() + titleHeight + ReaderGeometry::kTitleGap;
    // With a one-line title at scale 1 and line height 2.0: 578 - 24 - (36 + 12) = 506. A title
    // that wraps takes its extra lines from the page area.
    const double pageHeight = column.height() - footerHeight - (titleHeight + ReaderGeometry::kTitleGap);
    ReaderColumn rows;
    rows.title = QRectF(column.left(), column.top(), width, titleHeight);
    rows.pageArea = QRectF(column.left(), pageTop, width, pageHeight);
    rows.footer = QRectF(column.left(), column.bottom() - footerHeight, width, footerHeight);
    return rows;
}
