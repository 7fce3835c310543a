#ifndef KR_DXFR12_ICONENGINE_H
#define KR_DXFR12_ICONENGINE_H

#include <QIcon>
#include <QIconEngine>
#include <QString>

// An icon read from its file when first painted or measured: a drawing's
// tables hand out their icons at every read, and reading the image files
// was the largest part of a first read.
class KR_DxfR12_IconEngine : public QIconEngine
{
public:
    explicit KR_DxfR12_IconEngine(const QString& pFileName);

    void paint(QPainter* pPainter, const QRect& pRect, QIcon::Mode pMode, QIcon::State pState) override;
    QSize actualSize(const QSize& pSize, QIcon::Mode pMode, QIcon::State pState) override;
    QPixmap pixmap(const QSize& pSize, QIcon::Mode pMode, QIcon::State pState) override;
    QPixmap scaledPixmap(const QSize& pSize, QIcon::Mode pMode, QIcon::State pState, qreal pScale) override;
    QList<QSize> availableSizes(QIcon::Mode pMode, QIcon::State pState) override;
    bool isNull() override;
    QString key() const override;
    QIconEngine* clone() const override;

private:
    const QIcon& func_Icon();

    QString var_FileName;
    QIcon var_Icon;
    bool var_Read = false;
};

#endif // KR_DXFR12_ICONENGINE_H
