/*
 * Wraps an image file in a QIconEngine that reads the file only when the icon is first painted,
 * measured, sized or tested for null, then hands each request to the loaded QIcon. Every override
 * goes through func_Icon, which loads once and keeps the result; clone carries the loaded icon and
 * flag over, so a copy made after loading does not read the file again.
 */
#include "KR_DxfR12_IconEngine.h"

#include <QPainter>

KR_DxfR12_IconEngine::KR_DxfR12_IconEngine(const QString& pFileName)
    : var_FileName(pFileName)
{
}

const QIcon& KR_DxfR12_IconEngine::func_Icon()
{
    // var_Read, not var_Icon.isNull(), marks the load, so a file that gives a null icon is not
    // read again.
    if (!var_Read) {
        var_Icon = QIcon(var_FileName);
        var_Read = true;
    }
    return var_Icon;
}

void KR_DxfR12_IconEngine::paint(QPainter* pPainter, const QRect& pRect, QIcon::Mode pMode, QIcon::State pState)
{
    func_Icon().paint(pPainter, pRect, Qt::AlignCenter, pMode, pState);
}

QSize KR_DxfR12_IconEngine::actualSize(const QSize& pSize, QIcon::Mode pMode, QIcon::State pState)
{
    return func_Icon().actualSize(pSize, pMode, pState);
}

QPixmap KR_DxfR12_IconEngine::pixmap(const QSize& pSize, QIcon::Mode pMode, QIcon::State pState)
{
    return func_Icon().pixmap(pSize, pMode, pState);
}

QPixmap KR_DxfR12_IconEngine::scaledPixmap(const QSize& pSize, QIcon::Mode pMode, QIcon::State pState, qreal pScale)
{
    // QIcon::pixmap takes the scale before mode and state.
    return func_Icon().pixmap(pSize, pScale, pMode, pState);
}

QList<QSize> KR_DxfR12_IconEngine::availableSizes(QIcon::Mode pMode, QIcon::State pState)
{
    return func_Icon().availableSizes(pMode, pState);
}

bool KR_DxfR12_IconEngine::isNull()
{
    return func_Icon().isNull();
}

QString KR_DxfR12_IconEngine::key() const
{
    return QStringLiteral("KR_DxfR12_IconEngine");
}

QIconEngine* KR_DxfR12_IconEngine::clone() const
{
    auto* copy = new KR_DxfR12_IconEngine(var_FileName);
    copy->var_Icon = var_Icon;
    copy->var_Read = var_Read;
    return copy;
}
