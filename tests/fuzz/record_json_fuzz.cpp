// The JSON readers of every record type, fed any JSON. Properties: a record that reads is written
// back the same way every time (write -> read -> write gives the same JSON), so that a backup and
// a restore never change a record.
#include "app/database/tables/record_json.h"
#include "app/database/tables/all_record_types.h"
#include "fuzz/fuzz_input.h"

#include <QJsonDocument>

namespace {

template <class R>
void readAndCheck(const QJsonObject& object)
{
    const auto first = RecordJson::fromJson<R>(object);
    if (!first)
        return;
    const QByteArray written = RecordJson::toJson(*first).toJson();
    const QJsonDocument document = QJsonDocument::fromJson(written);
    FUZZ_CHECK(document.isObject(), QString::fromUtf8(written));
    const auto second = RecordJson::fromJson<R>(document.object());
    FUZZ_CHECK(second.ok(), QString::fromUtf8(written));
    const QByteArray again = RecordJson::toJson(*second).toJson();
    FUZZ_CHECK(again == written, QString::fromUtf8(written) + QStringLiteral(" became ") + QString::fromUtf8(again));
}

template <class... R>
void readAsEveryType(const QJsonObject& object, std::tuple<R...>*)
{
    (readAndCheck<R>(object), ...);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)));
    if (!document.isObject())
        return 0;
    readAsEveryType(document.object(), static_cast<AllRecordTypes*>(nullptr));
    return 0;
}
