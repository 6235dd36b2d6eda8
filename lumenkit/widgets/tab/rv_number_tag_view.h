#pragma once
// A round count badge. A count of 0 or less is not shown and takes no space; a count above the
// maximum shows the maximum followed by "+".
#include <QColor>
#include <QWidget>

struct RvNumberTagOptions {
    int number = 0;
    int max = 99;
    QColor bgColor = QColor(0xFF3A559B);
    QColor textColor = Qt::white;
    QColor borderColor = Qt::transparent;
    double borderWidth = 0;
    int size = 12;
    int fontSize = 8;
};

class RvNumberTagView : public QWidget {
    Q_OBJECT
public:
    explicit RvNumberTagView(const RvNumberTagOptions& options = {}, QWidget* parent = nullptr);

    const RvNumberTagOptions& options() const { return _options; }
    QString text() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RvNumberTagOptions _options;
};
