/*
 * Hands out one shared QIcon per image, each a function-local static built on the first call and
 * kept until exit, so callers get the same object every time. Each wraps a KR_DxfR12_IconEngine,
 * which the QIcon takes over, so no image file is read until that icon is first used.
 */
#include "KR_DxfR12_Icons.h"

#include "KR_DxfR12_IconEngine.h"

namespace KR_DxfR12_Icons
{
const QIcon& func_Check()
{
    static const QIcon icon(new KR_DxfR12_IconEngine(QStringLiteral(":/Icons/Check/Check_16x16.png")));
    return icon;
}

const QIcon& func_Delete()
{
    static const QIcon icon(new KR_DxfR12_IconEngine(QStringLiteral(":/Icons/Delete/Delete_16x16.png")));
    return icon;
}

const QIcon& func_SunOn()
{
    static const QIcon icon(new KR_DxfR12_IconEngine(QStringLiteral(":/Icons/Sun/On.png")));
    return icon;
}

const QIcon& func_SunOff()
{
    static const QIcon icon(new KR_DxfR12_IconEngine(QStringLiteral(":/Icons/Sun/Off.png")));
    return icon;
}

const QIcon& func_Next()
{
    static const QIcon icon(new KR_DxfR12_IconEngine(QStringLiteral(":/Icons/Next/Next_16x16.png")));
    return icon;
}

const QIcon& func_Warning()
{
    static const QIcon icon(new KR_DxfR12_IconEngine(QStringLiteral(":/Icons/Warning_16x16.png")));
    return icon;
}

const QIcon& func_Favorites()
{
    static const QIcon icon(new KR_DxfR12_IconEngine(QStringLiteral(":/Icons/Favorites/Favorites_16x16.png")));
    return icon;
}
} // namespace KR_DxfR12_Icons
