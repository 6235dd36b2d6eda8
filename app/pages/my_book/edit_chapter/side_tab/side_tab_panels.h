#pragma once
// The panels the editor's two side bars can show, by the id of the system tab that shows them.
// Each panel's owner registers a builder for its tab (the chapter tree for "menu", the pinned
// panes for "previewLeft" and "previewRight"); a tab whose panel is not part of the program yet
// is left out of the bars, as a route without a page is. The host hands every builder its current
// inputs, and a panel that stays on show through a change of inputs is given them again.
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

struct AppContext;

// What the editor page gives each side bar.
struct SideTabInputs {
    static inline const QString kLeft = QStringLiteral("left");
    static inline const QString kRight = QStringLiteral("right");

    QString side = kLeft;
    // The book of the main chapter, else of the floating chapter, else the editor's book, else 1.
    qint64 bookId = 1;
    std::optional<qint64> chapterId;
    std::optional<qint64> floatingId;
    std::optional<qint64> fixLeftId;
    std::optional<qint64> fixRightId;
    std::optional<double> fontSize;
    std::optional<QColor> textColor;
    std::optional<QColor> tintColor;
    // Opens the chapter in the main editor; needSave: store the current chapter first.
    std::function<void(qint64 chapterId, bool needSave)> onChapterTap;
    std::function<void(qint64 chapterId)> onFloating;
    std::function<void(qint64 chapterId)> onStickLeft;
    std::function<void(qint64 chapterId)> onStickRight;
    // Renewed after the customisation dialog stored the tab lists.
    qint64 stamp = 0;
    // The application's text scale; the strip's width rule depends on it.
    double textScale = 1.0;

    // Whether going from `before` to this changes the tab list: the pinned and floating ids, the
    // side, the stamp and the book do; the main chapter, colours, font size and callbacks do not.
    bool rebuildsFrom(const SideTabInputs& before) const;
};

// One tab the editor knows: its id, its title, whether its panel lives on while another tab is in
// front, and its panel's builder (none while the panel is not part of the program).
struct SystemTabInfo {
    using Builder = std::function<QWidget*(const SideTabInputs&)>;
    using Refresh = std::function<void(QWidget* panel, const SideTabInputs&)>;

    QString id;
    QString title;
    bool keepAlive = false;
    Builder builder;
    Refresh refresh;
};

class SideTabPanels {
public:
    static inline const QString kPreviewLeft = QStringLiteral("previewLeft");
    static inline const QString kPreviewRight = QStringLiteral("previewRight");

    // Registers the panel of the system tab `id`; `refresh`, when given, hands a built panel new
    // inputs (without it the panel keeps those it was built with).
    void add(const QString& id, SystemTabInfo::Builder builder, SystemTabInfo::Refresh refresh = {});
    void remove(const QString& id);
    bool has(const QString& id) const { return _panels.contains(id); }
    QStringList registeredIds() const;

    // The fifteen tabs in system order, each with its panel's builder where one is registered.
    QList<SystemTabInfo> systemTabs() const;
    static QString title(const QString& id);
    static bool keepsAlive(const QString& id);

    // The program's panels, each registered by its owner (a builder may keep `context`).
    static SideTabPanels ofProgram(AppContext& context);

private:
    QHash<QString, std::pair<SystemTabInfo::Builder, SystemTabInfo::Refresh>> _panels;
};
