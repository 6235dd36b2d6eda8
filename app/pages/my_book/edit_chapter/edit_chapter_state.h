#pragma once
// The chapter editor's data: the open book and chapter, the mirrors of the title and content
// fields, the live counts and times shown in the status bar, and the format and theme the page is
// laid out with. A plain struct owned by EditChapterController; the values that the page follows
// by themselves (status texts, dirty flag, undo icons) are reactive, the rest are read when the
// controller asks the page to rebuild.
#include "app/database/tables/auto_replace_box.h"
#include "app/database/tables/fast_edit_words_box.h"
#include "app/database/tables/fast_edit_words_box_of_book.h"
#include "app/database/tables/relation_box.h"
#include "app/database/tables/write_book_box.h"
#include "app/database/tables/write_chapter_box.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_field.h"
#include "app/widgets/custom_edit_titlte_bar/browser_tab.h"
#include "app/widgets/grid_line_box.h"
#include "app/widgets/tag_selector.h"
#include "platform/state/rx.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QStringList>
#include <QString>
#include <QVariantMap>
#include <optional>

// The content field's text as the state shows it. The field owns the text; the state refers to
// the field, so a key press neither copies nor recounts the chapter. Empty while no field is
// attached.
class ContentTextRef {
public:
    ContentTextRef() = default;
    explicit ContentTextRef(const EditChapterField* field) : _field(field) {}
    const QString& text() const { return _field ? _field->text() : empty(); }
    // Without building the whole text.
    bool isEmpty() const { return !_field || _field->textLength() == 0; }
    // Two references are equal when they name the same field, so setting it again notifies
    // nobody; a change of the text is announced with refresh().
    bool operator==(const ContentTextRef&) const = default;

private:
    static const QString& empty()
    {
        static const QString none;
        return none;
    }
    const EditChapterField* _field = nullptr;
};

struct EditChapterState {
    using RxText = platform::state::Rx<QString>;
    using RxBool = platform::state::Rx<bool>;
    using RxInt = platform::state::Rx<qint64>;

    // Reads the route arguments and the few preferences the state starts with.
    explicit EditChapterState(const QVariantMap& routeArgs = {});

    // ---- Open work ---------------------------------------------------------------------------
    std::optional<WriteChapterBox> chapter;
    std::optional<WriteBookBox> book;
    std::optional<WriteChapterBox> floatingChapter;
    std::optional<qint64> fixLeftId;
    std::optional<qint64> fixRightId;
    qint64 routeChapterId = 0;
    TagItems chapterTags;
    QList<BrowserTab> bookTabs;
    QList<RelationBox> bookRelations;
    QList<AutoReplaceBox> replaceRules;
    QList<FastEditWordsBox> phrases;
    QList<FastEditWordsBoxOfBook> bookPhrases;
    bool isWordBookEnable = false;

    // ---- Text, caret and undo ------------------------------------------------------------------
    RxText titleText;
    platform::state::Rx<ContentTextRef> contentText;
    bool isContentEmpty = true;
    RxInt caretOffset{0};
    int lastCaretStart = 0;
    RxBool isDirty{false};
    RxBool isFloatingDirty{false};
    // A pinned pane holds typing its own save has not stored yet.
    RxBool isFixLeftDirty{false};
    RxBool isFixRightDirty{false};
    RxBool canUndo{false};
    RxBool canRedo{false};

    // ---- Counts and status bar -----------------------------------------------------------------
    int countType = 0;
    qint64 chapterQty = 0;
    RxText chapterQtyText{QStringLiteral("0字")};
    RxText bookQtyText{QStringLiteral("0字")};
    RxText todayQtyText{QStringLiteral("0字")};
    RxText selectionQtyText;
    RxInt progress{0};
    RxText feeText{QStringLiteral("-")};
    qint64 chapterTargetQty = 3500;
    double feePrice = 25;
    bool showBookQty = true;
    bool showChapterQty = true;
    bool showCurTimeQty = true;
    bool showTodayQty = true;
    bool showStopDuration = false;
    bool showActiveDuration = false;
    bool showIdleDuration = false;
    bool showSpeed = false;
    bool showFee = false;
    bool showProgress = false;
    bool showSysTime = true;
    bool speedHour = false;
    bool hideSaveIndicator = false;
    std::optional<double> infoFontSize;

    // ---- Time ----------------------------------------------------------------------------------
    qint64 stayStartTime = 0;
    qint64 stayDuration = 0;
    RxText stayDurationText{QStringLiteral("00:00")};
    qint64 activeDuration = 0;
    qint64 idleDuration = 0;
    RxText activeDurationText{QStringLiteral("-")};
    RxText idleDurationText{QStringLiteral("-")};
    RxText speedMinuteText{QStringLiteral("-")};
    RxText speedHourText{QStringLiteral("-")};
    qint64 lastHistoryTime = 0;

    // ---- Format and theme ----------------------------------------------------------------------
    std::optional<double> fontSize;
    std::optional<double> lineSpacing;
    std::optional<double> charSpacing;
    std::optional<double> paddingLeft;
    std::optional<double> paddingRight;
    bool hideTitle = false;
    bool titleCenter = false;
    bool contentCenter = false;
    bool contentJustify = false;
    bool gridLineEnable = false;
    bool attentionMode = false;
    bool attentionLine = false;
    bool boldText = false;
    double editorWidthPercent = 1;
    double autoScrollPercent = 0.15;
    qint64 gapLineType = 0;
    double gapLineOpacity = 0.35;
    std::optional<QColor> textColor;
    std::optional<QColor> hintColor;
    std::optional<QColor> bgColor;
    std::optional<QString> bgPic;
    std::optional<qint64> bgPicAlpha;
    // Side-pane ratios of an online background picture, applied by the page's split view.
    std::optional<std::pair<double, double>> onlinePicRatios;

    // ---- Measured layout (written by the page) ------------------------------------------------
    std::optional<double> editorWidth;
    // The window's width, measured before the editor is.
    double windowWidth = 0;
    std::optional<double> viewportHeight;
    double toolbarHeight = 0;
    double tagBarHeight = 0;
    double searchBarHeight = 0;
    double titleHeight = 0;
    double contentBoxHeight = 0;

    // ---- Highlights and search ------------------------------------------------------------------
    QList<std::pair<int, int>> searchMatches;
    // The boxes of the matches in and near the view: wordRects[i] lies under
    // searchMatches[wordRectsFrom + i].
    QList<WordRect> wordRects;
    int wordRectsFrom = 0;
    int matchIndex = -1;
    bool isSearching = false;
    bool isReplaceShown = false;
    QString minGanPattern;
    int attentionStartLine = 1;
    int attentionEndLine = 1;
    double lineHeight = 0;
    std::optional<double> measureFontSize;
    // The route's search text, shown in the search field when the chapter contains it.
    QString searchText;

    // ---- Toolbar -------------------------------------------------------------------------------
    // The chosen toolbar actions as stored (unknown and repeated ids included), right alignment
    // and labels; read from the preferences when the state is made.
    QStringList actionMenus;
    bool isMenuReverse = true;
    bool isMenuShowText = false;

    // ---- Other ---------------------------------------------------------------------------------
    RxBool isSafeMode{false};
    qint64 autoChapterQty = 0;
    // The floating window's text zoom, from "scale_floating" through floatingScaleOf.
    double floatingScale = 1;
    static constexpr double kFloatingScaleMin = 1.0;
    static constexpr double kFloatingScaleMax = 5.0;
    // A stored zoom as used: clamped to 1.0 … 5.0, 1.0 for a value that is no number.
    static double floatingScaleOf(double stored);
    bool toolsEnable = true;
    qint64 sideTabStamp = 0;
    qint64 blackHouseMode = 0;
    qint64 blackHouseStart = 0;
    qint64 blackHouseTarget = 0;
    std::optional<QString> blackHouseUnit;
    platform::state::Rx<double> blackHousePercent{0};

    static constexpr QRgb kDarkBg = 0xFF222222;
    bool isDarkBg() const { return bgColor && bgColor->rgba() == kDarkBg; }
    bool isWhiteBg() const { return bgColor && bgColor->rgba() == 0xFFFFFFFF; }

    // The book of the chapter in the main editor, else of the floating chapter, else the
    // editor's book, else 1.
    qint64 currentBookId() const;
};
