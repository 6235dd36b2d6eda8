// Normal use writes nothing to stderr: the traces of the services home's row heights, the locale
// loaded at start, tray events and page turns of the reading preview only show when the logging
// rules turn them on.
#include "app/pages/com_service/com_service_controller.h"
#include "app/pages/my_book/book_reader/read_preview.h"
#include "lumenkit/resources/l10n/rv_intl.h"
#include "lumenkit/utils/rv_trace.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QLoggingCategory>
#include <QStringList>

#include <functional>

namespace {

QStringList* captured = nullptr;

void capture(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (captured)
        captured->append(message);
}

QStringList messagesOf(const std::function<void()>& work)
{
    QStringList messages;
    captured = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    work();
    qInstallMessageHandler(previous);
    captured = nullptr;
    return messages;
}

} // namespace

TEST(DiagnosticTraceTest, NormalUsePrintsNoDebugLinesUntilTheRulesAskForThem)
{
    const struct {
        const char* what;
        std::function<void()> work;
    } cases[] = {
        {"the services home's row height", [] { ComServiceController().rowHeightChanged(0, 97); }},
        {"the reading preview's page turn", [] { ReadPreview::tracePageChange(2, 9); }},
        {"the locale loaded", [] { RvLocalizationDelegate::delegate().load(QLocale(QLocale::Chinese, QLocale::China)); }},
    };
    QLoggingCategory::setFilterRules(QString());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(messagesOf(c.work), QStringList());
    }
    QLoggingCategory::setFilterRules(QStringLiteral("pennova.trace.debug=true\npennova.reader.debug=true"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(messagesOf(c.work).size(), 1) << "turned on, the trace is there";
    }
    QLoggingCategory::setFilterRules(QString());
}
