#pragma once
// Ready-made formatter lists for numeric fields, and the two numeric formatters they use.
#include "lumenkit/widgets/textFiled/rv_text_input_formatter.h"

// At most 9 digits before the dot and 4 after it, one dot, and one leading zero dropped per change.
class NumLengthInputFormatter : public RvTextInputFormatter {
public:
    NumLengthInputFormatter(int decimalPlaces = 4, int integerDigits = 9)
        : _decimalPlaces(decimalPlaces), _integerDigits(integerDigits)
    {
    }
    RvTextEditingValue formatEditUpdate(const RvTextEditingValue& oldValue,
                                        const RvTextEditingValue& newValue) const override;

private:
    int _decimalPlaces;
    int _integerDigits;
};

// A number at or above the maximum becomes the maximum (as a whole number).
class NumberInputLimit : public RvTextInputFormatter {
public:
    explicit NumberInputLimit(double max) : _max(max) {}
    RvTextEditingValue formatEditUpdate(const RvTextEditingValue& oldValue,
                                        const RvTextEditingValue& newValue) const override;

private:
    double _max;
};

class TextInputFormatUtils {
public:
    static RvTextInputFormatters integer();
    static RvTextInputFormatters decimal();
    static RvTextInputFormatters numbers();
    static RvTextInputFormatters maxInter(double max);
};
