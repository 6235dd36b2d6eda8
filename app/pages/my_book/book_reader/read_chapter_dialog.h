#pragma once
// The editor's "阅读本章": a dialog holding a paged reader of the chapter's stored text, 300 × 626
// at scale 1 from page 1. Its "定位本页位置" closes the dialog first and then hands the page's range
// to `locate` on the next turn.
#include <QString>
#include <functional>

class NovelReaderView;

namespace read_chapter_dialog {

constexpr double kPhoneWidth = 300;
// Room around the phone (and its shadow) inside the dialog card.
constexpr double kPadding = 16;

// The reader the dialog shows (made by show; public for tests).
NovelReaderView* makeReader(const QString& content, const QString& title, std::function<void(int, int)> locate);
void show(const QString& content, const QString& title, std::function<void(int start, int end)> locate);

} // namespace read_chapter_dialog
