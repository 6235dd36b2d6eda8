#pragma once
// The hex code field of the colour dialog ("颜色代码：" and a field holding "#AARRGGBB"), and the
// code arithmetic it rests on. A typed code of 3, 6 or 8 hex digits (an optional "#" before) is a
// colour; any other length changes nothing. Letters turn upper case as they are typed.
#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

class RvTextEditingController;
class RvTextFiled;

class ColorCode {
public:
    // "#" and eight upper-case hex digits: alpha, red, green, blue.
    static QString format(QRgb color);
    // An optional "#" and exactly 3 (each digit doubled, opaque), 6 (opaque) or 8 (alpha first)
    // hex digits; none otherwise.
    static std::optional<QRgb> parse(const QString& text);
};

class VnColorPickerInput : public QWidget {
    Q_OBJECT
public:
    VnColorPickerInput(QRgb color, std::function<void(QRgb)> onColorChanged, QWidget* parent = nullptr);

    // The colour the dialog holds now (a rebuild): the code is rewritten unless it is the colour the
    // field itself produced last, so a code being typed stays as typed.
    void setColor(QRgb color);
    QString text() const;
    RvTextFiled* field() const { return _field; }

private:
    void textChanged(const QString& text);

    std::function<void(QRgb)> _onColorChanged;
    RvTextEditingController* _controller;
    RvTextFiled* _field;
    QRgb _lastProduced = 0;
};
