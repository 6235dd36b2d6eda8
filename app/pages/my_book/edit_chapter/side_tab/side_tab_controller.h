#pragma once
// The editor's handle on its left side bar: editor code brings a given tab of that bar to the
// front through it. It follows the live left host only: once the host is gone (the page closed,
// or the bar made anew) the jumps answer false until a new left host binds itself.
#include <QObject>
#include <QPointer>
#include <QString>

class SideTabContent;

class SideTabController : public QObject {
public:
    using QObject::QObject;

    // The host binds itself when it is first shown and at every change of its inputs.
    void bind(SideTabContent* host);
    // The host lets go when it is removed; another host bound meanwhile stays.
    void release(SideTabContent* host);
    SideTabContent* host() const;

    // The first pinned-chapter tab ("预览").
    bool jumpPreview();
    // The first "目录" tab.
    bool jumpToChapter();
    // The first "大纲" tab.
    bool jumpToGang();

private:
    QPointer<SideTabContent> _host;
};
