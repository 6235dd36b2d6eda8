#pragma once
// Query conditions and the typed property references they are made from. A record type's
// query-property holder (`WriteChapterBox_`) declares one reference per queried property:
//
//   struct WriteChapterBox_ {
//       static constexpr LongProperty<WriteChapterBox> bookId{&WriteChapterBox::bookId};
//   };
//   box.query(WriteChapterBox_::bookId.equals(7) && (WriteChapterBox_::isDelete.equals(false)
//                                                  || WriteChapterBox_::isDelete.isNull()));
//
// Null semantics are those of the stored form: a property that a row lacks (a null nullable value,
// or a row written before the property existed) is null. A null matches only isNull(); every
// comparison, notEquals included, is false on it. Text values are always bound as parameters;
// "contains" is a plain substring test (no wildcards) and case-insensitive conditions compare the
// Unicode case folding of both sides.
#include "platform/objectstore/field.h"
#include <QList>
#include <memory>

namespace platform::objectstore {

enum class ConditionOp {
    Equal,
    NotEqual,
    Greater,
    GreaterOrEqual,
    Less,
    LessOrEqual,
    Between,
    OneOf,
    Contains,
    IsNull,
    NotNull,
    And,
    Or,
};

// The untyped condition tree that the store compiles to SQL.
struct ConditionNode {
    ConditionOp op = ConditionOp::And;
    quint32 propertyId = 0;
    QList<Value> values;
    bool caseSensitive = true;
    QList<std::shared_ptr<const ConditionNode>> children;
};

template <class R>
class QueryCondition {
public:
    explicit QueryCondition(std::shared_ptr<const ConditionNode> node) : _node(std::move(node)) {}
    const std::shared_ptr<const ConditionNode>& node() const { return _node; }

    friend QueryCondition operator&&(const QueryCondition& a, const QueryCondition& b)
    {
        return combine(ConditionOp::And, a, b);
    }
    friend QueryCondition operator||(const QueryCondition& a, const QueryCondition& b)
    {
        return combine(ConditionOp::Or, a, b);
    }

private:
    static QueryCondition combine(ConditionOp op, const QueryCondition& a, const QueryCondition& b)
    {
        auto node = std::make_shared<ConditionNode>();
        node->op = op;
        for (const QueryCondition* c : {&a, &b}) {
            if (c->_node->op == op)
                node->children.append(c->_node->children); // flatten a && b && c
            else
                node->children.append(c->_node);
        }
        return QueryCondition(std::move(node));
    }

    std::shared_ptr<const ConditionNode> _node;
};

// Base of the typed references: a member of R, resolved to its property id through R's field table.
template <class R>
class Property {
public:
    using Member = typename Field<R>::Member;
    constexpr explicit Property(Member member) : _member(member) {}

    quint32 id() const
    {
        for (const Field<R>& f : R::binding().fields) {
            if (f.member == _member)
                return f.id;
        }
        assert(false && "query property is not a stored field");
        return 0;
    }
    QueryCondition<R> isNull() const { return make(ConditionOp::IsNull, {}); }
    QueryCondition<R> notNull() const { return make(ConditionOp::NotNull, {}); }

protected:
    QueryCondition<R> make(ConditionOp op, QList<Value> values, bool caseSensitive = true) const
    {
        auto node = std::make_shared<ConditionNode>();
        node->op = op;
        node->propertyId = id();
        node->values = std::move(values);
        node->caseSensitive = caseSensitive;
        return QueryCondition<R>(std::move(node));
    }

private:
    Member _member;
};

template <class R>
class LongProperty : public Property<R> {
public:
    constexpr LongProperty(qint64 R::*m) : Property<R>(m) {}
    constexpr LongProperty(std::optional<qint64> R::*m) : Property<R>(m) {}

    QueryCondition<R> equals(qint64 v) const { return this->make(ConditionOp::Equal, {Value(v)}); }
    QueryCondition<R> notEquals(qint64 v) const { return this->make(ConditionOp::NotEqual, {Value(v)}); }
    QueryCondition<R> greaterThan(qint64 v) const { return this->make(ConditionOp::Greater, {Value(v)}); }
    QueryCondition<R> greaterOrEqual(qint64 v) const { return this->make(ConditionOp::GreaterOrEqual, {Value(v)}); }
    QueryCondition<R> lessThan(qint64 v) const { return this->make(ConditionOp::Less, {Value(v)}); }
    QueryCondition<R> lessOrEqual(qint64 v) const { return this->make(ConditionOp::LessOrEqual, {Value(v)}); }
    // Inclusive at both ends.
    QueryCondition<R> between(qint64 low, qint64 high) const
    {
        return this->make(ConditionOp::Between, {Value(low), Value(high)});
    }
    // Matches none when `values` is empty.
    QueryCondition<R> oneOf(const QList<qint64>& values) const
    {
        QList<Value> vs;
        vs.reserve(values.size());
        for (qint64 v : values)
            vs.append(Value(v));
        return this->make(ConditionOp::OneOf, std::move(vs));
    }
};

template <class R>
class StringProperty : public Property<R> {
public:
    constexpr StringProperty(QString R::*m) : Property<R>(m) {}
    constexpr StringProperty(std::optional<QString> R::*m) : Property<R>(m) {}

    QueryCondition<R> equals(const QString& v, Qt::CaseSensitivity cs = Qt::CaseSensitive) const
    {
        return this->make(ConditionOp::Equal, {Value(v)}, cs == Qt::CaseSensitive);
    }
    QueryCondition<R> notEquals(const QString& v, Qt::CaseSensitivity cs = Qt::CaseSensitive) const
    {
        return this->make(ConditionOp::NotEqual, {Value(v)}, cs == Qt::CaseSensitive);
    }
    // Values from low to high, both included, in the binary order of their UTF-8 bytes (so
    // fixed-width keys such as "2025-03-07" compare as their dates do).
    QueryCondition<R> between(const QString& low, const QString& high) const
    {
        return this->make(ConditionOp::Between, {Value(low), Value(high)});
    }
    // Substring test; the empty text is contained in every present value.
    QueryCondition<R> contains(const QString& v, Qt::CaseSensitivity cs = Qt::CaseSensitive) const
    {
        return this->make(ConditionOp::Contains, {Value(v)}, cs == Qt::CaseSensitive);
    }
};

template <class R>
class BoolProperty : public Property<R> {
public:
    constexpr BoolProperty(bool R::*m) : Property<R>(m) {}

    QueryCondition<R> equals(bool v) const { return this->make(ConditionOp::Equal, {Value(v)}); }
};

} // namespace platform::objectstore
