#pragma once
// The key that the typing child program types as its key n, shared with the test that checks what
// survived a kill: ten different characters in turn, so that a stored text shows whether it holds
// exactly the first keys in order.
#include <QString>

inline QString editorTypingKey(int n)
{
    static const QString keys = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
    return keys.mid(n % keys.size(), 1);
}

// The text of the first `count` keys.
inline QString editorTypingKeys(int count)
{
    QString text;
    for (int n = 0; n < count; ++n)
        text += editorTypingKey(n);
    return text;
}
