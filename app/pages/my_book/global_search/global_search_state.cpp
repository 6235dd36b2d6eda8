/*
 * Derives what the tabs of the search page show from the plain data of the state. The tab order is
 * set in one place: categories() builds it, categoryAt() turns a tab position back into a
 * category, and tagTexts() writes the labels in the same order. Positions therefore match labels
 * only while bookId stays the same.
 */
#include "app/pages/my_book/global_search/global_search_state.h"

using namespace Qt::StringLiterals;
using Category = GlobalSearchState::Category;

QList<Category> GlobalSearchState::categories() const
{
    QList<Category> all = {Category::Books,     Category::Volumes,   Category::Chapters, Category::Outline,
                           Category::Timelines, Category::Relations, Category::MindMaps};
    // Books stands first in the list, so dropping the first entry removes just that tab. Tab 0 is
    // then Volumes instead of Books.
    if (!allBooks())
        all.removeFirst();
    return all;
}

std::optional<Category> GlobalSearchState::categoryAt(int tab) const
{
    const QList<Category> tabs = categories();
    // One-book mode has six tabs, so a position of 6 carried over from the other mode gives no
    // category.
    if (tab < 0 || tab >= tabs.size())
        return std::nullopt;
    return tabs[tab];
}

qsizetype GlobalSearchState::count(Category category) const
{
    switch (category) {
    case Category::Books:
        return books.size();
    case Category::Volumes:
        return volumes.size();
    case Category::Chapters:
        return chapters.size();
    case Category::Outline:
        return outlineItems.size();
    case Category::Timelines:
        return timelines.size();
    case Category::Relations:
        return relations.size();
    case Category::MindMaps:
        return mindMaps.size();
    }
    return 0;
}

bool GlobalSearchState::isComplete(Category category) const
{
    if (category == Category::Chapters)
        return chaptersComplete;
    if (category == Category::Outline)
        return outlineComplete;
    return true;
}

QString GlobalSearchState::categoryWord(Category category)
{
    switch (category) {
    case Category::Books:
        return u"作品"_s;
    case Category::Volumes:
        return u"分卷"_s;
    case Category::Chapters:
        return u"章节"_s;
    case Category::Outline:
        return u"大纲"_s;
    case Category::Timelines:
        return u"时间轴"_s;
    case Category::Relations:
        return u"角色关系图"_s;
    case Category::MindMaps:
        return u"思维导图"_s;
    }
    return {};
}

QStringList GlobalSearchState::tagTexts() const
{
    QStringList tags;
    for (Category category : categories())
        tags << categoryWord(category) + u" ("_s + QString::number(count(category)) + u')';
    return tags;
}

QString GlobalSearchState::hint() const
{
    return u"搜索"_s + (allBooks() ? u"作品、"_s : u"《"_s + bookName + u"》的"_s)
           + u"分卷、章节、大纲、时间轴、导图、关系图..."_s;
}

void GlobalSearchState::clearHits()
{
    books.clear();
    volumes.clear();
    chapters.clear();
    outlineItems.clear();
    timelines.clear();
    relations.clear();
    mindMaps.clear();
    // Both flags go back to true here, so a search that expects slices has to set them to false
    // after this call, not before it.
    chaptersComplete = true;
    outlineComplete = true;
}
