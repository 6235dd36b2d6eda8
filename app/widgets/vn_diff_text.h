#pragma once
// The difference of an old text to a new one, shown as one read-only selectable text: what both
// hold in the normal style, what only the new text holds on a green ground (dark green at night),
// and what only the old text held in the text colour at 60 %, struck through by a red line. Qt
// strikes text through in its own colour, so the view paints the red line itself over the
// deleted runs. The difference is computed when the texts are set: character level with the
// line-level first pass, at most one second, edit cost 4, then the chosen cleanup.
#include "app/widgets/select_text.h"
#include "platform/text/differ.h"

#include <QList>
#include <utility>

enum class DiffCleanupType { SEMANTIC, EFFICIENCY, NONE };

class VnDiffText : public SelectText {
    Q_OBJECT
public:
    static constexpr QRgb kInsertedBackgroundLight = 0xFFCAF2DA;
    static constexpr QRgb kInsertedBackgroundDark = 0xFF104826;
    static constexpr QRgb kStrikeColor = 0xFFD54040;
    static constexpr double kDeletedOpacity = 0.6;

    // A run of the shown text, as offsets into the document: [start, end).
    using Run = std::pair<int, int>;

    explicit VnDiffText(QWidget* parent = nullptr);

    // "DiffCleanupType.SEMANTIC" and so on.
    static QString toString(DiffCleanupType type);

    void setCleanupType(DiffCleanupType type) { _cleanup = type; }
    // Computes the difference and shows it.
    void setTexts(const QString& oldText, const QString& newText);

    const platform::text::DiffList& diffs() const { return _diffs; }
    const QList<Run>& deletedRuns() const { return _deleted; }

    // The difference as the view computes it: 1 s limit, edit cost 4, line mode, then the cleanup.
    static platform::text::DiffList computeDiffs(const QString& oldText, const QString& newText,
                                                 DiffCleanupType cleanup = DiffCleanupType::SEMANTIC);
    // Writes the runs into the document in their styles (replacing what it held) and returns the
    // deleted runs, whose strike lines the view paints.
    static QList<Run> fillDocument(QTextDocument* document, const platform::text::DiffList& diffs,
                                   const QColor& textColor, bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DiffCleanupType _cleanup = DiffCleanupType::SEMANTIC;
    platform::text::DiffList _diffs;
    QList<Run> _deleted;
};
