#pragma once
// A chapter of about 50,000 characters for the widget benchmarks: its text, and a page that paints
// its lines 32 apart, only those the exposed rectangle holds, as a long page of text does.
#include <QPaintEvent>
#include <QPainter>
#include <QStringList>
#include <QWidget>
#include <algorithm>

namespace bench_chapter {

constexpr int kLineHeight = 32;
constexpr int kCharsPerLine = 32;

inline QString chapterText(int characters = 50000)
{
    const QString sentence = QStringLiteral("夜色深沉，城外的风吹过旧城墙，他抬头看了一眼天边的月亮。");
    QString text;
    text.reserve(characters + sentence.size());
    while (text.size() < characters) {
        text += QStringLiteral("　　") + sentence + sentence + sentence;
        text += QLatin1Char('\n');
    }
    text.truncate(characters);
    return text;
}

inline QStringList chapterLines(int characters = 50000)
{
    const QString text = chapterText(characters);
    QStringList lines;
    for (int i = 0; i < text.size(); i += kCharsPerLine)
        lines << text.mid(i, kCharsPerLine);
    return lines;
}

class ChapterPage : public QWidget {
public:
    explicit ChapterPage(QStringList lines) : _lines(std::move(lines))
    {
        setFixedSize(750, int(_lines.size()) * kLineHeight);
        QFont f = font();
        f.setPixelSize(20);
        setFont(f);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.setPen(QColor(0xFF333333));
        const int first = std::max(0, event->rect().top() / kLineHeight);
        const int last = std::min(int(_lines.size()) - 1, event->rect().bottom() / kLineHeight);
        for (int i = first; i <= last; ++i)
            p.drawText(QRect(24, i * kLineHeight, width() - 48, kLineHeight), Qt::AlignVCenter, _lines.at(i));
    }

private:
    QStringList _lines;
};

} // namespace bench_chapter
