#pragma once
// "导出为图片" of a mind map: the whole tree, laid out on its own (the nodes' exportRect, so the
// canvas's rectangles stay as they are), drawn into a PNG file the user places with the save
// dialog. The picture is the map's bounding box with a margin of 20 on each side; a map whose
// picture would pass 16384 pixels a side at three pixels per point is drawn smaller (never below
// 0.3); then the pixel ratio goes down from 3 until the picture stays within the capture cap of
// the widget kit, and a map too large even at one pixel per point is refused, nothing written.
// The loading overlay is up from the layout until the dialog returns, and closes on every path.
#include "app/database/tables/mind_map_node_box.h"
#include "platform/core/result.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <functional>
#include <memory>

class QObject;

namespace MindMapExport {

using NodePtr = std::shared_ptr<MindMapNodeBox>;

inline const QString kSaveTitle = QStringLiteral("导出思维导图");
inline const QString kLoading = QStringLiteral("正在导出...");
inline const QString kTooLarge = QStringLiteral("图片尺寸过大，无法导出");
inline constexpr double kMargin = 40;       // 20 on each side
inline constexpr double kPixelRatio = 3;    // the ratio a picture is drawn at when it fits
inline constexpr double kSideLimit = 16384; // pixels a side at kPixelRatio before the map shrinks
inline constexpr double kMinScale = 0.3;
inline constexpr double kScaleAllowance = 0.1;

// How the picture is drawn.
struct Plan {
    QSizeF picture;           // logical size of the whole picture, margins included
    QSizeF content;           // the area the canvas gets inside the margins
    double scale = 1;         // the canvas's scale (the margin is 20 × scale)
    double pixelRatio = kPixelRatio;
    QSize size() const;       // the picture's logical size in whole points (rounded up)
    QSize pixels() const;     // the image's size in pixels
};

// The smallest rectangle around every node's exportRect (nodes without one skipped); the zero
// rectangle when no node has one.
QRectF boundsOf(const NodePtr& root);

// The plan for a map whose laid-out nodes span `bounds`; an error (kTooLarge) when even one pixel
// per point passes the capture cap.
platform::Result<Plan> plan(const QSizeF& bounds);

// "<title>_2025年03月05日14时07分09秒.png", made fit for a file name; "思维导图" stands for no title.
QString fileName(const QString& title, const QDateTime& localTime);

platform::Result<QByteArray> encodePng(const QImage& image);

// What the export needs of the canvas: the export layout of the tree (fills exportRect) and the
// picture of the plan (the map at plan.scale, centred in a box of the page colour), answered later
// through `done` unless `context` (when given) is gone by then.
struct Drawing {
    using Done = std::function<void(platform::Result<QImage>)>;
    std::function<void(const NodePtr& root)> layout;
    std::function<void(const NodePtr& root, const Plan& plan, QObject* context, Done done)> render;
};

// The export flow; nothing happens without a root. `context` bounds the save dialog's answer.
void exportImg(const NodePtr& root, const QString& title, QObject* context, const Drawing& drawing);

} // namespace MindMapExport
