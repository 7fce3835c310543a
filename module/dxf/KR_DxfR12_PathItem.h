#ifndef KR_DXFR12_PATHITEM_H
#define KR_DXFR12_PATHITEM_H

#include <QGraphicsPathItem>
#include <QObject>

// The filled area of a loop or detected object.
class KR_DxfR12_PathItem : public QGraphicsPathItem, public QObject
{
public:
    KR_DxfR12_PathItem(const QPainterPath& pPath, QObject* pParent = nullptr, QGraphicsItem* pParentItem = nullptr);
    explicit KR_DxfR12_PathItem(QObject* pParent = nullptr, QGraphicsItem* pParentItem = nullptr);

    // The path's own rectangle grown by as far as its pen can reach, not
    // the rectangle of the stroked outline: stroking the curves of a large
    // outline only to measure it costs more than painting it.
    QRectF boundingRect() const override;
    // Painted from a passing copy of the path: the painter converts a path
    // into its own form and keeps that form with the path, some kilobytes
    // for every outline of a large drawing. The copy's memory, freed at
    // once, serves the next item. An outline under two pixels across on
    // screen, drawn with a cosmetic pen, is painted from straight pieces
    // made on the screen's pixels.
    void paint(QPainter* pPainter, const QStyleOptionGraphicsItem* pOption, QWidget* pWidget = nullptr) override;
};

#endif // KR_DXFR12_PATHITEM_H
