#pragma once
// What a person would see cut off in a widget tree: a label whose text does not fit its box (one
// line wider than the label, or wrapped lines taller than it), a button whose text is wider than the
// button, a text that runs out of sight sideways (past the edge of a scrolling row or of any box
// holding it), and any shown widget squeezed below the smallest size its contents need. Each entry names
// the widget's class and text, so a failing check says what to look at.
#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <QWidget>
#include <algorithm>

inline QStringList cutOffTexts(QWidget* root)
{
    QStringList cut;
    auto describe = [](QWidget* w, const QString& why) {
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        return QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" \"") + text + QStringLiteral("\": ") + why;
    };
    // The columns [left, right) of w lie inside every box up to root.
    auto inSight = [root](QWidget* w, int left, int right) {
        for (QWidget* box = w->parentWidget(); box; box = box->parentWidget()) {
            if (w->mapTo(box, QPoint(left, 0)).x() < 0 || w->mapTo(box, QPoint(right, 0)).x() > box->width())
                return false;
            if (box == root)
                break;
        }
        return true;
    };
    const QList<QWidget*> widgets = root->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(root) || w->isWindow())
            continue;
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty() && label->textFormat() != Qt::RichText
                                                   && !label->text().contains(QLatin1Char('<'))) {
            const QRect box = label->contentsRect();
            const QFontMetrics metrics(label->font());
            if (label->wordWrap()) {
                if (label->heightForWidth(label->width()) > label->height())
                    cut << describe(w, QStringLiteral("its wrapped lines are taller than the label"));
            } else if (!label->text().contains(QLatin1Char('\n'))
                       && metrics.horizontalAdvance(label->text()) > box.width() + 1) {
                cut << describe(w, QStringLiteral("its line is wider than the label"));
            } else if ((label->alignment() & Qt::AlignLeft)
                       && !inSight(w, box.left(), box.left() + std::min(metrics.horizontalAdvance(label->text()), box.width()))) {
                cut << describe(w, QStringLiteral("its line runs out of sight sideways"));
            }
            continue;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty()) {
            if (QFontMetrics(button->font()).horizontalAdvance(button->text()) > button->width())
                cut << describe(w, QStringLiteral("its text is wider than the button"));
            else if (!inSight(w, 0, button->width()))
                cut << describe(w, QStringLiteral("it runs out of sight sideways"));
            continue;
        }
        const QSize least = w->minimumSizeHint();
        if (least.isValid() && w->layout() && (w->width() < least.width() || w->height() < least.height()))
            cut << describe(w, QStringLiteral("squeezed below the size its contents need"));
    }
    return cut;
}
