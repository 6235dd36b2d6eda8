/*
 * Puts the texts behind one abstract interface with a stateless class for each language, so a
 * caller holding an RvBaseString reference need not test the locale. Each getter returns a fixed
 * literal. A new phrase has to be added to the base and to both languages, since a class lacking
 * one stays abstract and RvIntl could not create it.
 */
#pragma once
// The widget library's own texts (dialog buttons, hints, the loading message, list counters) in
// Chinese and English. The texts are exact, spaces and dots included.
#include <QLocale>
#include <QString>

class RvBaseString {
public:
    // Virtual because the implementations are held and used as RvBaseString.
    virtual ~RvBaseString() = default;
    virtual QString cancel() const = 0;
    virtual QString confirm() const = 0;
    // The message dialog's button text when the caller passes a null one.
    virtual QString iSee() const = 0;
    // Shown by RvDialog::showLoading() when its message is null.
    virtual QString loading() const = 0;
    virtual QString pleaseChoose() const = 0;
    virtual QString pleaseEnter() const = 0;
    virtual QString search() const = 0;
    virtual QString noData() const = 0;
    // The list counter is total() + number + rows() with nothing between (共3条, Total 3 rows).
    virtual QString total() const = 0;
    virtual QString rows() const = 0;
    virtual QString collapse() const = 0;
    virtual QString more() const = 0;
};

class RvStringZh : public RvBaseString {
public:
    // The locale RvIntl starts with when texts are read before any load.
    static QLocale locale() { return QLocale(QLocale::Chinese, QLocale::China); }
    QString cancel() const override { return QStringLiteral("取消"); }
    QString confirm() const override { return QStringLiteral("确认"); }
    QString iSee() const override { return QStringLiteral("我知道了"); }
    QString loading() const override { return QStringLiteral("加载中..."); }
    QString pleaseChoose() const override { return QStringLiteral("请选择"); }
    QString pleaseEnter() const override { return QStringLiteral("请输入"); }
    QString search() const override { return QStringLiteral("搜索"); }
    QString noData() const override { return QStringLiteral("暂无数据"); }
    // No space here or in rows(), as Chinese sets the number directly between the two.
    QString total() const override { return QStringLiteral("共"); }
    QString rows() const override { return QStringLiteral("条"); }
    QString collapse() const override { return QStringLiteral("收起"); }
    QString more() const override { return QStringLiteral("更多"); }
};

class RvStringEn : public RvBaseString {
public:
    QString cancel() const override { return QStringLiteral("Cancel"); }
    QString confirm() const override { return QStringLiteral("Confirm"); }
    QString iSee() const override { return QStringLiteral("I see"); }
    QString loading() const override { return QStringLiteral("Loading ..."); }
    QString pleaseChoose() const override { return QStringLiteral("Please choose"); }
    QString pleaseEnter() const override { return QStringLiteral("Please Enter"); }
    QString search() const override { return QStringLiteral("Search"); }
    QString noData() const override { return QStringLiteral("No data"); }
    // The trailing space belongs to the text: "Total " + "3" + " rows" reads correctly only
    // because both parts carry their own gap.
    QString total() const override { return QStringLiteral("Total "); }
    QString rows() const override { return QStringLiteral(" rows"); }
    QString collapse() const override { return QStringLiteral("Collapse"); }
    QString more() const override { return QStringLiteral("More"); }
};
