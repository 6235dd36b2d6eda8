#pragma once
// "/UpdateLogPage": the desktop program's releases, newest first, on one time line in a card. The
// page scrolls, the line does not.
#include <QWidget>

class RvPageBuilderBase;
class RvStepLine;
class UpdateLogController;

class UpdateLogPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("PC版更新日志");

    explicit UpdateLogPage(QWidget* parent = nullptr);

    UpdateLogController* controller() const;
    // The time line's entries in list order.
    QList<RvStepLine*> entries() const;

private:
    RvPageBuilderBase* _builder = nullptr;
};
