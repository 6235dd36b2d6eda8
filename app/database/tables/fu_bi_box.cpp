/*
 * Maps the stored members of FuBiBox to property names and ids. The members chapterName and
 * chapterNum have no rows, so a query that needs them must fill them after reading.
 */
#include "app/database/tables/fu_bi_box.h"

const platform::objectstore::EntityBinding<FuBiBox>& FuBiBox::binding()
{
    // The list after the properties repeats two property names as plain strings, so renaming
    // chapterId or bookId means editing both places. The compiler checks the member pointers but
    // not these spellings.
    static const auto binding = platform::objectstore::makeBinding<FuBiBox>(
        15, 2940739698248969694u, "FuBiBox", 12, 6240915570131756138u,
        {
            {"id", 1, 2862006914671276024u, &FuBiBox::id},
            {"chapterId", 2, 7706044438013424078u, &FuBiBox::chapterId},
            {"bookId", 3, 5954483618492635720u, &FuBiBox::bookId},
            {"title", 4, 1538857075503547220u, &FuBiBox::title},
            {"content", 5, 2757191441515240554u, &FuBiBox::content},
            {"relativeContent", 6, 2142001949087972427u, &FuBiBox::relativeContent},
            {"relativeRegular", 7, 3701434721058821106u, &FuBiBox::relativeRegular},
            {"updateTime", 8, 4304290401705416291u, &FuBiBox::updateTime},
            {"createTime", 9, 6210578597092262523u, &FuBiBox::createTime},
            {"sortIndex", 10, 75532665369264576u, &FuBiBox::sortIndex},
            {"isDone", 11, 3628201611369604703u, &FuBiBox::isDone},
            {"textColor", 12, 6240915570131756138u, &FuBiBox::textColor},
        },
        {"chapterId", "bookId"});
    return binding;
}
