#pragma once
// The two mark dialogs shared by the marks tab and the chapter editor: a new mark on selected text
// and the edit of a mark. Both are the two-field dialog (title, note) with the colour palette and
// a preview of the marked passage below; the edit dialog adds the done switch and a delete icon.
// Nothing is stored before "确认"; the delete icon hands the mark to its callback at once.
#include "app/database/tables/fu_bi_box.h"

#include <QColor>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;
class RvCheckedButton;
class VnTwoEditDialog;

namespace BiaoJiOpt {

inline const QString kLastColorKey = QStringLiteral("last_biao_ji_color");
// The palette, in the order shown.
const QStringList& palette();

VnTwoEditDialog* addBiaoJiDialog(const QString& text, qint64 bookId, qint64 chapterId, std::function<void()> onAdded);
VnTwoEditDialog* editBiaoJiDialog(const FuBiBox& mark, std::function<void(const FuBiBox&)> onDelete,
                                  std::function<void()> onSaved);

} // namespace BiaoJiOpt

// The part under the dialogs' fields: the swatches (the chosen one with a white tick), the marked
// passage in the chosen colour, and, for the edit dialog, the done switch and the delete icon.
class BiaoJiColorView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSwatch = 24;
    static constexpr int kSpacing = 12;

    BiaoJiColorView(const QString& passage, const std::optional<QString>& color, QWidget* parent = nullptr);

    const std::optional<QString>& color() const { return _color; }
    void choose(int index);
    // Where swatch `index` lies in swatchArea().
    QRect swatchRect(int index) const;
    QWidget* swatchArea() const { return _swatches; }
    QLabel* preview() const { return _preview; }
    // The colour the passage is drawn in now.
    QColor previewColor() const;

    // Edit dialog only.
    void addDoneRow(bool done, std::function<void()> onDelete);
    bool done() const { return _done; }
    RvCheckedButton* doneButton() const { return _doneButton; }
    QWidget* deleteButton() const { return _delete; }

private:
    void showColor();

    std::optional<QString> _color;
    bool _done = false;
    QWidget* _swatches;
    QLabel* _preview;
    QVBoxLayout* _column;
    RvCheckedButton* _doneButton = nullptr;
    QWidget* _delete = nullptr;
};
