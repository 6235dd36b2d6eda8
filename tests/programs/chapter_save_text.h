#pragma once
// The text that the chapter-saving child program stores as a given version of a chapter, shared
// with the test that checks what survived a kill. Every line names the chapter and the version,
// so a text stitched from two saves never equals the text of either; lengths vary from version
// to version (a few hundred to some ten thousand characters) so that some saves take long enough
// to be cut off while they are written.
#include <QString>
#include <QtGlobal>

inline QString chapterSaveText(qint64 chapterId, qint64 version)
{
    if (version <= 0)
        return {};
    // A small mixing step, so that neighbouring versions differ in length unpredictably.
    quint64 mix = quint64(chapterId) * 0x9E3779B97F4A7C15ull ^ quint64(version) * 0xC2B2AE3D27D4EB4Full;
    mix ^= mix >> 29;
    const int lines = 8 + int(mix % 400);
    QString text;
    text.reserve(lines * 40);
    for (int line = 0; line < lines; ++line) {
        text += QStringLiteral("第%1章第%2版第%3行：夜雨敲窗，灯下写字的人停笔又落笔。𠀀\n")
                    .arg(chapterId)
                    .arg(version)
                    .arg(line);
    }
    return text;
}
