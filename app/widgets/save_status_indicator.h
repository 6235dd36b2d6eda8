#pragma once
// The save indicator of the editor's title bar: a small busy spinner while the open chapter has
// unsaved changes, a green check mark once the editor has saved. It keeps no timer of its own for
// the state; the spinner's animation runs only while the indicator is shown and saving, so an idle
// or hidden indicator costs nothing.
#include <QColor>
#include <QVariantAnimation>
#include <QWidget>
#include <optional>

enum class SaveStatus { saving, saved };

// "SaveStatus.saving", "SaveStatus.saved".
QString toString(SaveStatus status);

class SaveStatusIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpinnerSize = 12;
    static constexpr int kCheckSize = 14;
    static constexpr int kTurnMs = 1000;

    // `color` none: the theme's text colour.
    explicit SaveStatusIndicator(SaveStatus status, std::optional<QColor> color = std::nullopt,
                                 QWidget* parent = nullptr);

    void setStatus(SaveStatus status);
    SaveStatus status() const { return _status; }
    void setColor(std::optional<QColor> color);
    // The spinner's animation is running.
    bool isSpinning() const { return _spin.state() == QAbstractAnimation::Running; }

    QSize sizeHint() const override { return {kCheckSize, kCheckSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void syncSpinner();

    SaveStatus _status;
    std::optional<QColor> _color;
    QVariantAnimation _spin;
};
