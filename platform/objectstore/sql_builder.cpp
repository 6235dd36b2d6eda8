#include "platform/objectstore/sql_builder.h"
#include <algorithm>

namespace platform::objectstore::sql {

namespace sql_builder_detail {

const PropertyModel& propertyOf(const EntityModel& entity, quint32 id)
{
    const PropertyModel* p = entity.property(id);
    assert(p && "condition on a property the entity does not have");
    return *p;
}

// Whether case folding can neither change the text nor make it out of other characters: no
// character with a case mapping (letters, roman numerals, circled letters), no modifier letter or
// combining mark (some folds end in one), nothing outside the first plane. Such a text (Chinese,
// digits, punctuation) is found in a folded value exactly where it is found in the value as it
// is, so a search for it need not fold every row.
bool foldsToItself(const QString& text)
{
    for (QChar c : text) {
        switch (c.category()) {
        case QChar::Letter_Modifier:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Other_Surrogate:
            return false;
        default:
            break;
        }
        if (c.toCaseFolded() != c || c.toUpper() != c || c.toLower() != c || c.toTitleCase() != c)
            return false;
    }
    return true;
}

QByteArray columnList(const EntityModel& entity)
{
    QByteArray out;
    for (const PropertyModel& p : entity.properties) {
        if (!out.isEmpty())
            out += ',';
        out += quoted(p.name);
    }
    return out;
}

// The columns a query reads, in the entity's property order. A text read only from its start
// stands as NULL too: the store reads its start itself, without SQLite loading the whole text.
QByteArray readColumns(const EntityModel& entity, const QueryPlan& query)
{
    QByteArray out;
    for (const PropertyModel& p : entity.properties) {
        if (!out.isEmpty())
            out += ',';
        const bool readInPart = std::any_of(query.textStarts.begin(), query.textStarts.end(),
                                            [&p](const QueryPlan::TextStart& t) { return t.propertyId == p.id; });
        // NULL keeps the column's place, so a row reads the same way whatever is left out.
        out += query.unread.contains(p.id) || readInPart ? QByteArray("NULL") : quoted(p.name);
    }
    return out;
}

QByteArray oneOfJson(const QList<Value>& values)
{
    QByteArray json = "[";
    for (int i = 0; i < values.size(); ++i) {
        if (i)
            json += ',';
        json += QByteArray::number(std::get<qint64>(values[i]));
    }
    return json + ']';
}

void compile(const EntityModel& entity, const ConditionNode& node, QByteArray& out, QList<Value>& params)
{
    if (node.op == ConditionOp::And || node.op == ConditionOp::Or) {
        out += '(';
        for (int i = 0; i < node.children.size(); ++i) {
            if (i)
                out += node.op == ConditionOp::And ? " AND " : " OR ";
            compile(entity, *node.children[i], out, params);
        }
        out += ')';
        return;
    }
    const PropertyModel& p = propertyOf(entity, node.propertyId);
    const bool folded = p.type == PropertyType::String && !node.caseSensitive
                        && !(node.op == ConditionOp::Contains && std::holds_alternative<QString>(node.values.value(0))
                             && foldsToItself(std::get<QString>(node.values.value(0))));
    const QByteArray column = folded ? "casefold(" + quoted(p.name) + ')' : quoted(p.name);
    auto param = [&](const Value& v) {
        if (folded && std::holds_alternative<QString>(v))
            params.append(Value(std::get<QString>(v).toCaseFolded()));
        else
            params.append(v);
    };
    switch (node.op) {
    case ConditionOp::IsNull: out += quoted(p.name) + " IS NULL"; return;
    case ConditionOp::NotNull: out += quoted(p.name) + " IS NOT NULL"; return;
    case ConditionOp::Between:
        out += column + " BETWEEN ? AND ?";
        param(node.values.value(0));
        param(node.values.value(1));
        return;
    case ConditionOp::OneOf:
        // One parameter whatever the count: the ids travel as a JSON array.
        out += column + " IN (SELECT value FROM json_each(?))";
        params.append(Value(QString::fromLatin1(oneOfJson(node.values))));
        return;
    case ConditionOp::Contains:
        out += "instr(" + column + ", ?) > 0";
        param(node.values.value(0));
        return;
    default: break;
    }
    const char* op = "=";
    switch (node.op) {
    case ConditionOp::NotEqual: op = "<>"; break;
    case ConditionOp::Greater: op = ">"; break;
    case ConditionOp::GreaterOrEqual: op = ">="; break;
    case ConditionOp::Less: op = "<"; break;
    case ConditionOp::LessOrEqual: op = "<="; break;
    default: break;
    }
    out += column + ' ' + op + " ?";
    param(node.values.value(0));
}

// " WHERE … ORDER BY … LIMIT ? OFFSET ?" for a query.
QByteArray tail(const EntityModel& entity, const QueryPlan& query, QList<Value>& params, bool withOrder)
{
    QByteArray out;
    if (query.condition) {
        out += " WHERE ";
        compile(entity, *query.condition, out, params);
    }
    if (withOrder && !query.orders.isEmpty()) {
        out += " ORDER BY ";
        for (int i = 0; i < query.orders.size(); ++i) {
            const OrderSpec& o = query.orders[i];
            const PropertyModel& p = propertyOf(entity, o.propertyId);
            if (i)
                out += ',';
            if (p.type == PropertyType::String && !(o.flags & CaseSensitive))
                out += "casefold(" + quoted(p.name) + ')';
            else
                out += quoted(p.name);
            out += (o.flags & Descending) ? " DESC" : " ASC";
        }
        out += ",\"id\" ASC"; // ties keep a stable order
    }
    if (query.limit > 0 || query.offset > 0) {
        out += " LIMIT ? OFFSET ?";
        params.append(Value(query.limit > 0 ? query.limit : qint64(-1)));
        params.append(Value(qMax<qint64>(0, query.offset)));
    }
    return out;
}

bool narrowed(const QueryPlan& query)
{
    return query.limit > 0 || query.offset > 0;
}

} // namespace sql_builder_detail

using namespace sql_builder_detail;

QByteArray quoted(const QString& identifier)
{
    QByteArray name = identifier.toUtf8();
    name.replace('"', "\"\"");
    return '"' + name + '"';
}

QByteArray columnType(PropertyType type)
{
    return type == PropertyType::String ? "TEXT" : "INTEGER";
}

QByteArray createTable(const EntityModel& entity)
{
    // Texts go last: a long chapter text spills onto overflow pages, and a column behind it would
    // make every scan of the table walk them.
    QByteArray out = "CREATE TABLE IF NOT EXISTS " + quoted(entity.name) + " (";
    bool first = true;
    for (bool texts : {false, true}) {
        for (const PropertyModel& p : entity.properties) {
            if ((p.type == PropertyType::String) != texts)
                continue;
            if (!first)
                out += ", ";
            first = false;
            out += quoted(p.name) + ' ' + (p.id == 1 ? QByteArray("INTEGER PRIMARY KEY") : columnType(p.type));
        }
    }
    return out + ')';
}

QString lookupIndexName(const EntityModel& entity, const PropertyModel& property)
{
    return QLatin1String(kLookupIndexPrefix) + entity.name + u'_' + property.name;
}

QByteArray createLookupIndex(const EntityModel& entity, const PropertyModel& property)
{
    return "CREATE INDEX IF NOT EXISTS " + quoted(lookupIndexName(entity, property)) + " ON " + quoted(entity.name)
        + " (" + quoted(property.name) + ')';
}

// Named by its columns, under the lookups' prefix: the store drops it like them once the model no
// longer asks for it, and a changed list of columns is a new index.
QString listIndexName(const EntityModel& entity, const EntityModel::ListIndex& index)
{
    QString name = QLatin1String(kLookupIndexPrefix) + entity.name + u"_list";
    for (quint32 column : index.columns)
        name += u'_' + entity.property(column)->name
            + (index.descending.contains(column) ? QStringLiteral("_desc") : QString());
    return name + u"_of_" + entity.property(index.markedBy)->name;
}

QByteArray createListIndex(const EntityModel& entity, const EntityModel::ListIndex& index)
{
    QByteArray columns;
    for (quint32 column : index.columns) {
        if (!columns.isEmpty())
            columns += ", ";
        columns += quoted(entity.property(column)->name) + (index.descending.contains(column) ? " DESC" : "");
    }
    // A yes is stored as 1. SQLite uses the index for a query whose condition holds the same test,
    // a bound yes included (it plans such a statement again with the value bound).
    return "CREATE INDEX IF NOT EXISTS " + quoted(listIndexName(entity, index)) + " ON " + quoted(entity.name) + " ("
        + columns + ") WHERE " + quoted(entity.property(index.markedBy)->name) + " = 1";
}

QByteArray insert(const EntityModel& entity)
{
    QByteArray marks;
    for (int i = 0; i < entity.properties.size(); ++i)
        marks += i ? ",?" : "?";
    return "INSERT OR REPLACE INTO " + quoted(entity.name) + " (" + columnList(entity) + ") VALUES (" + marks + ')';
}

QByteArray selectById(const EntityModel& entity)
{
    return "SELECT " + columnList(entity) + " FROM " + quoted(entity.name) + " WHERE \"id\" = ?";
}

QByteArray selectIdExists(const EntityModel& entity)
{
    return "SELECT 1 FROM " + quoted(entity.name) + " WHERE \"id\" = ?";
}

QByteArray update(const EntityModel& entity, const QList<quint32>& propertyIds, const QList<quint32>& steppedUp)
{
    QByteArray sets;
    for (quint32 id : propertyIds) {
        if (!sets.isEmpty())
            sets += ',';
        sets += quoted(propertyOf(entity, id).name) + "=?";
    }
    for (quint32 id : steppedUp) {
        if (!sets.isEmpty())
            sets += ',';
        const QByteArray column = quoted(propertyOf(entity, id).name);
        sets += column + "=COALESCE(" + column + ",0)+1";
    }
    return "UPDATE " + quoted(entity.name) + " SET " + sets + " WHERE \"id\" = ?";
}

Statement select(const EntityModel& entity, const QueryPlan& query, Select what, const QList<quint32>& sumPropertyIds)
{
    Statement st;
    const QByteArray table = quoted(entity.name);
    switch (what) {
    case Select::Rows: {
        const QByteArray columns = readColumns(entity, query);
        st.sql = "SELECT " + columns + " FROM " + table + tail(entity, query, st.params, true);
        break;
    }
    case Select::Ids: st.sql = "SELECT \"id\" FROM " + table + tail(entity, query, st.params, true); break;
    case Select::Count:
        if (narrowed(query))
            st.sql = "SELECT COUNT(*) FROM (SELECT \"id\" FROM " + table + tail(entity, query, st.params, true) + ')';
        else
            st.sql = "SELECT COUNT(*) FROM " + table + tail(entity, query, st.params, false);
        break;
    case Select::Sum: {
        QByteArrayList columns;
        QByteArrayList sums;
        for (quint32 id : sumPropertyIds) {
            columns << quoted(propertyOf(entity, id).name);
            sums << "COALESCE(SUM(" + columns.last() + "),0)";
        }
        if (narrowed(query))
            st.sql = "SELECT " + sums.join(',') + " FROM (SELECT " + columns.join(',') + " FROM " + table
                + tail(entity, query, st.params, true) + ')';
        else
            st.sql = "SELECT " + sums.join(',') + " FROM " + table + tail(entity, query, st.params, false);
        break;
    }
    }
    return st;
}

QByteArray textStartById(const EntityModel& entity, quint32 propertyId)
{
    // substr counts characters, not bytes, so a text is never cut inside a character.
    return "SELECT substr(" + quoted(propertyOf(entity, propertyId).name) + ",1,?) FROM " + quoted(entity.name)
        + " WHERE \"id\" = ?";
}

Statement remove(const EntityModel& entity, const QueryPlan& query)
{
    Statement st;
    const QByteArray table = quoted(entity.name);
    if (narrowed(query))
        st.sql = "DELETE FROM " + table + " WHERE \"id\" IN (SELECT \"id\" FROM " + table
                 + tail(entity, query, st.params, true) + ')';
    else
        st.sql = "DELETE FROM " + table + tail(entity, query, st.params, false);
    return st;
}

} // namespace platform::objectstore::sql
