#pragma once
// A one-line figure ("3 时 5 分", "120 字/小时") with its numbers, their units and the other text
// in three styles. A unit counts only right after digits (white space between them is dropped);
// units are tried in the order given, so with "字" before "字/小时" the rest of the longer unit
// stays plain text. Painted in one widget; the spans are a plain function for tests.
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

struct MetricTextStyle {
    QFont font;
    QColor color;
    bool operator==(const MetricTextStyle&) const = default;
};

struct MetricSpan {
    enum class Kind { number, unit, other };
    Kind kind;
    QString text;
    bool operator==(const MetricSpan&) const = default;
};

namespace smart_metric {
// The report's units, in the order they are tried.
const QStringList& reportUnits();
// The spans of the text: other text, digits, then the unit with a space on each side.
QList<MetricSpan> spans(const QString& text, const QStringList& units);
}  // namespace smart_metric

class SmartMetricText : public QWidget {
    Q_OBJECT
public:
    SmartMetricText(const QString& text, MetricTextStyle number, MetricTextStyle unit, MetricTextStyle other,
                    const QStringList& units = smart_metric::reportUnits(), QWidget* parent = nullptr);

    QString text() const { return _text; }
    const QList<MetricSpan>& spans() const { return _spans; }
    const MetricTextStyle& styleOf(MetricSpan::Kind kind) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _text;
    QList<MetricSpan> _spans;
    MetricTextStyle _number, _unit, _other;
};
