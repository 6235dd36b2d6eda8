#pragma once
// The label of a key as the keyboard listener reports it: the upper-case letter or the digit for
// character keys, a name ("Space", "Enter", "Backspace", "Arrow Left", …) for the others.
#include <QString>
#include <Qt>

namespace platform::desktop {

QString keyLabel(int qtKey, const QString& text = {});

} // namespace platform::desktop
