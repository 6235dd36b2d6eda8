#pragma once
// The value a text field edits, owned by whoever creates it: the field shows the controller's value
// and writes every edit back into it; code that sets a value here changes what the field shows.
#include "lumenkit/widgets/textFiled/rv_text_editing_value.h"

#include <QObject>

class RvTextEditingController : public QObject {
    Q_OBJECT
public:
    explicit RvTextEditingController(const QString& text = QString(), QObject* parent = nullptr);

    const RvTextEditingValue& value() const { return _value; }
    void setValue(const RvTextEditingValue& value);

    QString text() const { return _value.text; }
    // Sets the text with the selection collapsed at its end.
    void setText(const QString& text);
    RvTextSelection selection() const { return _value.selection; }
    void setSelection(const RvTextSelection& selection);
    void clear() { setText(QString()); }

Q_SIGNALS:
    void valueChanged();

private:
    RvTextEditingValue _value;
};
