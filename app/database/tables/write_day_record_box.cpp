/*
 * Describes the daily statistics record to the object store: which member holds which property,
 * under which id and with which JSON default. One table carries both orders the record has: the
 * rows follow the struct's declaration, while the ids keep a numbering of their own. It is built
 * on the first call of binding() and handed out unchanged after that.
 */
#include "app/database/tables/write_day_record_box.h"

// The table is a function-local static, so C++ builds it once even if two threads make the first
// call together, and the returned reference stays valid until the statics are destroyed at exit.
const platform::objectstore::EntityBinding<WriteDayRecordBox>& WriteDayRecordBox::binding()
{
    // Don't renumber the ids to match the rows: realWriteDuration is the sixth row but has id 13,
    // and writeCharCount, two rows below it, has id 6. The ids 1 to 23 are all taken, and the pair
    // after the entity name repeats that of hasGetTask5, the highest, so a new property starts at
    // 24 and moves that pair too. The counters, times and task marks from writeDuration on carry
    // jsonDefault(0), equal to their initializers in the struct; id, createTime, updateTime and
    // date carry none.
    static const auto binding = platform::objectstore::makeBinding<WriteDayRecordBox>(
        10, 2610119855486501762u, "WriteDayRecordBox", 23, 4498789808402639325u,
        {
            {"id", 1, 7039747592403861252u, &WriteDayRecordBox::id},
            {"createTime", 2, 6361196070475715595u, &WriteDayRecordBox::createTime},
            {"updateTime", 3, 6822087269928861523u, &WriteDayRecordBox::updateTime},
            {"date", 4, 6050551758923150680u, &WriteDayRecordBox::date},
            {"writeDuration", 5, 2232163285468373265u, &WriteDayRecordBox::writeDuration, platform::objectstore::jsonDefault(0)},
            {"realWriteDuration", 13, 1231674383836975408u, &WriteDayRecordBox::realWriteDuration, platform::objectstore::jsonDefault(0)},
            {"idleDuration", 14, 4381212144014467657u, &WriteDayRecordBox::idleDuration, platform::objectstore::jsonDefault(0)},
            {"writeCharCount", 6, 7232309183156628226u, &WriteDayRecordBox::writeCharCount, platform::objectstore::jsonDefault(0)},
            {"writeTextCount", 7, 2419153845894721098u, &WriteDayRecordBox::writeTextCount, platform::objectstore::jsonDefault(0)},
            {"writeGangCharCount", 15, 3365433187522566973u, &WriteDayRecordBox::writeGangCharCount, platform::objectstore::jsonDefault(0)},
            {"writeGangTextCount", 16, 988979242914907482u, &WriteDayRecordBox::writeGangTextCount, platform::objectstore::jsonDefault(0)},
            {"createBookCount", 8, 7313835168850897762u, &WriteDayRecordBox::createBookCount, platform::objectstore::jsonDefault(0)},
            {"createJuanCount", 9, 6198741323435856430u, &WriteDayRecordBox::createJuanCount, platform::objectstore::jsonDefault(0)},
            {"createChapterCount", 10, 6301223465855999186u, &WriteDayRecordBox::createChapterCount, platform::objectstore::jsonDefault(0)},
            {"deleteJuanCount", 11, 4995418393562159153u, &WriteDayRecordBox::deleteJuanCount, platform::objectstore::jsonDefault(0)},
            {"deleteChapterCount", 12, 1003289775637661880u, &WriteDayRecordBox::deleteChapterCount, platform::objectstore::jsonDefault(0)},
            {"firstWriteTime", 17, 4525047015211021354u, &WriteDayRecordBox::firstWriteTime, platform::objectstore::jsonDefault(0)},
            {"lastWriteTime", 18, 1253911205751250948u, &WriteDayRecordBox::lastWriteTime, platform::objectstore::jsonDefault(0)},
            {"hasGetTask1", 19, 5494060201994648117u, &WriteDayRecordBox::hasGetTask1, platform::objectstore::jsonDefault(0)},
            {"hasGetTask2", 20, 2178802480497389523u, &WriteDayRecordBox::hasGetTask2, platform::objectstore::jsonDefault(0)},
            {"hasGetTask3", 21, 3926932960007626721u, &WriteDayRecordBox::hasGetTask3, platform::objectstore::jsonDefault(0)},
            {"hasGetTask4", 22, 5051271228763344715u, &WriteDayRecordBox::hasGetTask4, platform::objectstore::jsonDefault(0)},
            {"hasGetTask5", 23, 4498789808402639325u, &WriteDayRecordBox::hasGetTask5, platform::objectstore::jsonDefault(0)},
        },
        {"date", "createTime"});
    return binding;
}
