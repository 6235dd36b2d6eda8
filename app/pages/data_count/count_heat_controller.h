#pragma once
// The logic of the heat-map tab: each day's level against the chosen maximum (characters with
// punctuation, whatever count the calendar shows), read for the whole shown window at once, and
// the dialog that changes the maximum ("max_heat_qty", at least 10).
#include "app/pages/data_count/count_heat_state.h"
#include "app/widgets/heat_grid.h"
#include "lumenkit/page/rv_page_controller.h"

#include <QDate>
#include <QList>
#include <QString>

class CountHeatController : public RvPageController {
    Q_OBJECT
public:
    static inline const QString kMaxQtyKey = QStringLiteral("max_heat_qty");
    static constexpr qint64 kDefaultMaxQty = 8000;
    static constexpr qint64 kMinMaxQty = 10;
    static inline const QString kTooSmall = QStringLiteral("最高级别字数需要大于或等于10");

    // Reads the stored maximum (a stored value below 10 reads as the default).
    explicit CountHeatController(QObject* parent = nullptr);

    CountHeatState state;

    // The level and characters of one date.
    HeatOfDate getHeatOfDate(QDate date) const;
    // The same for every date from first to last, in one read of the store.
    QList<HeatOfDate> heatsOfDates(QDate first, QDate last) const;

    // Opens the dialog that asks for a new maximum.
    void setMaxQty();
    // The dialog's answer: a whole number of at least 10 becomes the maximum (stored and shown);
    // anything else is refused with a toast and the maximum stays. True when it was taken.
    bool confirmMaxQty(const QString& text);
};
