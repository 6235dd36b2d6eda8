#pragma once
// Shows its child and reports the laid-out size once per distinct size.
#include <QSize>
#include <QWidget>
#include <functional>
#include <optional>

class RvSizeReportingWidget : public QWidget {
    Q_OBJECT
public:
    RvSizeReportingWidget(QWidget* child, std::function<void(QSize)> onSizeChange, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::function<void(QSize)> _onSizeChange;
    std::optional<QSize> _reported;
};
