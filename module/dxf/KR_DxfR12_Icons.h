#ifndef KR_DXFR12_ICONS_H
#define KR_DXFR12_ICONS_H

#include <QIcon>

// The icons of the drawing tables, made once; each is read from its file
// when first painted.
namespace KR_DxfR12_Icons
{
const QIcon& func_Check();
const QIcon& func_Delete();
const QIcon& func_SunOn();
const QIcon& func_SunOff();
const QIcon& func_Next();
const QIcon& func_Warning();
const QIcon& func_Favorites();
} // namespace KR_DxfR12_Icons

#endif // KR_DXFR12_ICONS_H
