#pragma once
// Input formatters: each turns the value after an edit (newValue), given the value before it, into
// the value the field keeps. A field applies its list in order to every edit.
#include "lumenkit/widgets/textFiled/rv_text_editing_value.h"

#include <QList>
#include <QRegularExpression>
#include <memory>

class RvTextInputFormatter {
public:
    virtual ~RvTextInputFormatter() = default;
    virtual RvTextEditingValue formatEditUpdate(const RvTextEditingValue& oldValue,
                                                const RvTextEditingValue& newValue) const = 0;
};

using RvTextInputFormatters = QList<std::shared_ptr<RvTextInputFormatter>>;

// Applies each formatter in turn.
RvTextEditingValue rvApplyFormatters(const RvTextInputFormatters& formatters, const RvTextEditingValue& oldValue,
                                     RvTextEditingValue newValue);

// Keeps only what the pattern matches (allow) or removes what it matches (deny), replacing each
// removed run by the replacement; selection and composing offsets move with the text around them.
class FilteringTextInputFormatter : public RvTextInputFormatter {
public:
    static std::shared_ptr<FilteringTextInputFormatter> allow(const QRegularExpression& pattern,
                                                              const QString& replacement = QString());
    static std::shared_ptr<FilteringTextInputFormatter> deny(const QRegularExpression& pattern,
                                                             const QString& replacement = QString());
    // Removes line feeds: the formatter every single-line field applies first.
    static std::shared_ptr<FilteringTextInputFormatter> singleLine();

    RvTextEditingValue formatEditUpdate(const RvTextEditingValue& oldValue,
                                        const RvTextEditingValue& newValue) const override;

private:
    FilteringTextInputFormatter(QRegularExpression pattern, bool allow, QString replacement);
    QRegularExpression _pattern;
    bool _allow;
    QString _replacement;
};

// At most maxLength characters (grapheme clusters): a longer edit is cut, and an edit of a text that
// is already full is refused. A composing text may exceed it until it is committed.
class LengthLimitingTextInputFormatter : public RvTextInputFormatter {
public:
    explicit LengthLimitingTextInputFormatter(int maxLength) : _maxLength(maxLength) {}
    RvTextEditingValue formatEditUpdate(const RvTextEditingValue& oldValue,
                                        const RvTextEditingValue& newValue) const override;
    static int characterCount(const QString& text);

private:
    int _maxLength;
};
