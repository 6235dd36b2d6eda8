#pragma once
// The numbers of a phone-shaped reader: the phone's size, its scale against the 300-wide model, the
// page margin and bezel, the corner radius and the page text size; and where the title, the page
// area and the footer stand inside it for a given title and style.
#include "app/pages/my_book/book_reader/page_text_style.h"

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

struct ReaderGeometry {
    static constexpr double kModelWidth = 300;
    static constexpr double kSideGap = 20;
    static constexpr double kTitleGap = 12;
    static constexpr double kFooterSize = 12;

    QSizeF phone{kModelWidth, kModelWidth * 19.5 / 9 - 24};
    double scale = 1;
    QMarginsF pageMargin{16, 16, 16, 16};
    QMarginsF bezel{8, 8, 8, 8};
    double cornerRadius = 40;
    double fontSize = 18;

    // The phone for a pane `available` wide: W = min(available − 20, 300), H = W × 19.5 / 9 − 24,
    // everything else scaled by W / 300. W is at least 1.
    static ReaderGeometry forAvailableWidth(double available);
    // The phone `width` wide (the reading dialog's is 300 wide: 300 × 626 at scale 1).
    static ReaderGeometry ofWidth(double width);

    // The screen inside the phone body.
    QRectF screen() const;
    // The column inside the screen: title, gap, page area, footer.
    QRectF column() const;
    double pageWidth() const;

    bool operator==(const ReaderGeometry&) const = default;
};

// The rows of the column for a title in a page style.
struct ReaderColumn {
    QRectF title;
    QRectF pageArea;
    QRectF footer;

    static ReaderColumn of(const ReaderGeometry& geometry, const PageTextStyle& style, const QString& title);
    // The footer's style (the page style at size 12).
    static PageTextStyle footerStyle(const PageTextStyle& style);
    static PageTextStyle titleStyle(const PageTextStyle& style);
    // "第 i / n 页" for the page index i counted from 0.
    static QString footerText(int index, int count);
};
