#pragma once
// The library's title bar for the frameless window: the caption strip (drag to move, minimise,
// maximise/restore, close) above a 40-high bar with leading buttons, a title and actions.
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class RvHeadButton;
class RvWindowCaption;

// A title text: one line, cut with an ellipsis, in a box 40 high with the alignment and padding.
class RvAppBarTitle : public QWidget {
    Q_OBJECT
public:
    RvAppBarTitle(const QString& text, Qt::Alignment alignment = Qt::AlignCenter, double horizontalPadding = 0,
                  double fontSize = 18, QWidget* parent = nullptr);

    QString text() const { return _text; }
    // A page whose title follows its state (the target of a move, say).
    void setText(const QString& text);
    double horizontalPadding() const { return _padding; }
    void setTextColor(const QColor& color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _text;
    Qt::Alignment _alignment;
    double _padding;
};

struct RvAppBarOptions {
    RvHeadButton* leading = nullptr;
    RvHeadButton* secondLeading = nullptr;   // shown only together with a leading button
    QWidget* titleWidget = nullptr;          // used unchanged
    QString titleText;                       // a null text: no text title
    std::optional<QList<QWidget*>> actions;  // none: no action row
    std::optional<QColor> backgroundColor;   // none: the theme's primary colour
    QColor iconColor = Qt::white;
    std::optional<QColor> captionBackground; // none: the theme's primary colour
    std::optional<QColor> windowButtonTint;
    Qt::Alignment titleAlignment = Qt::AlignCenter;
    double spacing = 8;
    bool hideCaption = false;                // pages embedded in another page
};

class RvAppBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 40;

    explicit RvAppBar(const RvAppBarOptions& options, QWidget* parent = nullptr);

    // 40 plus the theme's extra title-bar height, read now.
    static double appBarHeight();
    // Unbounded width by appBarHeight(), with or without the caption strip.
    QSize sizeHint() const override;

    RvWindowCaption* caption() const { return _caption; }
    QWidget* bar() const { return _bar; }
    QWidget* titleWidget() const { return _title; }
    QWidget* leadingRow() const { return _leading; }
    QWidget* actionRow() const { return _actions; }
    QColor iconColor() const { return _iconColor; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeTitle();

    std::optional<QColor> _background; // none: the theme's, read at every paint
    QColor _iconColor;
    Qt::Alignment _titleAlignment;
    int _titleInset = 0;
    RvWindowCaption* _caption = nullptr;
    QWidget* _bar = nullptr;
    QWidget* _title = nullptr;
    QWidget* _leading = nullptr;
    QWidget* _actions = nullptr;
};
