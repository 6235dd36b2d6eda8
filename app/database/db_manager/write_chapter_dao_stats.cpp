// The chapter statistics: rows created in a range and the totals of live and trashed rows.
#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/write_chapter_dao.h"

using platform::Result;
using C = WriteChapterBox_;
using ChapterCondition = platform::objectstore::QueryCondition<WriteChapterBox>;

namespace write_chapter_dao_stats_cpp {

// Builds row conditions from the isGang, isType and isDelete flags and has store queries answer
// them with counts and sums. The two range methods return a bare row count by createTime, while
// getCountData runs countAndSum four times to fill one CountInfo. Nothing here writes.
constexpr platform::objectstore::LongProperty<WriteChapterBox> statChars{&WriteChapterBox::charCount};
constexpr platform::objectstore::LongProperty<WriteChapterBox> statWords{&WriteChapterBox::textCount};

ChapterCondition inTrash() { return C::isDelete.equals(true); }
// A null isDelete counts as live, so a row without the flag still lands in one of the two groups.
ChapterCondition notInTrash() { return C::isDelete.equals(false) || C::isDelete.isNull(); }
ChapterCondition outlineItems() { return C::isGang.equals(true) && C::isType.equals(false); }

// The number of matching rows and their summed counts.
platform::Status countAndSum(const ChapterCondition& condition, bool chars, qint64& qty, qint64& sum)
{
    auto query = dao::box<WriteChapterBox>().query(condition);
    LET(n, query.count());
    LET(total, query.sum(chars ? statChars : statWords));
    // Set only after both reads succeed, so a failed query leaves the caller's values untouched.
    qty = n;
    sum = total;
    return platform::Status::success();
}

} // namespace write_chapter_dao_stats_cpp

using namespace write_chapter_dao_stats_cpp;

Result<qint64> WriteChapterDao::findChapterCreateQtyOfDuration(qint64 start, qint64 end)
{
    // isDelete is not tested, so a chapter created in the range and trashed since still counts.
    return dao::box<WriteChapterBox>()
        .query(C::createTime.between(start, end) && C::isGang.equals(false) && C::isType.equals(false))
        .count();
}

Result<qint64> WriteChapterDao::findGangCreateQtyOfDuration(qint64 start, qint64 end)
{
    return dao::box<WriteChapterBox>().query(C::createTime.between(start, end) && outlineItems()).count();
}

Result<CountInfo> WriteChapterDao::getCountData()
{
    // Read once, so all four sums use the same unit: 1 sums characters, any other value words.
    const bool chars = dao::context().textCountShowType() == 1;
    CountInfo info;
    const auto chapters = C::isGang.equals(false);
    TRY(countAndSum(chapters && notInTrash(), chars, info.chapterQty, info.chapterCharQty));
    TRY(countAndSum(chapters && inTrash(), chars, info.deleteChapterQty, info.deleteChapterCharQty));
    TRY(countAndSum(outlineItems() && notInTrash(), chars, info.gangQty, info.gangCharQty));
    TRY(countAndSum(outlineItems() && inTrash(), chars, info.deleteGangQty, info.deleteGangCharQty));
    return info;
}
