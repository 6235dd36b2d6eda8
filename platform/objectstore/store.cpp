#include "platform/objectstore/store.h"
#include "platform/objectstore/aside_reader.h"
#include "platform/objectstore/aside_writer.h"
#include "platform/objectstore/sql_builder.h"
#include "platform/objectstore/store_file_check.h"
#include "platform/objectstore/store_sqlite.h"
#include "platform/objectstore/wal_checkpointer.h"
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QThread>
#include <algorithm>
#include <cassert>
#include <cstring>
#include <sqlite3.h>

namespace platform::objectstore {

using namespace Qt::StringLiterals;

namespace store_detail {

// How long a program that has just created its lock file may take to write its owner into it.
constexpr unsigned long kOwnerWriteMs = 200;

// Resets a cached statement when the operation that used it ends, however it ends.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* s) : _s(s) {}
    ~StatementUse()
    {
        sqlite3_reset(_s);
        sqlite3_clear_bindings(_s);
    }
    sqlite3_stmt* get() const { return _s; }

private:
    sqlite3_stmt* _s;
};

// The SQL function casefold(text): Unicode case folding for case-insensitive conditions.
void sqlCaseFold(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int size = sqlite3_value_bytes(argv[0]);
    const QByteArray folded = QString::fromUtf8(text, size).toCaseFolded().toUtf8();
    sqlite3_result_text(ctx, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

void addFunctions(sqlite3* db)
{
    sqlite3_create_function_v2(db, "casefold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &sqlCaseFold, nullptr,
                               nullptr, nullptr);
}

Status bound(int rc)
{
    if (rc != SQLITE_OK)
        return Status::failure(u"数据库参数绑定失败（%1）"_s.arg(QString::fromUtf8(sqlite3_errstr(rc))));
    return Status::success();
}

// Binds UTF-8 bytes that live until the statement is reset.
Status bindText(sqlite3_stmt* s, int index, const QByteArray& utf8)
{
    return bound(sqlite3_bind_text(s, index, utf8.constData(), int(utf8.size()), SQLITE_STATIC));
}

Status bindValue(sqlite3_stmt* s, int index, const Value& v, std::vector<QByteArray>& keep)
{
    if (std::holds_alternative<qint64>(v))
        return bound(sqlite3_bind_int64(s, index, std::get<qint64>(v)));
    if (std::holds_alternative<bool>(v))
        return bound(sqlite3_bind_int64(s, index, std::get<bool>(v) ? 1 : 0));
    if (std::holds_alternative<QString>(v)) {
        keep.push_back(std::get<QString>(v).toUtf8());
        return bindText(s, index, keep.back());
    }
    return bound(sqlite3_bind_null(s, index));
}

QString errorText(sqlite3* db)
{
    const int code = sqlite3_extended_errcode(db) & 0xff;
    switch (code) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return u"文件已损坏或不是 Pennova 的数据文件"_s;
    case SQLITE_FULL: return u"磁盘空间不足"_s;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN: return u"没有读写权限"_s;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return u"文件正被其他程序占用"_s;
    default: return QString::fromUtf8(sqlite3_errmsg(db));
    }
}

// The size of the text's UTF-8 without making it; -1 when the text holds a lone surrogate, whose
// converted form is left to the converter.
qsizetype utf8Size(QStringView text)
{
    // Without branches and in blocks of 32-bit sums, so that the compiler handles many characters
    // at once: one byte, one more from U+0080, one more from U+0800; each half of a surrogate pair
    // counts two.
    const char16_t* units = text.utf16();
    const qsizetype n = text.size();
    qsizetype size = 0;
    quint32 surrogates = 0;
    for (qsizetype i = 0; i < n;) {
        const qsizetype end = std::min(n, i + 65536);
        quint32 block = 0;
        for (; i < end; ++i) {
            const quint32 u = units[i];
            const quint32 surrogate = (u & 0xF800u) == 0xD800u;
            block += 1 + (u >= 0x80u) + (u >= 0x800u) - surrogate;
            surrogates |= surrogate;
        }
        size += block;
    }
    if (!surrogates)
        return size;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;
        else if (QChar::isSurrogate(u))
            return -1;
    }
    return size;
}

// Bytes of UTF-8 decoded at a time by readValue.
constexpr qsizetype kDecodeStretch = 64 * 1024;
// Up to this many bytes a text is decoded in one call into a buffer of one character per byte;
// a longer one (a chapter, of which a search or an export holds thousands) gets a buffer of its
// exact size.
constexpr qsizetype kShortText = 1024;

bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// How many bytes of `mask` have bit 7 set, when no other bit is: one multiply sums them into the
// top byte. std::popcount is a library call on the baseline x86-64, which has no instruction for
// it, and this runs on every eight bytes of every text read.
int topBitsSet(quint64 mask)
{
    return int(((mask >> 7) * 0x0101010101010101ull) >> 56);
}

// The UTF-16 code units that valid UTF-8 decodes to (one for each sequence, two for a sequence of
// four bytes), and whether it is all ASCII.
struct Utf8Measure {
    qsizetype units = 0;
    bool ascii = true;
};

Utf8Measure measureUtf8(const char* bytes, qsizetype size)
{
    // Eight bytes at a time: every text read is measured, and a chapter has megabytes. Bit 7 of
    // each byte of the masks below comes from that byte alone.
    constexpr quint64 kTopBits = 0x8080808080808080ull;
    quint64 seen = 0;
    qsizetype continuations = 0; // 10xxxxxx
    qsizetype fourByteStarts = 0; // 1111xxxx
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, bytes + i, sizeof word);
        seen |= word;
        continuations += topBitsSet(word & ~(word << 1) & kTopBits);
        fourByteStarts += topBitsSet(word & (word << 1) & (word << 2) & (word << 3) & kTopBits);
    }
    unsigned char high = (seen & kTopBits) ? 0x80 : 0;
    for (; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        high |= byte;
        continuations += isContinuation(bytes[i]);
        fourByteStarts += byte >= 0xF0;
    }
    Utf8Measure m;
    m.units = size - continuations + fourByteStarts;
    m.ascii = high < 0x80;
    return m;
}

// Decodes UTF-8 made of sequences of one to three bytes (every Chinese text) into `out`, at most
// `maxUnits` of them; returns the units written, or -1 at anything else (a four-byte sequence,
// bytes that are not valid UTF-8, and a NUL when `stopAtNul`), which Qt's decoder or the exact cut
// then takes. `consumed`, when given, gets the bytes decoded. Qt's decoder takes a character at a
// time through a general path, and every text read is decoded: a chapter list's previews, a
// chapter of megabytes.
qsizetype decodeShortSequences(const unsigned char* in, qsizetype size, char16_t* out, qsizetype maxUnits,
                               bool stopAtNul = false, qsizetype* consumed = nullptr)
{
    qsizetype o = 0;
    qsizetype i = 0;
    while (i < size && o < maxUnits) {
        const unsigned lead = in[i];
        if (lead < 0x80 && (lead != 0 || !stopAtNul)) {
            out[o++] = char16_t(lead);
            ++i;
        } else if (lead >= 0xE0 && lead < 0xF0 && size - i >= 3 && (in[i + 1] & 0xC0) == 0x80
                   && (in[i + 2] & 0xC0) == 0x80) {
            const unsigned u = ((lead & 0x0F) << 12) | ((in[i + 1] & 0x3Fu) << 6) | (in[i + 2] & 0x3Fu);
            // Neither an overlong form nor half of a surrogate pair.
            if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF))
                return -1;
            out[o++] = char16_t(u);
            i += 3;
        } else if (lead >= 0xC2 && lead < 0xE0 && size - i >= 2 && (in[i + 1] & 0xC0) == 0x80) {
            out[o++] = char16_t(((lead & 0x1F) << 6) | (in[i + 1] & 0x3Fu));
            i += 2;
        } else {
            return -1;
        }
    }
    if (consumed)
        *consumed = i;
    return o;
}

// Decodes stored UTF-8; fails on bytes that are not valid UTF-8. A byte order mark is a character
// of the text like any other: Qt's decoder drops one at the start of each call unless told not to,
// and a long text is decoded a stretch at a time.
Result<Value> decodeText(const char* bytes, qsizetype size)
{
    if (size == 0)
        return Value(QString::fromLatin1(bytes, 0));
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    if (size <= kShortText) {
        // A short text (a name, a title, a preview) is decoded at once into a buffer of a unit per
        // byte: its spare room is a few hundred bytes, and measuring it first would cost as much
        // as the decoding.
        QString text(size, Qt::Uninitialized);
        if (const qsizetype units = decodeShortSequences(in, size, reinterpret_cast<char16_t*>(text.data()), size);
            units >= 0) {
            text.resize(units);
            return Value(std::move(text));
        }
        text = decoder.decode(QByteArrayView(bytes, size));
        if (decoder.hasError())
            return Result<Value>::failure(QString());
        return Value(std::move(text));
    }
    const Utf8Measure measure = measureUtf8(bytes, size);
    if (measure.ascii)
        return Value(QString::fromLatin1(bytes, size));
    QString text(measure.units, Qt::Uninitialized);
    if (decodeShortSequences(in, size, reinterpret_cast<char16_t*>(text.data()), measure.units) == measure.units)
        return Value(std::move(text));
    // Decoded a stretch at a time into a string of the final size: decoding at once sizes the
    // buffer for one character per byte, three times a Chinese chapter, beside the bytes.
    text.resize(0); // its room stays
    for (qsizetype at = 0; at < size && !decoder.hasError();) {
        qsizetype end = std::min(size, at + kDecodeStretch);
        // A stretch ends before the first byte of a sequence, so each one decodes alone.
        for (int back = 0; back < 3 && end < size && isContinuation(bytes[end]); ++back)
            --end;
        // Made a QString first: appending the decoder's result as it is goes through the
        // string builder, which gives `text` the stretch's buffer of one character per byte.
        const QString stretch = decoder.decode(QByteArrayView(bytes + at, end - at));
        text += stretch;
        at = end;
    }
    if (decoder.hasError())
        return Result<Value>::failure(QString());
    return Value(std::move(text));
}

QString invalidText(const EntityModel& entity, qint64 id, int propertyIndex)
{
    return u"数据库中 %1 的记录 %2 的“%3”不是有效的 UTF-8 文本，无法读取。"_s.arg(
        entity.name, QString::number(id), entity.properties[propertyIndex].name);
}

// Reads column `col` as a value of `type`; a stored text must be valid UTF-8.
Result<Value> readValue(sqlite3_stmt* s, int col, PropertyType type)
{
    if (sqlite3_column_type(s, col) == SQLITE_NULL)
        return Value();
    switch (type) {
    case PropertyType::Long: return Value(qint64(sqlite3_column_int64(s, col)));
    case PropertyType::Bool: return Value(sqlite3_column_int64(s, col) != 0);
    case PropertyType::String:
        return decodeText(reinterpret_cast<const char*>(sqlite3_column_text(s, col)), sqlite3_column_bytes(s, col));
    }
    return Value();
}

QList<bool> unreadColumns(const EntityModel& entity, const QueryPlan& query)
{
    QList<bool> unread;
    unread.reserve(entity.properties.size());
    for (const PropertyModel& p : entity.properties)
        unread.append(query.unread.contains(p.id));
    return unread;
}

Result<Row> readRow(sqlite3_stmt* s, const EntityModel& entity, const QList<bool>& unread)
{
    Row row;
    row.reserve(size_t(entity.properties.size()));
    for (int i = 0; i < entity.properties.size(); ++i) {
        // Selected as NULL: asking SQLite for it would only say so, at a call per column and row.
        if (i < unread.size() && unread[i]) {
            row.push_back(Value());
            continue;
        }
        auto v = readValue(s, i, entity.properties[i].type);
        if (!v)
            return Error{invalidText(entity, sqlite3_column_int64(s, 0), i)};
        row.push_back(std::move(v).value());
    }
    return row;
}

// The bytes the first `characters` characters of stored UTF-8 take, counted as SQLite's substr
// counts them: a byte, with the continuation bytes after it when it leads a sequence; a NUL ends
// the text. `complete` tells whether those bytes were enough to know (the last character's
// sequence may go on past them).
qsizetype utf8Prefix(const char* bytes, qsizetype size, qint64 characters, bool* complete)
{
    qsizetype at = 0;
    for (qint64 n = 0; n < characters; ++n) {
        if (at == size) {
            *complete = false;
            return at;
        }
        if (bytes[at] == 0)
            break;
        if (static_cast<unsigned char>(bytes[at++]) >= 0xC0) {
            while (at < size && isContinuation(bytes[at]))
                ++at;
        }
    }
    *complete = at < size || characters == 0;
    return at;
}

// A lock file that names no owner: a program killed (or a machine switched off) between creating
// the file and writing its owner into it leaves one behind, and QLockFile would count it as held
// for ever. A live program writes its owner at once, so one more look a moment later tells the two
// apart.
bool ownerlessLock(const QLockFile& lock)
{
    if (lock.error() != QLockFile::LockFailedError)
        return false;
    qint64 pid = 0;
    QString host;
    QString app;
    if (lock.getLockInfo(&pid, &host, &app))
        return false;
    QThread::msleep(kOwnerWriteMs);
    return !lock.getLockInfo(&pid, &host, &app);
}

} // namespace store_detail

using namespace store_detail;

Store::Store(QString directory, Model model) : _directory(std::move(directory)), _model(std::move(model))
{
    _entitySql.resize(_model.entities.size());
}

Store::EntitySql Store::makeEntitySql(const EntityModel& entity)
{
    EntitySql made;
    made.name = entity.name;
    made.columns.reserve(entity.properties.size());
    for (const PropertyModel& p : entity.properties)
        made.columns.append(p.name);
    made.insert = sql::insert(entity);
    made.selectById = sql::selectById(entity);
    made.selectIdExists = sql::selectIdExists(entity);
    return made;
}

QByteArray Store::entitySql(const EntityModel& entity, QByteArray EntitySql::*statement)
{
    qsizetype at = 0;
    while (at < _model.entities.size() && _model.entities[at].id != entity.id)
        ++at;
    if (at == _model.entities.size())
        return makeEntitySql(entity).*statement;
    // Compared on every call, as the text hangs on them: a record type of another shape under
    // the same entity id (an older program's) gets texts of its own.
    const auto builtFor = [&entity](const EntitySql& cached) {
        if (cached.name != entity.name || cached.columns.size() != entity.properties.size())
            return false;
        for (qsizetype i = 0; i < cached.columns.size(); ++i) {
            if (cached.columns[i] != entity.properties[i].name)
                return false;
        }
        return true;
    };
    EntitySql& cached = _entitySql[at];
    if (!builtFor(cached))
        cached = makeEntitySql(entity);
    return cached.*statement;
}

Store::~Store()
{
    close();
}

void Store::close()
{
    for (sqlite3_stmt* s : std::as_const(_statements))
        sqlite3_finalize(s);
    _statements.clear();
    // The reads not begun are dropped; the writes handed aside land before anything closes, and
    // their commits may ask for a checkpoint.
    _reader.reset();
    _aside.reset();
    // Its connection goes first, so that the store's own close still copies the whole log.
    _checkpointer.reset();
    if (_db) {
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
    if (_lock) {
        _lock->unlock();
        _lock.reset();
    }
}

Result<std::unique_ptr<Store>> Store::open(const QString& directory, const Model& model)
{
    if (auto valid = model.validate(); !valid)
        return Error{u"数据模型有误：%1"_s.arg(valid.error())};
    const QString dir = QDir::cleanPath(QDir(directory).absolutePath());
    const QString shown = QDir::toNativeSeparators(dir);
    if (!QDir().mkpath(dir))
        return Error{u"无法创建数据文件夹：%1"_s.arg(shown)};
    // Before the lock: in a folder that takes no file, a lock left by a killed program cannot be
    // removed and would read as held by a running one.
    if (!canMakeFilesIn(dir))
        return Error{unwritableFolderText(dir)};

    std::unique_ptr<Store> store(new Store(dir, model));
    store->_lock = std::make_unique<QLockFile>(dir + u"/data.lock"_s);
    // Only a lock whose program has died is stale: a lock held for hours by a running program is not.
    store->_lock->setStaleLockTime(0);
    if (!store->_lock->tryLock(0) && ownerlessLock(*store->_lock)) {
        store->_lock->removeStaleLockFile();
        store->_lock->tryLock(0);
    }
    if (!store->_lock->isLocked()) {
        const bool held = store->_lock->error() == QLockFile::LockFailedError;
        store->_lock.reset();
        if (held)
            return Error{u"数据文件夹正被另一个 Pennova 使用，请先关闭它再打开：%1"_s.arg(shown)};
        return Error{unwritableFolderText(dir)};
    }

    const QByteArray file = (dir + u"/data.db"_s).toUtf8();
    const int rc = sqlite3_open_v2(file.constData(), &store->_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString why = store->_db ? store->lastError() : QString::fromUtf8(sqlite3_errstr(rc));
        return Error{u"无法打开数据文件 %1：%2"_s.arg(QDir::toNativeSeparators(QString::fromUtf8(file)), why)};
    }
    // SQLite quietly falls back to reading when the file may not be written; every save would fail.
    if (sqlite3_db_readonly(store->_db, "main") == 1) {
        store->close();
        return Error{u"数据文件是只读的，无法保存，请检查文件权限：%1"_s.arg(QDir::toNativeSeparators(QString::fromUtf8(file)))};
    }
    sqlite3_extended_result_codes(store->_db, 1);
    sqlite3_busy_timeout(store->_db, 5000);
    addFunctions(store->_db);

    // The first statement reads the file header: a file that is not a database fails here.
    Status setup = store->exec("PRAGMA journal_mode=WAL");
    if (setup)
        setup = store->exec("PRAGMA synchronous=FULL");
    if (setup)
        setup = store->migrate();
    if (!setup) {
        const QString why = setup.error();
        store->close();
        return Error{u"无法打开数据文件 %1：%2"_s.arg(QDir::toNativeSeparators(QString::fromUtf8(file)), why)};
    }
    if (WalCheckpointer::available()) {
        store->_checkpointer = std::make_unique<WalCheckpointer>(file);
        store->_checkpointer->watch(store->_db);
    }
    return store;
}

QString Store::lastError() const
{
    return errorText(_db);
}

Status Store::failure(const QString& what) const
{
    return Status::failure(u"%1：%2"_s.arg(what, lastError()));
}

Status Store::exec(const QByteArray& sql)
{
    if (!_db)
        return Status::failure(u"数据库已关闭"_s);
    char* message = nullptr;
    const int rc = sqlite3_exec(_db, sql.constData(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        return Status::failure(lastError());
    return Status::success();
}

Result<sqlite3_stmt*> Store::prepare(const QByteArray& sql)
{
    if (!_db)
        return Error{u"数据库已关闭"_s};
    if (sqlite3_stmt* cached = _statements.value(sql))
        return cached;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
        return Error{failure(u"数据库查询准备失败"_s).error()};
    // Queries with long id lists make many shapes; keep the cache bounded.
    if (_statements.size() > 256) {
        for (sqlite3_stmt* old : std::as_const(_statements))
            sqlite3_finalize(old);
        _statements.clear();
    }
    _statements.insert(sql, s);
    return s;
}

void Store::waitForAsideWrites()
{
    // Inside a transaction the writes aside given before it have ended already.
    if (_aside && _transactionDepth == 0)
        _aside->waitUntilDone();
}

void Store::waitForAsideWritesOf(const EntityModel& entity)
{
    if (_aside && _transactionDepth == 0)
        _aside->waitUntilDoneWith(entity.name);
}

Status Store::transaction(const std::function<Status()>& work)
{
    waitForAsideWrites();
    const QByteArray savepoint = "pn_sp" + QByteArray::number(_transactionDepth);
    if (Status begin = exec(_transactionDepth == 0 ? QByteArray("BEGIN IMMEDIATE") : QByteArray("SAVEPOINT " + savepoint)); !begin)
        return begin;
    ++_transactionDepth;
    Status result = work();
    --_transactionDepth;
    if (result) {
        Status end = exec(_transactionDepth == 0 ? QByteArray("COMMIT") : QByteArray("RELEASE " + savepoint));
        if (end)
            return end;
        result = end;
    }
    // The caller sees the error that stopped the work; one from undoing it would only hide that.
    if (_transactionDepth == 0)
        ignoreResult(exec("ROLLBACK"), "the work's own error is the one to report");
    else {
        ignoreResult(exec("ROLLBACK TO " + savepoint), "the work's own error is the one to report");
        ignoreResult(exec("RELEASE " + savepoint), "the work's own error is the one to report");
    }
    return result;
}

Result<qint64> Store::putRow(const EntityModel& entity, const Row& row, std::span<const Utf8Text> prepared)
{
    waitForAsideWrites();
    auto s = prepare(entitySql(entity, &EntitySql::insert));
    if (!s)
        return Error{s.error()};
    StatementUse use(*s);
    std::vector<QByteArray> keep;
    keep.reserve(row.size());
    const qint64 id = std::get<qint64>(row.front());
    for (size_t i = 0; i < row.size(); ++i) {
        // Id 0 asks SQLite for a new id (one above the largest).
        const Value& v = (i == 0 && id == 0) ? Value() : row[i];
        const auto given = std::find_if(prepared.begin(), prepared.end(), [&](const Utf8Text& t) {
            return t.propertyId == entity.properties[qsizetype(i)].id;
        });
        if (given != prepared.end() && std::holds_alternative<QString>(v)) {
            assert(given->bytes == std::get<QString>(v).toUtf8() && "a prepared text is the UTF-8 of the row's text");
            if (Status b = bindText(*s, int(i) + 1, given->bytes); !b)
                return Error{b.error()};
            continue;
        }
        if (Status b = bindValue(*s, int(i) + 1, v, keep); !b)
            return Error{b.error()};
    }
    if (sqlite3_step(*s) != SQLITE_DONE)
        return Error{failure(u"保存%1失败"_s.arg(entity.name)).error()};
    return id != 0 ? id : qint64(sqlite3_last_insert_rowid(_db));
}

void Store::writeAside(AsideChanges changes, QObject* context, std::function<void(Result<qint64>)> done)
{
    if (!_answers)
        _answers = std::make_unique<QObject>();
    QPointer<QObject> receiver(context);
    const auto answer = [answers = _answers.get(), receiver, done = std::move(done)](Result<qint64> written) {
        QMetaObject::invokeMethod(
            answers,
            [receiver, done, written = std::move(written)] {
                if (receiver && done)
                    done(written);
            },
            Qt::QueuedConnection);
    };
    const QString what = !changes.puts.empty() ? u"保存%1失败"_s.arg(changes.puts.front().entity->name)
        : !changes.updates.empty()             ? u"保存%1失败"_s.arg(changes.updates.front().entity->name)
                                               : u"删除数据失败"_s;
    if (!_db) {
        answer(Error{u"数据库已关闭"_s});
        return;
    }
    if (_transactionDepth > 0) {
        // It would commit apart from the transaction, and wait for its lock for ever.
        answer(Error{u"%1：不能在一个事务之中另行保存"_s.arg(what)});
        return;
    }
    if (!WalCheckpointer::available()) {
        // Without a second thread the rows are written here; the answer still comes later, as
        // the caller expects.
        qint64 first = 0;
        const Status written = transaction([&]() -> Status {
            for (size_t i = 0; i < changes.puts.size(); ++i) {
                const AsideChanges::Put& put = changes.puts[i];
                auto id = putRow(*put.entity, put.row);
                if (!id)
                    return Error{id.error()};
                if (i == 0)
                    first = *id;
            }
            for (const AsideChanges::Update& update : changes.updates) {
                QList<Value> params = update.values;
                params.append(Value(update.id));
                const QByteArray sql = sql::update(*update.entity, update.properties, update.steppedUp);
                if (Status done = run(sql, params, what); !done)
                    return done;
            }
            for (const AsideChanges::Removal& removal : changes.removals)
                if (auto n = removeIds(*removal.entity, removal.ids); !n)
                    return Error{n.error()};
            return Status::success();
        });
        answer(written ? Result<qint64>(first) : Result<qint64>(Error{written.error()}));
        return;
    }
    AsideWriter::Write write;
    write.what = what;
    write.answer = answer;
    write.firstInserts = !changes.puts.empty();
    const auto touches = [&write](const EntityModel& entity) {
        if (!write.entities.contains(entity.name))
            write.entities.append(entity.name);
    };
    for (AsideChanges::Put& put : changes.puts) {
        touches(*put.entity);
        AsideWriter::Statement st{entitySql(*put.entity, &EntitySql::insert), std::move(put.row)};
        // Id 0 asks SQLite for a new id (one above the largest).
        if (!st.values.empty() && std::get<qint64>(st.values.front()) == 0)
            st.values.front() = Value();
        write.statements.push_back(std::move(st));
    }
    for (AsideChanges::Update& update : changes.updates) {
        touches(*update.entity);
        AsideWriter::Statement st{sql::update(*update.entity, update.properties, update.steppedUp),
                                  {update.values.begin(), update.values.end()}};
        st.values.push_back(Value(update.id));
        write.statements.push_back(std::move(st));
    }
    for (const AsideChanges::Removal& removal : changes.removals) {
        touches(*removal.entity);
        for (qint64 id : removal.ids)
            write.statements.push_back(
                {"DELETE FROM " + sql::quoted(removal.entity->name) + " WHERE \"id\" = ?", {Value(id)}});
    }
    if (!_aside)
        _aside = std::make_unique<AsideWriter>(QByteArray(sqlite3_db_filename(_db, "main")), _checkpointer.get());
    _aside->write(std::move(write));
}

void Store::readAside(const EntityModel& entity, QueryPlan query, QByteArray line, QObject* context,
                      std::function<void(Result<std::vector<Row>>)> done)
{
    if (!_answers)
        _answers = std::make_unique<QObject>();
    QPointer<QObject> receiver(context);
    auto answer = [answers = _answers.get(), receiver, done = std::move(done)](Result<std::vector<Row>> rows) {
        QMetaObject::invokeMethod(
            answers,
            [receiver, done, rows = std::move(rows)]() mutable {
                if (receiver && done)
                    done(std::move(rows));
            },
            Qt::QueuedConnection);
    };
    if (!_db) {
        answer(Error{u"数据库已关闭"_s});
        return;
    }
    if (_transactionDepth > 0 || !WalCheckpointer::available() || !query.textStarts.isEmpty()) {
        answer(findRows(entity, query));
        return;
    }
    if (!_reader)
        _reader = std::make_unique<AsideReader>(QByteArray(sqlite3_db_filename(_db, "main")));
    std::function<void()> before;
    if (_aside)
        before = [aside = _aside.get(), name = entity.name] { aside->waitUntilDoneWith(name); };
    _reader->read({&entity, std::move(query), std::move(line), std::move(before), std::move(answer)});
}

Result<bool> Store::updateRow(const EntityModel& entity, qint64 id, const QList<quint32>& propertyIds,
                             const QList<Value>& values)
{
    assert(propertyIds.size() == values.size() && !propertyIds.contains(1));
    waitForAsideWrites();
    if (propertyIds.isEmpty())
        return Error{u"保存%1失败：没有要写的字段"_s.arg(entity.name)};
    QList<Value> params = values;
    params.append(Value(id));
    if (Status done = run(sql::update(entity, propertyIds), params, u"保存%1失败"_s.arg(entity.name)); !done)
        return Error{done.error()};
    return sqlite3_changes64(_db) > 0;
}

Result<bool> Store::hasRow(const EntityModel& entity, qint64 id)
{
    waitForAsideWritesOf(entity);
    auto s = prepare(entitySql(entity, &EntitySql::selectIdExists));
    if (!s)
        return Error{s.error()};
    StatementUse use(*s);
    sqlite3_bind_int64(*s, 1, id);
    const int rc = sqlite3_step(*s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return Error{failure(u"读取%1失败"_s.arg(entity.name)).error()};
    return rc == SQLITE_ROW;
}

Result<std::optional<bool>> Store::textEquals(const EntityModel& entity, qint64 id, quint32 propertyId,
                                              QByteArrayView utf8)
{
    qsizetype at = 0;
    return compareStoredText(entity, id, propertyId, utf8.size(), [&](qsizetype bytes) {
        const QByteArrayView stretch = utf8.sliced(at, std::min(bytes, utf8.size() - at));
        at += stretch.size();
        return stretch;
    });
}

Result<std::optional<bool>> Store::textEquals(const EntityModel& entity, qint64 id, quint32 propertyId,
                                              QStringView text)
{
    const qsizetype size = utf8Size(text);
    if (size < 0)
        return textEquals(entity, id, propertyId, QByteArrayView(text.toUtf8()));
    // Made a stretch at a time, as the stored bytes are read: no copy of the whole text, and the
    // comparison ends at the first stretch that differs.
    qsizetype at = 0;
    QByteArray made;
    return compareStoredText(entity, id, propertyId, size, [&](qsizetype bytes) -> QByteArrayView {
        // At most three bytes a unit: a stretch of bytes / 3 units fits; a pair is never split.
        qsizetype units = std::min(std::max<qsizetype>(bytes / 3, 2), text.size() - at);
        if (at + units < text.size() && text[at + units - 1].isHighSurrogate())
            --units;
        made = text.sliced(at, units).toUtf8();
        at += units;
        return made;
    });
}

Result<std::optional<bool>> Store::compareStoredText(const EntityModel& entity, qint64 id, quint32 propertyId,
                                                     qint64 utf8Size,
                                                     const std::function<QByteArrayView(qsizetype bytes)>& nextStretch)
{
    waitForAsideWritesOf(entity);
    const PropertyModel* property = entity.property(propertyId);
    if (!_db || !property || property->type != PropertyType::String)
        return Error{u"读取%1失败"_s.arg(entity.name)};
    // The id is the table's rowid. A blob handle finds the value through the row's header and
    // reads only what is asked of it.
    sqlite3_blob* blob = nullptr;
    const int rc = sqlite3_blob_open(_db, "main", entity.name.toUtf8().constData(),
                                     property->name.toUtf8().constData(), id, 0, &blob);
    if (rc != SQLITE_OK) {
        sqlite3_blob_close(blob);
        // A missing row or a NULL value is a plain error; anything else is a failed read.
        if (rc == SQLITE_ERROR)
            return std::optional<bool>();
        return Error{failure(u"读取%1失败"_s.arg(entity.name)).error()};
    }
    const qint64 size = sqlite3_blob_bytes(blob);
    if (size != utf8Size) {
        sqlite3_blob_close(blob);
        return std::optional<bool>(false);
    }
    constexpr qint64 kStretch = 64 * 1024;
    QByteArray stored(std::min(size, kStretch), Qt::Uninitialized);
    bool equal = true;
    for (qint64 at = 0; equal && at < size;) {
        const QByteArrayView given = nextStretch(qsizetype(std::min(kStretch, size - at)));
        if (given.isEmpty() || at + given.size() > size) {
            equal = false; // the sizes disagreed after all
            break;
        }
        if (sqlite3_blob_read(blob, stored.data(), int(given.size()), int(at)) != SQLITE_OK) {
            const Status failed = failure(u"读取%1失败"_s.arg(entity.name));
            sqlite3_blob_close(blob);
            return Error{failed.error()};
        }
        equal = std::memcmp(stored.constData(), given.data(), size_t(given.size())) == 0;
        at += given.size();
    }
    sqlite3_blob_close(blob);
    return std::optional<bool>(equal);
}

Result<std::optional<Row>> Store::getRow(const EntityModel& entity, qint64 id)
{
    waitForAsideWritesOf(entity);
    auto s = prepare(entitySql(entity, &EntitySql::selectById));
    if (!s)
        return Error{s.error()};
    StatementUse use(*s);
    sqlite3_bind_int64(*s, 1, id);
    const int rc = sqlite3_step(*s);
    if (rc == SQLITE_DONE)
        return std::optional<Row>();
    if (rc != SQLITE_ROW)
        return Error{failure(u"读取%1失败"_s.arg(entity.name)).error()};
    auto row = readRow(*s, entity);
    if (!row)
        return Error{row.error()};
    return std::optional<Row>(std::move(row).value());
}

namespace store_detail {

Status bindAll(sqlite3_stmt* s, const QList<Value>& params, std::vector<QByteArray>& keep)
{
    keep.reserve(size_t(params.size()));
    for (int i = 0; i < params.size(); ++i) {
        if (Status b = bindValue(s, i + 1, params[i], keep); !b)
            return b;
    }
    return Status::success();
}

} // namespace store_detail

Status Store::run(const QByteArray& sql, const QList<Value>& params, const QString& what,
                  const std::function<Status(sqlite3_stmt*)>& onRow)
{
    auto s = prepare(sql);
    if (!s)
        return Error{s.error()};
    StatementUse use(*s);
    std::vector<QByteArray> keep;
    if (Status b = bindAll(*s, params, keep); !b)
        return b;
    int rc;
    while ((rc = sqlite3_step(*s)) == SQLITE_ROW) {
        if (Status r = onRow ? onRow(*s) : Status::success(); !r)
            return r;
    }
    if (rc != SQLITE_DONE)
        return failure(what);
    return Status::success();
}

Result<std::vector<Row>> Store::findRows(const EntityModel& entity, const QueryPlan& query)
{
    waitForAsideWritesOf(entity);
    const sql::Statement st = sql::select(entity, query, sql::Select::Rows);
    std::vector<Row> rows;
    const QList<bool> unread = unreadColumns(entity, query);
    Status done = run(st.sql, st.params, u"查询%1失败"_s.arg(entity.name), [&](sqlite3_stmt* s) -> Status {
        auto row = readRow(s, entity, unread);
        if (!row)
            return Error{row.error()};
        rows.push_back(std::move(row).value());
        return Status::success();
    });
    if (!done)
        return Error{done.error()};
    for (const QueryPlan::TextStart& start : query.textStarts)
        if (Status read = readTextStarts(entity, start, rows); !read)
            return Error{read.error()};
    return rows;
}

Status Store::readTextStarts(const EntityModel& entity, const QueryPlan::TextStart& start, std::vector<Row>& rows)
{
    const int column = entity.indexOf(start.propertyId);
    if (column < 0 || rows.empty())
        return Status::success();
    const PropertyModel& property = entity.properties[column];
    const QString what = u"查询%1失败"_s.arg(entity.name);
    const QByteArray table = entity.name.toUtf8();
    const QByteArray name = property.name.toUtf8();
    // One handle moved from row to row: opening one compiles a statement, moving it only seeks.
    sqlite3_blob* blob = nullptr;
    auto closeBlob = qScopeGuard([&blob] { sqlite3_blob_close(blob); });
    QByteArray bytes;
    for (Row& row : rows) {
        const qint64 id = std::get<qint64>(row[0]);
        const int rc = blob ? sqlite3_blob_reopen(blob, id)
                            : sqlite3_blob_open(_db, "main", table.constData(), name.constData(), id, 0, &blob);
        if (rc != SQLITE_OK) {
            // A handle that failed to move is of no further use.
            sqlite3_blob_close(blob);
            blob = nullptr;
            if (rc != SQLITE_ERROR)
                return failure(what);
            // Not a text (a NULL, a number) or a row gone since: SQLite cuts it itself.
            auto cut = prepare(sql::textStartById(entity, start.propertyId));
            if (!cut)
                return Error{cut.error()};
            StatementUse use(*cut);
            sqlite3_bind_int64(*cut, 1, std::max<qint64>(0, start.characters));
            sqlite3_bind_int64(*cut, 2, id);
            const int step = sqlite3_step(*cut);
            if (step != SQLITE_ROW && step != SQLITE_DONE)
                return failure(what);
            auto value = step == SQLITE_ROW ? readValue(*cut, 0, property.type) : Result<Value>(Value());
            if (!value)
                return Error{invalidText(entity, id, column)};
            row[size_t(column)] = std::move(value).value();
            continue;
        }
        // The first pages of the text alone: as many bytes as the characters can take, more only
        // when the last one's sequence may go on.
        const qint64 size = sqlite3_blob_bytes(blob);
        const qint64 characters = std::max<qint64>(0, start.characters);
        qint64 wanted = std::min(size, 4 * characters + 4);
        bytes.resize(wanted);
        if (wanted > 0 && sqlite3_blob_read(blob, bytes.data(), int(wanted), 0) != SQLITE_OK)
            return failure(what);
        // Most texts: characters of one to three bytes, one unit each, decoded as they are
        // counted. The cut is SQLite's when the byte after it starts a character of its own.
        QString text(std::min<qint64>(characters, wanted), Qt::Uninitialized);
        qsizetype consumed = 0;
        const qsizetype units
            = decodeShortSequences(reinterpret_cast<const unsigned char*>(bytes.constData()), wanted,
                                   reinterpret_cast<char16_t*>(text.data()), text.size(), true, &consumed);
        if (units >= 0 && (units == characters || consumed == size)
            && (consumed == wanted || !isContinuation(bytes[consumed]))) {
            text.resize(units);
            row[size_t(column)] = Value(std::move(text));
            continue;
        }
        // Anything else is cut as SQLite cuts it, reading on while the last character may go on.
        qsizetype taken = 0;
        for (;;) {
            bool complete = false;
            taken = utf8Prefix(bytes.constData(), wanted, characters, &complete);
            if (complete || wanted == size)
                break;
            wanted = std::min(size, 2 * wanted);
            bytes.resize(wanted);
            if (sqlite3_blob_read(blob, bytes.data(), int(wanted), 0) != SQLITE_OK)
                return failure(what);
        }
        auto value = decodeText(bytes.constData(), taken);
        if (!value)
            return Error{invalidText(entity, id, column)};
        row[size_t(column)] = std::move(value).value();
    }
    return Status::success();
}

Result<std::vector<qint64>> Store::findIds(const EntityModel& entity, const QueryPlan& query)
{
    waitForAsideWritesOf(entity);
    const sql::Statement st = sql::select(entity, query, sql::Select::Ids);
    std::vector<qint64> ids;
    Status done = run(st.sql, st.params, u"查询%1失败"_s.arg(entity.name), [&](sqlite3_stmt* s) {
        ids.push_back(sqlite3_column_int64(s, 0));
        return Status::success();
    });
    if (!done)
        return Error{done.error()};
    return ids;
}

Result<QList<qint64>> Store::scalars(const sql::Statement& st, const QString& what, qsizetype columns)
{
    QList<qint64> values(columns, 0);
    Status done = run(st.sql, st.params, what, [&](sqlite3_stmt* s) {
        for (qsizetype i = 0; i < columns; ++i)
            values[i] = sqlite3_column_int64(s, int(i));
        return Status::success();
    });
    if (!done)
        return Error{done.error()};
    return values;
}

Result<qint64> Store::countRows(const EntityModel& entity, const QueryPlan& query)
{
    waitForAsideWritesOf(entity);
    auto count = scalars(sql::select(entity, query, sql::Select::Count), u"统计%1失败"_s.arg(entity.name), 1);
    if (!count)
        return Error{count.error()};
    return count->first();
}

Result<QList<qint64>> Store::sumRows(const EntityModel& entity, const QueryPlan& query,
                                     const QList<quint32>& propertyIds)
{
    waitForAsideWritesOf(entity);
    if (propertyIds.isEmpty())
        return QList<qint64>();
    return scalars(sql::select(entity, query, sql::Select::Sum, propertyIds), u"统计%1失败"_s.arg(entity.name),
                   propertyIds.size());
}

Result<qint64> Store::removeRows(const EntityModel& entity, const QueryPlan& query)
{
    waitForAsideWrites();
    const sql::Statement st = sql::remove(entity, query);
    if (Status done = run(st.sql, st.params, u"删除%1失败"_s.arg(entity.name)); !done)
        return Error{done.error()};
    return qint64(sqlite3_changes64(_db));
}

Result<qint64> Store::removeIds(const EntityModel& entity, const QList<qint64>& ids)
{
    if (ids.isEmpty())
        return qint64(0);
    QList<Value> values;
    values.reserve(ids.size());
    for (qint64 id : ids)
        values.append(Value(id));
    QueryPlan plan;
    auto node = std::make_shared<ConditionNode>();
    node->op = ConditionOp::OneOf;
    node->propertyId = 1;
    node->values = std::move(values);
    plan.condition = std::move(node);
    return removeRows(entity, plan);
}

} // namespace platform::objectstore
