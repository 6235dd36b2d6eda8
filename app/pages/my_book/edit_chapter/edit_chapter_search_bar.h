#pragma once
// The in-chapter search bar of the writing column: the search field with its match counter, the
// replace toggle, previous, next and close, and, while replacing, the replace field with
// "替换当前" and "替换全部". The bar shows the search state it is given and reports each action;
// the search runs 500 ms after the last change of the search field.
#include <QColor>
#include <QWidget>
#include <optional>
#include <tuple>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class EditChapterSearchBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSearchDelayMs = 500;
    static constexpr int kFieldHeight = 32;

    explicit EditChapterSearchBar(QWidget* parent = nullptr);

    // "current/total": the current match's position from 1, 0 with none current or no match.
    static QString counterText(int matchIndex, int matchCount);

    void setCounter(int matchIndex, int matchCount);
    // Empties both fields without starting a search.
    void clearFields();
    // Shows a search text that was searched already (without starting a search).
    void showSearchText(const QString& text);
    void setReplaceShown(bool shown);
    bool isReplaceShown() const;
    // Text, hint and background colours (none: the defaults).
    void setColors(std::optional<QColor> text, std::optional<QColor> hint, std::optional<QColor> background);

    QLineEdit* searchField() const { return _search; }
    QLineEdit* replaceField() const { return _replace; }
    QLabel* counter() const { return _counter; }
    QTimer* searchDelay() const { return _delay; }
    QAbstractButton* replaceToggle() const { return _toggle; }
    QAbstractButton* previousButton() const { return _previous; }
    QAbstractButton* nextButton() const { return _next; }
    QAbstractButton* closeButton() const { return _close; }
    QPushButton* replaceCurrentButton() const { return _replaceCurrent; }
    QPushButton* replaceAllButton() const { return _replaceAll; }

Q_SIGNALS:
    // The search text, once it has not changed for 500 ms.
    void searchRequested(const QString& text);
    void replaceToggled();
    void previousRequested();
    void nextRequested();
    // The bar gave up the keyboard focus first.
    void closeRequested();
    void replaceCurrentRequested(const QString& replacement);
    void replaceAllRequested(const QString& replacement);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* _search;
    QLineEdit* _replace;
    QWidget* _searchBox;
    QWidget* _replaceBox;
    QWidget* _replaceRow;
    QLabel* _counter;
    QTimer* _delay;
    QAbstractButton* _toggle;
    QAbstractButton* _previous;
    QAbstractButton* _next;
    QAbstractButton* _close;
    QPushButton* _replaceCurrent;
    QPushButton* _replaceAll;
    std::optional<QColor> _background;
    // The colours last applied, so that a rebuild with the same theme restyles nothing.
    std::optional<std::tuple<std::optional<QColor>, std::optional<QColor>, std::optional<QColor>>> _colors;
};
