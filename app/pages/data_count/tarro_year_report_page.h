#pragma once
// The year report as a card: the title, the year's totals (a card for each figure above 0), the
// three durations, the best days and months, and the days since registration, on a rounded frame
// in the accent colour. It only shows the record it is given; a click of either button reports the
// point (the tab opens its menu there).
#include "app/pages/data_count/tarro_year_report.h"

#include <QWidget>
#include <functional>

class TarroYearReportPage : public QWidget {
    Q_OBJECT
public:
    TarroYearReportPage(const QString& userName, const QString& year, const TarroYearReport& report,
                        std::function<void(QPoint)> onClick = {}, QWidget* parent = nullptr);

    // The labels of the stat cards shown, in order.
    QStringList cardLabels() const;
    // The value text of the card with that label; empty when it is not shown.
    QString cardValue(const QString& label) const;
    // The closing line; empty when it is left out.
    QString closingLine() const { return _closing; }
    QString titleText() const { return _title; }

    // "3时 5分".
    static QString hourMinuteText(const HourMinute& time);
    // "03月05日 · 1200 字 · 2时5分".
    static QString highlightText(const HighlightBase& highlight);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* statCard(const QString& icon, const QString& label, const QString& value, const QColor& color, int width);
    QWidget* section(const QString& icon, const QString& title, const QColor& color);

    std::function<void(QPoint)> _onClick;
    QString _title;
    QString _closing;
    QList<QPair<QString, QString>> _cards;
};
